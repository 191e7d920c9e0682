#include "UpdatePanelFixture.h"
#include "service/net/UnreachableService.h"
#include "support/DrawnTextCheck.h"

#include <ProductIdentity.h>

#include "platform/UpdatePlatform.h"
#include "ui/windows/SettingsWindow.h"
#include "support/ImageChecks.h"

namespace
{
    const juce::Font cellFont (15.0f);

    juce::String textOf (const std::vector<int>& glyphs, const juce::String& candidate)
    {
        return glyphs == visibleGlyphsOf (cellFont, candidate) ? candidate : juce::String ("(other)");
    }

    /** The panel in the settings window the program shows it in. */
    struct PanelWindow
    {
        explicit PanelWindow (std::unique_ptr<AutoUpdaterUI> p)
            : panel (p.get()), window ("Velmora Software Plugins", p.release()) {}

        AutoUpdaterUI* panel;
        SettingsWindow window;
    };
}

//==============================================================================
TEST_F (UpdatePanelTest, WaitsWithAnimatedDotsAndAsksAgainWhileNoRowsCome)
{
    auto panel = makePanel();
    EXPECT_EQ (panel->getLocalBounds(), juce::Rectangle<int> (0, 0, 500, 550));
    EXPECT_EQ (panel->getUpdater(), shared->getAutoUpdater());

    // An empty list is no answer: the panel keeps asking whenever its client is idle.
    ASSERT_TRUE (server.waitForRequests (versionsPath, 3));
    EXPECT_EQ (server.requestsFor (versionsPath)[0].field ("OS"), "Linux");
    EXPECT_EQ (panel->getNumRows(), 0);

    const auto dot = visibleGlyphsOf (cellFont, ".")[0];
    struct Case { juce::uint32 counter; int dotsEachSide; };

    for (const auto& c : { Case { 0, 1 }, { 249, 1 }, { 250, 2 }, { 500, 3 }, { 750, 4 }, { 999, 4 }, { 1000, 1 }, { 123456, 2 } })
    {
        counter = c.counter;
        // Below the running program's row.
        const auto glyphs = glyphsIn (*panel, panel->getLocalBounds().withTrimmedTop (panel->firstRowY + panel->rowPitch).toFloat(), 15.0f);
        auto expected = visibleGlyphsOf (cellFont, "Checking Online");
        expected.insert (expected.begin(), (size_t) c.dotsEachSide, dot);
        expected.insert (expected.end(), (size_t) c.dotsEachSide, dot);
        EXPECT_EQ (glyphs, expected) << c.counter;
    }

    // The header is drawn in any case, centred over the first three columns of 115 pixels.
    const juce::Font headerFont (12.0f, juce::Font::italic);
    const std::pair<const char*, float> titles[] = { { "Software", 20.0f }, { "Installed", 135.0f }, { "Available", 250.0f } };

    for (const auto& [title, x] : titles)
    {
        const juce::Rectangle<float> box (x, 10.0f, 115.0f, 20.0f);
        const auto glyphs = glyphsIn (*panel, box, 12.0f);
        EXPECT_EQ (glyphs, visibleGlyphsOf (headerFont, title)) << title;
    }

    counter = 300;
    PanelWindow shown (std::move (panel));
    saveArtifact (shown.window.createComponentSnapshot (shown.window.getLocalBounds(), true, 1.0f), "update-window-waiting");
}

TEST_F (UpdatePanelTest, RowsShowBothVersionsAndTheButtonForEachCase)
{
    install ("Alpha", 1.1);
    install ("Beta", 1.0);
    install ("Gamma", 1.0);
    install ("Delta", 2.0);

    const auto accent = juce::LookAndFeel::getDefaultLookAndFeel().findColour (StyleSheet::schemeAccentId);
    const juce::Colour orange (0xFFFFA500), green (0xFF008000), blue (0xFF0000FF);

    struct Case
    {
        VersionRow row;
        bool installerOnDisk;
        const char* installedText;
        const char* availableText;
        const char* buttonText;
        juce::Colour buttonColour;
        std::optional<juce::Colour> raised, text;
        bool enabled, installerKept;
    };

    const Case cases[] = {
        { { "Alpha",   "1.10", download ("alpha.exe") },   true,  "1.10", "1.10", "Up To Date", orange, juce::Colour (0xFFD3D3D3), {}, false, false },
        { { "Beta",    "1.2",  download ("beta.exe") },    false, "1.00", "1.20", "Get Update", green,  juce::Colour (0xFF9ACD32), {}, true,  false },
        { { "Gamma",   "1.2",  download ("gamma.exe") },   true,  "1.00", "1.20", "Install",    blue,   green,                     accent, true, true },
        { { "Delta",   "1.0",  download ("delta.exe") },   false, "2.00", "1.00", "Download",   orange, {},                        {}, true,  false },
        { { "Epsilon", "3.5",  download ("epsilon.exe") }, false, "0.00", "3.50", "Download",   orange, {},                        {}, true,  false },
        { { "Zeta",    "3.5",  download ("zeta.exe") },    true,  "0.00", "3.50", "Install",    orange, {},                        accent, true, true },
        { { "Eta",     "abc",  download ("eta.exe") },     false, "0.00", "0.00", "Download",   orange, {},                        {}, true,  false },
    };

    std::vector<VersionRow> rows;

    for (const auto& c : cases)
    {
        rows.push_back (c.row);

        if (c.installerOnDisk)
            makeFile (updatesFolder.getChildFile (c.row.product.toLowerCase() + ".exe"));
    }

    auto panel = panelWith (rows);
    ASSERT_EQ (panel->getNumRows(), (int) std::size (cases));

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        const auto& c = cases[i];
        const auto y = 34 + 22 * i;
        SCOPED_TRACE (c.row.product);

        auto* link = panel->getProductLink (i);
        ASSERT_NE (link, nullptr);
        EXPECT_EQ (link->getButtonText(), c.row.product);
        EXPECT_EQ (link->getURL().toString (true), "https://www.velmora-software.example/products/" + c.row.product);
        EXPECT_EQ (link->getTooltip(), link->getURL().toString (true));
        EXPECT_EQ (link->getBounds(), juce::Rectangle<int> (20, y, 113, 20));

        const auto installedText = glyphsIn (*panel, { 135.0f, (float) y, 113.0f, 20.0f }, 15.0f);
        const auto availableText = glyphsIn (*panel, { 250.0f, (float) y, 113.0f, 20.0f }, 15.0f);
        EXPECT_EQ (textOf (installedText, c.installedText), c.installedText);
        EXPECT_EQ (textOf (availableText, c.availableText), c.availableText);

        auto* button = panel->getActionButton (i);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getButtonText(), c.buttonText);
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (365, y, 113, 20));
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), c.buttonColour);
        EXPECT_EQ (button->isEnabled(), c.enabled);
        EXPECT_EQ (button->getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft);

        if (c.raised.has_value())
            EXPECT_EQ (button->findColour (StyleSheet::schemeRaisedId), *c.raised);

        if (c.text.has_value())
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), *c.text);

        EXPECT_EQ (updatesFolder.getChildFile (c.row.product.toLowerCase() + ".exe").existsAsFile(), c.installerKept);
    }
}

TEST_F (UpdatePanelTest, ThreeRowsInTheProgramsWindow)
{
    install ("Quorlane", 8.09);
    install ("Vexalin", 1.0);
    makeFile (updatesFolder.getChildFile ("Tarnwell Setup.exe"));

    auto panel = panelWith ({ { "Quorlane", "8.09", download ("quorlane.exe") },
                              { "Vexalin", "1.4", download ("vexalin.exe") },
                              { "Tarnwell", "2.0", download ("Tarnwell%20Setup.exe") } });

    EXPECT_EQ (panel->getActionButton (0)->getButtonText(), "Up To Date");
    EXPECT_EQ (panel->getActionButton (1)->getButtonText(), "Get Update");
    EXPECT_EQ (panel->getActionButton (2)->getButtonText(), "Install");

    PanelWindow shown (std::move (panel));
    EXPECT_EQ (shown.window.getLocalBounds(), juce::Rectangle<int> (0, 0, 520, 590));
    const auto shot = saveArtifact (shown.window.createComponentSnapshot (shown.window.getLocalBounds(), true, 1.0f),
                                    "update-window-rows");
    EXPECT_FALSE (isBlank (juce::ImageFileFormat::loadFrom (shot)));
}

TEST_F (UpdatePanelTest, ThePanelGrowsWithItsRowsAndAnswersWithGapsMakeRowsWithoutAction)
{
    std::vector<VersionRow> rows (25, VersionRow { "Product", "1.0", download ("p.exe") });
    EXPECT_EQ (panelWith (rows)->getHeight(), 629);

    rows.assign (300, VersionRow { "Many", "1.0", download ("many.exe") });
    rows[7] = {};
    rows[8] = { "", "2.0", "" };
    auto panel = panelWith (rows);
    EXPECT_EQ (panel->getHeight(), 34 + 22 * 300 + 45);

    for (int i : { 7, 8 })
    {
        EXPECT_EQ (panel->getProductLink (i)->getButtonText(), "");
        EXPECT_EQ (panel->getActionButton (i)->getButtonText(), "Download");
        panel->buttonClicked (panel->getActionButton (i));
    }

    pumpMessages (200);
    EXPECT_EQ (otherRequests(), 0);
    EXPECT_EQ (updatesFolder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 0);
}

TEST_F (UpdatePanelTest, OnlyTheVersionsAnswerFillsTheTable)
{
    auto panel = panelWith ({ { "Alpha", "1.0", download ("alpha.exe") } });

    // A later answer to another request, as a finished download or a report would store it.
    panel->getService().storeResponse (juce::URL (server.getBaseAddress() + "pack/get_pack_info/"),
                                       R"([{"product": "X"}, {"product": "Y"}, {"product": "Z"}])");
    panel->getService().sendChangeMessage();
    pumpMessages (100);

    EXPECT_EQ (panel->getNumRows(), 1);
    EXPECT_EQ (panel->getProductLink (0)->getButtonText(), "Alpha");
}

TEST_F (UpdatePanelTest, TheProgramAsksInAnAlertWindowAndKeepsToThePlatform)
{
    const auto program = AutoUpdaterUI::Environment::ofProgram();
    EXPECT_EQ (program.canRunInstallers(), UpdatePlatform::canRunInstallers());
    EXPECT_LT (std::abs ((program.now() - juce::Time::getCurrentTime()).inSeconds()), 5.0);

    for (auto [button, agreed] : { std::pair { "Install", true }, { "Cancel", false } })
    {
        std::optional<bool> answer;
        program.confirm ("Install Vexalin with \"Setup.exe\"?", [&] (bool a) { answer = a; });

        auto* alert = dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getName(), "Install Update");
        EXPECT_EQ (alert->getNumButtons(), 2);
        EXPECT_FALSE (answer.has_value());

        alert->triggerButtonClick (button);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return answer.has_value(); })) << button;
        EXPECT_EQ (*answer, agreed) << button;
    }
}

TEST_F (UpdatePanelTest, WithoutAConnectionOrAnAnswerItSaysOfflineSoonAndTriesAgainWhenAsked)
{
    const auto refusedAddress = UnreachableService::refusingAddress();
    const auto held = UnreachableService::heldAnswer ("[]");

    for (const auto& c : UnreachableService::cases)
    {
        SCOPED_TRACE (c.description);

        if (c.refuses)
            ServiceSession::setBaseAddress (refusedAddress);
        else
            server.setAnswer (versionsPath, held);

        const auto opened = juce::Time::getMillisecondCounter();
        auto panel = makePanel();
        PanelWindow shown (std::move (panel));
        auto& p = *shown.panel;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return p.isOffline(); }, 5000));
        EXPECT_LT (juce::Time::getMillisecondCounter() - opened, 5000u);
        EXPECT_TRUE (p.getTryAgainButton().isVisible());
        EXPECT_EQ (glyphsIn (p, p.getLocalBounds().withTrimmedTop (p.firstRowY + p.rowPitch).toFloat(), 15.0f),
                   visibleGlyphsOf (cellFont, "Offline"));

        // The running program is installed whatever the service says: its row shows its version.
        const auto texts = drawnTextsOf (p);
        const auto shows = [&texts] (const juce::String& text)
        {
            return std::any_of (texts.begin(), texts.end(), [&] (const DrawnText& t) { return t.text == text; });
        };
        EXPECT_TRUE (shows (ProductIdentity::productName));
        EXPECT_TRUE (shows (juce::String (MySharedData::getVersionNumber(), 2)));
        EXPECT_GT (expectEveryDrawnTextReadable (p, "the update window offline"), 5);
        saveArtifact (shown.window.createComponentSnapshot (shown.window.getLocalBounds(), true, 1.0f),
                      juce::String ("update-window-offline-") + (c.refuses ? "refused" : "silent"));

        // Back online, "Try Again" brings the rows.
        ServiceSession::setBaseAddress (server.getBaseAddress());
        server.setAnswer (versionsPath, "[{\"product\":\"VL Quorlane\",\"version\":\"8.09\"}]");
        server.releaseHeldAnswers();
        p.getTryAgainButton().triggerClick();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return p.getNumRows() == 1; }, 10000));
        EXPECT_FALSE (p.isOffline());
    }
}
