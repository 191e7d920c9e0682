#pragma once

#include "service/net/ServiceTestFixture.h"

#include "appdata/MySharedData.h"
#include "base/style/StyleSheet.h"
#include "params/model/NoticeSink.h"
#include "service/updates/AutoUpdater.h"
#include "ui/online/AutoUpdaterUI.h"
#include "support/GuiTestSupport.h"
#include "support/RecordingGraphics.h"

#include <juce_cryptography/juce_cryptography.h>

/** One product row of a versions answer; empty texts are left out of the answer. */
struct VersionRow
{
    juce::String product, version, download, sha256;
};

/** An update panel on the loopback service with its outside world recorded: the clock and
    counter it is given, the installers it launches or reveals, the questions it asks (answered
    with `userAgrees`, at once) and the notices it shows.
*/
class UpdatePanelTest  : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        AutoUpdater::useDefaultWebSiteAddress();
        NoticeSink::setHandler ([this] (const juce::String& text) { shownNotices.add (text); });
        server.setAnswer (versionsPath, "[]");
    }

    void TearDown() override
    {
        NoticeSink::setHandler ({});
        ServiceTest::TearDown();
    }

    AutoUpdaterUI::Environment environment()
    {
        AutoUpdaterUI::Environment e;
        e.now = [this] { return now; };
        e.millisecondCounter = [this] { return counter; };
        e.canRunInstallers = [this] { return canRunInstallers; };
        e.launch = [this] (const juce::File& f) { launched.add (f); return launchWorks; };
        e.reveal = [this] (const juce::File& f) { revealed.add (f); };
        e.confirm = [this] (const juce::String& question, std::function<void (bool)> answer)
        {
            questions.add (question);

            if (answerAtOnce)
                answer (userAgrees);
            else
                pendingAnswer = std::move (answer);
        };
        return e;
    }

    /** A panel shown as its window would show it. */
    std::unique_ptr<AutoUpdaterUI> makePanel()
    {
        auto panel = std::make_unique<AutoUpdaterUI> (shared->getAutoUpdater(), installed, environment());
        panel->setVisible (true);
        return panel;
    }

    /** Serves the rows and waits until a new panel shows them. */
    std::unique_ptr<AutoUpdaterUI> panelWith (const std::vector<VersionRow>& rows)
    {
        serveVersions (rows);
        auto panel = makePanel();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return panel->getNumRows() == (int) rows.size(); }));
        return panel;
    }

    void serveVersions (const std::vector<VersionRow>& rows)
    {
        juce::Array<juce::var> list;

        for (const auto& row : rows)
        {
            auto object = std::make_unique<juce::DynamicObject>();

            for (const auto& [key, value] : { std::pair { "product", row.product }, { "version", row.version },
                                              { "download", row.download }, { "sha256", row.sha256 } })
                if (value.isNotEmpty())
                    object->setProperty (key, value);

            list.add (juce::var (object.release()));
        }

        server.setAnswer (versionsPath, juce::JSON::toString (list, true));
    }

    void install (const juce::String& product, double version)
    {
        installed.getOrCreateChildWithName (product, nullptr).setProperty ("version", version, nullptr);
    }

    /** Requests the server saw besides the versions requests. */
    int otherRequests() const
    {
        const auto all = server.allRequests();
        return (int) std::count_if (all.begin(), all.end(), [this] (const auto& r) { return r.path != versionsPath; });
    }

    juce::String download (const juce::String& name) const   { return server.getBaseAddress() + "files/" + name; }

    static juce::File makeFile (const juce::File& file, const juce::String& text = "installer")
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    static juce::String sha256Of (const juce::String& text)
    {
        return juce::SHA256 (text.toRawUTF8(), text.getNumBytesAsUTF8()).toHexString();
    }

    /** The glyphs of one text height that the panel draws inside the area. */
    static std::vector<int> glyphsIn (AutoUpdaterUI& panel, juce::Rectangle<float> area, float height)
    {
        juce::Image canvas (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        RecordingContext recorder (canvas);
        {
            juce::Graphics g (recorder);
            panel.paint (g);
        }

        std::vector<int> numbers;

        for (const auto& glyph : recorder.glyphs)
            if (glyph.fontHeight == height && area.contains (glyph.x, glyph.y - 1.0f))
                numbers.push_back (glyph.number);

        return numbers;
    }

    const juce::String versionsPath { "/updates/get_all_current_versions/" };

    juce::SharedResourcePointer<MySharedData> shared;
    juce::ValueTree installed { "userData" };

    juce::Time now = juce::Time::getCurrentTime();
    juce::uint32 counter = 0;
    bool canRunInstallers = true, launchWorks = true, userAgrees = true, answerAtOnce = true;
    std::function<void (bool)> pendingAnswer;
    juce::Array<juce::File> launched, revealed;
    juce::StringArray questions, shownNotices;
};
