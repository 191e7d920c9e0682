/*
 * Checks the preset selector over three sources: a plug-in with preset files, any other processor
 * with programs, and a chain slot whose plug-in comes and goes. Menu rows carry ids that start at
 * 1, and handleMenuResult() turns such an id back into a preset or a program. Loads, slot changes
 * and processor notifications take effect through the message loop, so tests pump messages before
 * they check. The last tests look at single menu rows, by their text and by the colour they paint.
 * Developer mode is shared state, so a test that raises it lowers it again.
 */
#include "PresetControlsFixture.h"

#include "ui/presets/PresetMenuItem.h"
#include "ui/presets/PresetsComboBox.h"
#include "appdata/InternalEffectCatalogue.h"
#include "host/chain/EffectsHost.h"
#include "support/hosting/TestPluginFolder.h"

#include <thread>

class PresetSelector  : public PresetControlsFixture
{
protected:
    // Picks the catalogue entry by its type number, 40, which a test below sees loaded as "Gain".
    // Without such an entry the description comes back empty.
    static juce::PluginDescription gainEffect()
    {
        for (const auto& entry : InternalEffectCatalogue::entries)
            if (entry.typeNumber == 40)
                return InternalEffectCatalogue::describe (entry);

        return {};
    }

    /** Two presets in pack "A", none in pack "B", one outside any pack. */
    void writePackedPresets()
    {
        writePreset ("A/One.fx", 0.1f);
        writePreset ("A/Two.fx", 0.2f);
        // A failed ASSERT only returns from this helper, not from the test that called it, and it
        // compiles only because the helper returns void.
        ASSERT_TRUE (fileAt ("B").createDirectory());
        writePreset ("Loose.fx", 0.3f);
    }
};

TEST_F (PresetSelector, OffersOneSubMenuPerPackWithPresetsAndLoadsTheChosenRow)
{
    writePackedPresets();
    PresetsComboBox box (&processor);
    const auto names = processor.getPresetFileNames();

    const auto top = itemsOf (box.getMenu());
    // Two entries for three places: pack "B" is left out because it holds no preset, and the file
    // outside any pack gets the "No Pack" entry after the real ones.
    ASSERT_EQ (top.size(), 2u);
    EXPECT_EQ (top[0].text, "A");
    EXPECT_EQ (top[1].text, "No Pack");

    const std::vector<juce::StringArray> expected { { "One", "Two" }, { "Loose" } };

    for (size_t pack = 0; pack < top.size(); ++pack)
    {
        ASSERT_NE (top[pack].subMenu, nullptr);
        // The rows that open a sub-menu carry 0, which stands for no preset because the ids of
        // presets start at 1.
        EXPECT_EQ (top[pack].itemID, 0);
        EXPECT_NE (top[pack].image, nullptr);

        const auto rows = itemsOf (*top[pack].subMenu);
        ASSERT_EQ ((int) rows.size(), expected[pack].size());

        for (size_t i = 0; i < rows.size(); ++i)
        {
            EXPECT_EQ (rows[i].text, expected[pack][(int) i]);
            // Ids run through the whole name list and do not restart in each pack: a name at index
            // 2 has id 3, even as the first row of its sub-menu.
            EXPECT_EQ (rows[i].itemID, names.indexOf (rows[i].text) + 1);
            EXPECT_NE (dynamic_cast<PresetMenuItem*> (rows[i].customComponent.get()), nullptr);
        }
    }

    box.handleMenuResult (names.indexOf ("Two") + 1);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor.getCurrentPresetName() == "Two" && ! processor.isBusyLoading(); }));
    // 0.2 is the value written into Two.fx, so this shows that the file's content was loaded and
    // not just its name.
    EXPECT_NEAR (processor.size->getUnitValue(), 0.2f, 1.0e-4f);
}

TEST_F (PresetSelector, ResultsOutsideTheListAndVanishedFilesLoadNothing)
{
    writePackedPresets();
    ASSERT_TRUE (load ("Loose"));
    PresetsComboBox box (&processor);
    const auto names = processor.getPresetFileNames();

    // JUCE reports 0 for a menu closed without a choice. names.size() + 1 is the first id past the
    // end: with three names the ids are 1 to 3, and 4 must be ignored.
    for (const auto result : { 0, -1, names.size() + 1, 1000 })
    {
        box.handleMenuResult (result);
        // A load would finish only later, so the pause gives a wrongly started one time to change
        // the name.
        pumpMessages (20);
        EXPECT_EQ (processor.getCurrentPresetName(), "Loose") << result;
    }

    // The file goes between listing and choosing: nothing loads and nothing appears elsewhere.
    ASSERT_TRUE (fileAt ("A/One.fx").deleteFile());
    // Listed after the deletion, so a file that the choice restores or creates shows up as a
    // difference.
    const auto before = filesOnDisk();
    box.handleMenuResult (names.indexOf ("One") + 1);
    pumpMessages (50);

    EXPECT_EQ (processor.getCurrentPresetName(), "Loose");
    EXPECT_EQ (filesOnDisk(), before);
}

TEST_F (PresetSelector, APluginWithoutPacksOrPresetsGivesAnEmptyMenu)
{
    PresetsComboBox box (&processor);
    // An empty menu does not disable the box; a missing processor does, as a later test shows.
    EXPECT_TRUE (box.isEnabled());
    EXPECT_EQ (box.getMenu().getNumItems(), 0);
}

TEST_F (PresetSelector, KeepsItsHeightAtMostHalfItsWidth)
{
    struct Case { int width, height, expectedHeight; };

    // The limit is half the width in whole numbers: 101 / 2 = 50, so a height of 51 becomes 50. A
    // height of 30 is below the limit of 50 and stays.
    for (const auto& c : { Case { 100, 60, 50 }, Case { 100, 30, 30 }, Case { 101, 51, 50 }, Case { 100, 50, 50 } })
    {
        PresetsComboBox box (&processor);
        box.setSize (c.width, c.height);
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.expectedHeight)) << c.width << " x " << c.height;
    }
}

TEST_F (PresetSelector, ListsTheProgramsOfAnyOtherProcessorInSteppedHues)
{
    ThreeProgramProcessor programs;
    PresetsComboBox box (&programs);

    const auto items = itemsOf (box.getMenu());
    ASSERT_EQ (items.size(), 3u);

    const juce::StringArray texts { "program 0", "program", "program 2" };

    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].itemID, (int) i + 1);
        EXPECT_EQ (items[i].text, texts[(int) i]);
        EXPECT_EQ (items[i].isTicked, i == 2);
        // The hue turns by 1/500 of the colour circle per row, so row 2 is turned by 0.004.
        EXPECT_EQ (items[i].colour, juce::Colours::lightblue.withRotatedHue ((float) i / 500.0f));
    }

    // Colours are stored with 8 bits per channel, so a step this small could be lost in rounding.
    // Neighbouring rows must still differ.
    EXPECT_NE (items[1].colour, items[0].colour);
    EXPECT_EQ (box.getCurrentName(), "program 2");

    box.handleMenuResult (1);
    EXPECT_EQ (programs.current, 0);

    for (const auto result : { 0, -3, 4 })
        box.handleMenuResult (result);

    // The one change comes from result 1 above. Results out of range are dropped, not moved to the
    // nearest program.
    EXPECT_EQ (programs.programChanges, 1);

    programs.numPrograms = 0;
    box.refresh();
    EXPECT_EQ (box.getMenu().getNumItems(), 0);
}

TEST_F (PresetSelector, NotificationsFromAnyThreadRefreshOnTheMessageThreadOnlyWhileTheBoxLives)
{
    constexpr int notifications = 1000;
    ThreeProgramProcessor programs;
    auto box = std::make_unique<PresetsComboBox> (&programs);

    const auto notifyFromThread = [&programs]
    {
        std::thread sender ([&programs]
        {
            for (int i = 0; i < notifications; ++i)
                programs.updateHostDisplay();
        });
        // Joining blocks the message thread until all 1000 notifications are sent. None can have
        // been handled yet when the caller compares the count straight afterwards.
        sender.join();
    };

    auto before = programs.currentProgramQueries.load();
    notifyFromThread();
    EXPECT_EQ (programs.currentProgramQueries.load(), before);
    // Each notification leads to exactly one query: they are not merged, and the 50 ms that follow
    // would reveal any surplus.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return programs.currentProgramQueries.load() == before + notifications; }));
    pumpMessages (50);
    EXPECT_EQ (programs.currentProgramQueries.load(), before + notifications);

    before = programs.currentProgramQueries.load();
    notifyFromThread();
    // The box goes while its 1000 notifications are still waiting in the message queue. They must
    // then do nothing, or they would reach a deleted component.
    box.reset();
    pumpMessages (200);
    EXPECT_EQ (programs.currentProgramQueries.load(), before);
}

TEST_F (PresetSelector, CaptionShowsThePlaceholderUntilAPresetIsNamed)
{
    writePackedPresets();
    PresetsComboBox box (&processor);
    box.setSize (200, 24);

    EXPECT_TRUE (box.getCurrentName().isEmpty());
    // The snapshot is taken for its side effect: the name is empty until the first paint puts the
    // placeholder there.
    box.createComponentSnapshot (box.getLocalBounds());
    EXPECT_EQ (box.getCurrentName(), PresetsComboBox::placeholder);

    ASSERT_TRUE (load ("Two"));
    pumpMessages (20);
    EXPECT_EQ (box.getCurrentName(), "Two");

    // The box builds its text in refresh(), so developer mode is needed only around that call. It
    // is off again before the check, and the version is still in the text.
    shared->developerMode = true;
    processor.getPresetInfo().setProperty ("product_version", "8.09", nullptr);
    box.refresh();
    shared->developerMode = false;
    EXPECT_EQ (box.getCurrentName(), "Two - 8.09");
}

TEST_F (PresetSelector, WithoutAProcessorTheBoxIsDisabledAndDrawsThePlaceholderDimmed)
{
    // The box can also be made from a slot pointer, so a bare nullptr would not say which
    // constructor is meant.
    PresetsComboBox empty (static_cast<juce::AudioProcessor*> (nullptr));
    PresetsComboBox named (&processor);
    processor.getPresetInfo().setProperty ("name", " presets ", nullptr);
    named.refresh();

    EXPECT_FALSE (empty.isEnabled());
    EXPECT_TRUE (named.isEnabled());

    // The same caption, once at full strength and once dimmed: the dimmed text is darker.
    const auto brightestText = [] (juce::Component& c)
    {
        c.setSize (120, 24);
        const auto image = c.createComponentSnapshot (c.getLocalBounds());
        float brightest = 0.0f;

        // Reads rows 6 to 17 and columns 6 to 59 of the 120 by 24 box, so that a bright edge is
        // not taken for text.
        for (int y = 6; y < 18; ++y)
            for (int x = 6; x < 60; ++x)
                brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());

        return brightest;
    };

    EXPECT_LT (brightestText (empty), brightestText (named) - 0.1f);
}

TEST_F (PresetSelector, FollowsTheSlotsPluginAsItChanges)
{
    EffectsHost chain;
    auto* slot = chain.getSlot (0);
    // Declared after the chain and so destroyed before it, while the slot it follows still exists.
    PresetsComboBox box (slot);
    EXPECT_FALSE (box.isEnabled());
    EXPECT_EQ (box.getProcessor(), nullptr);

    slot->setWanted (gainEffect(), true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return box.getProcessor() != nullptr; }));
    EXPECT_TRUE (box.isEnabled());
    EXPECT_EQ (box.getProcessor(), slot->getNode()->getPlugin());
    EXPECT_EQ (box.getProcessor()->getName(), "Gain");

    slot->clearSelection();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return box.getProcessor() == nullptr; }));
    EXPECT_FALSE (box.isEnabled());
}

TEST_F (PresetSelector, ASlotsMenuFollowsItsPluginFromProgramsToPresets)
{
    shared->deviceSetup.sampleRate = 48000.0;
    shared->deviceSetup.bufferSize = 512;

    const auto removeVst3Types = [this]
    {
        // getTypes() returns a copy of the list, so removing types inside the loop does not
        // disturb the iteration.
        for (const auto& type : shared->knownPluginList.getTypes())
            if (type.pluginFormatName == "VST3")
                shared->knownPluginList.removeType (type);
    };

    removeVst3Types();
    TestPluginFolder folder;
    folder.scanInto (shared->knownPluginList);
    const auto type = TestPluginFolder::findType (shared->knownPluginList, TestPluginFolder::gainName);
    ASSERT_NE (type, nullptr);

    {
        // The chain and the box live in this inner block, so the hosted plug-in is released before
        // its type is removed from the shared list.
        EffectsHost chain;
        auto* slot = chain.getSlot (0);
        PresetsComboBox box (slot);

        slot->setWanted (*type, true);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return box.getProcessor() != nullptr; }));
        auto* hosted = box.getProcessor();
        EXPECT_EQ (dynamic_cast<InternalPlugin*> (hosted), nullptr);
        EXPECT_TRUE (box.isEnabled());

        // The test plug-in reports no programs: an empty menu, yet the box stays usable.
        EXPECT_EQ (hosted->getNumPrograms(), 0);
        EXPECT_EQ (box.getMenu().getNumItems(), 0);

        // Swapping in the Gain effect rebuilds the menu from its preset files.
        const auto gainPreset = userPresetsFolder.getChildFile ("Gain/A/Warm.fx");
        ASSERT_TRUE (gainPreset.getParentDirectory().createDirectory());
        // An almost empty file will do, as the preset is only listed in the menu and not loaded.
        ASSERT_TRUE (gainPreset.replaceWithText ("<Preset name=\"Warm\"/>"));

        slot->setWanted (gainEffect(), true);
        // Waits for the kind of plug-in: a mere check for non-null would pass at once with the
        // plug-in still in place from before.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return dynamic_cast<InternalPlugin*> (box.getProcessor()) != nullptr; }));
        const auto packs = itemsOf (box.getMenu());
        ASSERT_EQ (packs.size(), 1u);
        EXPECT_EQ (packs[0].text, "A");
    }

    removeVst3Types();
}

//==============================================================================
class PresetRow  : public PresetControlsFixture {};

TEST_F (PresetRow, AvailablePresetsAreTintedGreen)
{
    struct Case { const char* price; const char* owned; bool green; };
    // Price "0" is enough by itself. Being owned counts only together with a price: { "5", "1" }
    // is available, { nullptr, "1" } is not.
    const Case cases[] = {
        { "0", nullptr, true }, { "5", "1", true }, { "5", nullptr, false }, { nullptr, "1", false }, { nullptr, nullptr, false },
    };

    // The untinted row to compare with: its text leans no more to green than to red.
    const auto greenLead = [] (const juce::ValueTree& info)
    {
        PresetMenuItem row (info, false);
        row.setSize (PresetMenuItem::idealWidth, PresetMenuItem::idealHeight);
        const auto image = row.createComponentSnapshot (row.getLocalBounds());
        const auto background = image.getPixelAt (0, 0);
        // Only the lead of green over red matters, and only compared with the plain row, so the
        // test does not depend on the exact background colour.
        return (int) background.getGreen() - (int) background.getRed();
    };

    juce::ValueTree plain ("Preset");
    plain.setProperty ("name", "Deep", nullptr);
    const auto plainLead = greenLead (plain);

    for (const auto& c : cases)
    {
        // A deep copy. Plain assignment would share the data, and the price of one case would
        // carry over into the next.
        auto info = plain.createCopy();

        if (c.price != nullptr)
            info.setProperty ("price", c.price, nullptr);

        if (c.owned != nullptr)
            info.setProperty ("owned", c.owned, nullptr);

        EXPECT_EQ (PresetMenuItem::isAvailable (info), c.green);
        EXPECT_EQ (greenLead (info) > plainLead, c.green) << (c.price ? c.price : "-") << " " << (c.owned ? c.owned : "-");
    }
}

TEST_F (PresetRow, ShowsTheNameAndInDeveloperModeTheVersion)
{
    juce::ValueTree info ("Preset");
    info.setProperty ("name", "Deep", nullptr);
    info.setProperty ("product_version", "8.09", nullptr);
    PresetMenuItem row (info, true);

    int width = 0, height = 0;
    row.getIdealSize (width, height);
    EXPECT_EQ (width, 170);
    EXPECT_EQ (height, 20);
    EXPECT_EQ (row.getText(), "Deep");

    // The row puts its text together on each call, so the mode must still be on during getText().
    // The box, in contrast, keeps the text from its last refresh().
    shared->developerMode = true;
    EXPECT_EQ (row.getText(), "Deep : 8.09");
    shared->developerMode = false;

    // The row reads the plug-in's entry itself, not a copy.
    info.setProperty ("name", "Deeper", nullptr);
    EXPECT_EQ (row.getText(), "Deeper");
}
