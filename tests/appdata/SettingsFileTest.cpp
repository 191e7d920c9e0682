/*
 * Checks where the settings file lies, how the audio device choice survives from one run to the
 * next, and how text that the XML reader or writer cannot handle is kept away from them. A run is
 * open, then openFakeDevice, then close: the stored state picks the device, and the state is
 * stored again under DEVICESETUP when the holder lets go. What close has written is then read
 * through a separate PropertiesFile. Files and values are both checked, nesting depth included; a
 * refused file is set aside and a refused value dropped.
 */
#include "SharedDataFixture.h"
#include "support/FakeAudioDeviceType.h"

#include "base/shell/ProgramConstants.h"
#include "base/text/XmlTextCheck.h"
#include "support/CapturingLogger.h"
#include "support/SmallStackThread.h"

namespace
{
    // The text is well formed at any count from one, so a refusal can come only from its depth;
    // each level costs seven characters.
    std::string nestedText (int levels)
    {
        std::string text;

        for (int i = 0; i < levels; ++i)
            text += "<a>";

        for (int i = 0; i < levels; ++i)
            text += "</a>";

        return text;
    }

    juce::String currentDeviceName (MySharedData& s)
    {
        auto* device = s.getAudioDeviceManager().getCurrentAudioDevice();
        return device != nullptr ? device->getName() : juce::String();
    }

    // The fake type has to be registered before the device is opened; Fake A is the default that
    // the tests expect.
    void openFakeDevice (MySharedData& s)
    {
        s.getAudioDeviceManager().addAudioDeviceType (std::make_unique<FakeAudioDeviceType>());
        s.initAudioDevice (2, 2);
    }

    // Reads the file from disk, not the live settings, and so belongs after close. The fallback
    // tells a missing key from a stored empty value.
    juce::String storedDeviceSetup()
    {
        juce::PropertiesFile file (MySharedData::getSettingsFile(), {});
        return file.getValue ("DEVICESETUP", "<absent>");
    }
}

class SettingsFile : public SharedDataFixture
{
protected:
    // The last argument of setAudioDeviceSetup marks the setup as chosen by the user; without it
    // the device manager has no state to save. An empty error text means success.
    void chooseDevice (const juce::String& name)
    {
        auto& manager = shared().getAudioDeviceManager();
        auto setup = manager.getAudioDeviceSetup();
        setup.outputDeviceName = name;
        setup.inputDeviceName = name;
        ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
    }

    // Meant for a time when no holder is open, so that the next open reads the value.
    void storeSettingsValue (const juce::String& key, const juce::String& value)
    {
        juce::PropertiesFile file (MySharedData::getSettingsFile(), {});
        file.setValue (key, value);
        ASSERT_TRUE (file.save());
    }
};

TEST_F (SettingsFile, LiesBelowTheUserRootNotInTheSupportFolder)
{
    open();
    const auto expected = appData.getCurrentUserRoot().getChildFile ("Velmora Software/Settings/Quorlane.settings");
    EXPECT_EQ (MySharedData::getSettingsFile(), expected);
    EXPECT_EQ (shared().settings->getFile(), expected);
    EXPECT_FALSE (MySharedData::getSettingsFile().isAChildOf (userSupportFolder));
}

TEST_F (SettingsFile, StoresTheDeviceAtDestructionAndReopensItNextTime)
{
    openFakeDevice (open());
    EXPECT_EQ (currentDeviceName (shared()), "Fake A");
    chooseDevice ("Fake B");
    close();

    const auto stored = storedDeviceSetup();
    EXPECT_TRUE (stored.startsWith ("<DEVICESETUP")) << stored;
    EXPECT_FALSE (stored.containsAnyOf ("\r\n")) << stored;
    EXPECT_FALSE (stored.contains ("<?xml")) << stored;

    openFakeDevice (open());
    EXPECT_EQ (currentDeviceName (shared()), "Fake B");
    EXPECT_EQ (shared().deviceSetup.outputDeviceName, "Fake B");
}

TEST_F (SettingsFile, UnusableDeviceStateOpensTheDefaultDevice)
{
    // Cut-off XML, no XML, a foreign root element that names an existing device, and a well-formed
    // element that names a missing one. All end at Fake A with the default rate.
    for (const auto* saved : { "<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=",
                               "no xml at all",
                               "<OTHERROOT deviceType=\"Fake\" audioOutputDeviceName=\"Fake B\" audioInputDeviceName=\"Fake B\"/>",
                               "<DEVICESETUP deviceType=\"Fake\" audioOutputDeviceName=\"Missing\"/>" })
    {
        storeSettingsValue ("DEVICESETUP", saved);
        openFakeDevice (open());
        EXPECT_EQ (currentDeviceName (shared()), "Fake A") << saved;
        EXPECT_EQ (shared().deviceSetup.sampleRate, 44100.0) << saved;
        close();
    }
}

TEST_F (SettingsFile, AFileTheFrameworkCannotReadBackIsKeptAsideOnceAndTheProgramStarts)
{
    const auto file = MySharedData::getSettingsFile();
    const auto bad = file.getSiblingFile (file.getFileName() + CheckedSettingsFile::keptAsideSuffix);
    const auto nestedValue = [] (int levels)
    {
        return "<PROPERTIES><VALUE name=\"k\">" + nestedText (levels) + "</VALUE></PROPERTIES>";
    };

    // The text with zero bytes passes its length, 12, because a plain literal would end at the
    // first zero. In the second text the split literal keeps the A out of the hex escape before
    // it.
    for (const std::string text : { std::string ("<PROPERTIES><?x?>y</PROPERTIES>"),
                                    std::string ("<PROPERTIES><VALUE name=\"a\" val=\"\xf1" "A"),
                                    std::string ("<!DOCTYPE\xfd 4>cior?si?>n"),
                                    std::string ("<PROPERTIES><VALUE name=\"k\"><a>x<b><c/></b></a></VALUE></PROPERTIES>"),
                                    std::string ("<PROPERTIES><VALUE name=\"k\">x<a/></VALUE></PROPERTIES>"),
                                    std::string ("<PROPERTIES><VALUE name=\"DEVICESETUP\" val="),
                                    std::string ("PROP\x01\x00\x00\x00k\x00v\x00", 12),
                                    nestedValue (257), nestedValue (5000), nestedValue (200000) })
    {
        // The 200000 levels alone make 1400000 characters, too many for a failure message.
        const auto label = text.substr (0, 60);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));

        const CapturingLogger log;
        // The time limit makes a slow handling of the deep nesting fail the test too.
        const auto started = juce::Time::getMillisecondCounterHiRes();
        openFakeDevice (open());
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0) << label;
        EXPECT_EQ (currentDeviceName (shared()), "Fake A") << label;
        EXPECT_FALSE (shared().settings->containsKey ("k")) << label;
        close();

        juce::MemoryBlock kept;
        ASSERT_TRUE (bad.loadFileAsData (kept)) << label;
        EXPECT_EQ (kept, juce::MemoryBlock (text.data(), text.size())) << label;
        // Equal first and last positions mean at most one such message; the next check proves that
        // the file was reported at all.
        EXPECT_EQ (log.get().indexOf ("is unreadable"), log.get().lastIndexOf ("is unreadable")) << log.get();
        EXPECT_TRUE (log.get().contains ("kept as " + bad.getFileName())) << log.get();
        EXPECT_TRUE (CheckedSettingsFile::checkFile (file).wasOk()) << label;
    }
}

TEST_F (SettingsFile, TheDeepestAcceptedFileIsReadOnASmallStack)
{
    const auto file = MySharedData::getSettingsFile();
    // PROPERTIES and VALUE take the two outer levels, so this nesting lands exactly on the limit.
    const auto deepest = nestedText (XmlTextCheck::maxNestingDepth - 2);
    writeFile (file, "<PROPERTIES><VALUE name=\"k\">" + juce::String (deepest) + "</VALUE></PROPERTIES>");
    ASSERT_TRUE (CheckedSettingsFile::checkFile (file).wasOk());

    juce::String value;
    // Loading and reading both run on the small stack, where recursion too deep for it would
    // crash.
    runOnSmallStack ([&] { value = CheckedSettingsFile (file, {}).getValue ("k"); });
    EXPECT_EQ (value, juce::parseXML (deepest)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
}

TEST_F (SettingsFile, ValuesTheWriterCannotStoreAreDropped)
{
    const auto file = MySharedData::getSettingsFile();

    // A value that holds such text is dropped: the framework parses every value when it saves.
    const auto escaped = "&lt;DEVICESETUP deviceType=&quot;Fake&quot; audioOutputDeviceName=&quot;Fake B&quot;&gt;&lt;?x?&gt;y&lt;/DEVICESETUP&gt;";
    // The file itself is well formed; the refused text appears once the attribute is unescaped.
    // The first value names Fake B, so Fake A after opening shows that it was not used.
    writeFile (file, juce::String ("<PROPERTIES><VALUE name=\"DEVICESETUP\" val=\"") + escaped + "\"/>"
                     "<VALUE name=\"other\" val=\"&lt;!DOCTYPE a&gt;\"/><VALUE name=\"kept\" val=\"1\"/></PROPERTIES>");
    openFakeDevice (open());
    EXPECT_EQ (currentDeviceName (shared()), "Fake A");
    close();

    juce::PropertiesFile reread (file, {});
    EXPECT_FALSE (reread.containsKey ("other"));
    EXPECT_EQ (reread.getValue ("kept"), "1");
}

TEST_F (SettingsFile, ADefaultDeviceNobodyChoseIsStoredAsAnEmptyValue)
{
    openFakeDevice (open());
    EXPECT_EQ (currentDeviceName (shared()), "Fake A");
    close();
    // The key is there with an empty value, where a run without a device manager leaves no key at
    // all.
    EXPECT_EQ (storedDeviceSetup(), "");
}

TEST_F (SettingsFile, WithoutADeviceManagerNoDeviceStateIsStored)
{
    storeSettingsValue ("other", "1");
    open();
    // A changed value gives close something to save, so the missing key is not due to an unwritten
    // file.
    shared().settings->setValue ("other", "2");
    close();
    EXPECT_EQ (storedDeviceSetup(), "<absent>");
}

TEST_F (SettingsFile, LegacyFileIsMovedOverAnExistingOne)
{
    const auto legacy = userSupportFolder.getChildFile ("Quorlane");
    const auto target = settingsFolder.getChildFile ("Quorlane.settings");
    writeFile (legacy, "legacy");
    writeFile (target, "older");

    open();
    EXPECT_FALSE (legacy.exists());
    EXPECT_EQ (target.loadFileAsString(), "legacy");
    close();

    // Without a legacy file nothing moves.
    open();
    EXPECT_EQ (target.loadFileAsString(), "legacy");
}

// Values set while the program runs pass the check before the framework's writer parses them:
// refused text is dropped however it came in, and the file is written with everything else.
TEST (CheckedSettingsFile, RefusedValuesNeverReachTheWriter)
{
    const juce::TemporaryFile temporary (".settings");
    const auto file = temporary.getFile();
    juce::PropertiesFile::Options options;
    // A negative delay turns the timed save off, leaving saveIfNeeded and the destructor as the
    // points where the file is written.
    options.millisecondsBeforeSaving = -1;

    // An XML value is stored as an element and comes back as the framework writes it.
    const struct { const char* key; juce::String value, comesBack; } kept[] = {
        { "plain", "a < b & c", "a < b & c" },
        { "element", "<DEVICESETUP deviceType=\"Fake\"/>", "<DEVICESETUP deviceType=\"Fake\"/>" },
        { "declared", "<?xml version=\"1.0\"?><A/>", "<A/>" },
        { "deepest", nestedText (XmlTextCheck::maxNestingDepth - 2),
          juce::parseXML (nestedText (XmlTextCheck::maxNestingDepth - 2))->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) },
    };
    // The last value goes one past the limit: with the two outer levels its depth is
    // maxNestingDepth + 1.
    const juce::String refused[] = { "<?x?>", "<A><?x?>y</A>", "<!DOCTYPE a>", "<A>&#0;</A>", "<a>x<b><c/></b></a>",
                                     juce::String (nestedText (XmlTextCheck::maxNestingDepth - 1)) };

    {
        CheckedSettingsFile settings (file, options);

        for (const auto& k : kept)
            settings.setValue (k.key, k.value);

        for (const auto& value : refused)
        {
            settings.setValue ("set", value);
            EXPECT_FALSE (settings.containsKey ("set")) << value;
        }

        // Past setValue, straight into the properties: the save drops it.
        settings.getAllProperties().set ("raw", refused[0]);
        // A change made through getAllProperties does not mark the file as changed, and
        // saveIfNeeded would skip it.
        settings.setNeedsToBeSaved (true);
        EXPECT_TRUE (settings.saveIfNeeded());
        EXPECT_FALSE (settings.containsKey ("raw"));

        // And the same at destruction, which saves once more.
        settings.getAllProperties().set ("raw", refused[1]);
        settings.setNeedsToBeSaved (true);
    }

    const auto text = XmlTextCheck::readText (file);
    ASSERT_TRUE (text.has_value());
    // Checks the text on disk, because a reader that drops values could hide what was written.
    EXPECT_TRUE (XmlTextCheck::isSafeToParse (*text));

    CheckedSettingsFile reread (file, options);
    EXPECT_FALSE (reread.containsKey ("raw"));
    EXPECT_FALSE (reread.containsKey ("set"));

    for (const auto& k : kept)
        EXPECT_EQ (reread.getValue (k.key), k.comesBack) << k.key;
}
