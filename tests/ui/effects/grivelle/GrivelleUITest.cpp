/*
 * Drives the panel through its own methods, button clicks and change messages, then checks visible
 * children, bounds, the picture's source, drawn pixels and the requests that reached the loopback
 * server. A typical test writes pictures and sets the server's answers and the preset before it
 * makes the panel, because opening the panel already chooses a picture and may question the store.
 * Clicks, change messages and downloads finish on the message loop, so their results are read
 * after pumping it. Some state changes only when the panel paints, so those tests take a snapshot
 * before they look.
 */
#include "GrivelleUIFixture.h"

#include "support/MessageLoopWatchdog.h"

#include "plugin/frame/ObjectWithParamArray.h"
#include "ui/effects/graphs/DynamicsCurveGraph.h"
#include "ui/effects/editors/MultiBandEQ_UI.h"

namespace
{
    using R = juce::Rectangle<int>;

    class GrivelleUITest  : public GrivelleUIFixture {};

    /** The panel's children that are visible, by name (the picture box is "picture"). */
    juce::StringArray visibleChildren (GrivelleUI& panel)
    {
        juce::StringArray names;

        for (auto* child : panel.getChildren())
            if (child->isVisible())
                names.add (child == &panel.getSpaceImage() ? juce::String ("picture") : child->getName());

        // The sort respects case, so capitals come first: "Show Controls" stands before "picture".
        names.sort (false);
        return names;
    }

    /** A parameter array of count plain parameters. */
    struct FewParameters  : public ObjectWithParamArray
    {
        explicit FewParameters (int count)
        {
            // The parameters are named p0, p1 and so on with a range of 0 to 1; a count of 0
            // leaves the array empty.
            for (int i = 0; i < count; ++i)
                addParameter (std::make_unique<MidiParam> ("p" + juce::String (i), juce::NormalisableRange<float> (0.0f, 1.0f)));
        }
    };

    /** The panel with its children and overlays, as it shows. */
    juce::Image shotOf (juce::Component& panel)
    {
        // Taking the snapshot paints the panel, and painting can change its state, so the place of
        // this call in a test matters.
        return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f);
    }

    /** Whether the box shows one of the fixture's 64 × 32 pictures. */
    bool showsAPicture (ImageBox& box)
    {
        // Only the size is compared, so the colour of the picture plays no part.
        return box.getImage().getWidth() == 64 && box.getImage().getHeight() == 32;
    }

    juce::String joined (const juce::StringArray& names)   { return names.joinIntoString (", "); }

    void click (juce::Button& button)
    {
        // triggerClick() posts the click instead of running it, so the loop must be pumped before
        // the effect can be checked.
        button.triggerClick();
        pumpMessages (20);
    }

    /** Whether some pixel of the area is near the colour. */
    bool showsColour (const juce::Image& image, R area, juce::Colour colour)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);

                // Each channel may be off by up to 39, which allows for smoothed edges and
                // blending. For dark orange (255, 140, 0) that means red from 216, green from 101
                // to 179 and blue up to 39. Alpha is not compared, and one matching pixel is
                // enough.
                if (std::abs (p.getRed() - colour.getRed()) < 40 && std::abs (p.getGreen() - colour.getGreen()) < 40
                    && std::abs (p.getBlue() - colour.getBlue()) < 40)
                    return true;
            }

        return false;
    }
}

//==============================================================================
TEST_F (GrivelleUITest, ANewPanelShowsThePictureAndTheShowButtonsThatOpenTheControlsAndTheBrowser)
{
    std::unique_ptr<juce::Component> made (processor->createPanel());
    ASSERT_NE (dynamic_cast<GrivelleUI*> (made.get()), nullptr);
    // Ends the processor's own panel before the fixture opens another on the same processor.
    made.reset();

    auto& ui = makePanel();
    EXPECT_EQ (ui.getBounds(), R (0, 0, 920, 460));
    EXPECT_EQ (joined (visibleChildren (ui)), "Show Browser, Show Controls, picture");
    EXPECT_EQ (ui.getCompressorGraph(), nullptr);
    EXPECT_EQ (ui.getEqEditor(), nullptr);

    EXPECT_EQ (ui.getLoadButton().getTooltip(), "Load IR\nLoad your own impulse responses!");
    EXPECT_EQ (ui.getImageButton().getTooltip(), "Image\nAdd an image of the space");
    EXPECT_EQ (ui.getShowControlsButton().getTooltip(), "Show Controls");
    EXPECT_EQ (ui.getShowBrowserButton().getTooltip(), "Show Browser");

    click (ui.getShowControlsButton());
    EXPECT_TRUE (ui.getParamPanel().isVisible());
    EXPECT_EQ (ui.getParamPanel().getBounds(), R (4, 33, 115, 423));
    EXPECT_TRUE (ui.getLevelMeter().isVisible());
    EXPECT_EQ (ui.getLevelMeter().getBounds(), R (123, 306, 25, 149));

    auto* fader = ui.getLevelMeter().getSlider();
    ASSERT_NE (fader, nullptr);
    // The addresses are compared: the fader must control the processor's own output parameter, not
    // an equal copy.
    EXPECT_EQ (fader->getMidiParam(), &processor->getEffectParameter (GrivelleProcessor::outIndex));
    EXPECT_FLOAT_EQ (ui.getLevelMeter().getMinDb(), -80.0f);
    EXPECT_FLOAT_EQ (ui.getLevelMeter().getMaxDb(), 6.0f);

    auto& knobs = ui.getParamPanel();
    ASSERT_EQ (knobs.getNumSliders(), 8);
    // The first three knobs are 65 high and the others 48, with a gap of 4 between them. So the
    // steps are 69 up to 207 and 52 after it, and the seventh knob ends at 363 + 48 = 411, inside
    // the panel's 423.
    const int tops[] = { 0, 69, 138, 207, 259, 311, 363 };

    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (knobs.getSlider (i)->getY(), tops[i]) << i;
        EXPECT_EQ (knobs.getSlider (i)->getHeight(), i < 3 ? 65 : 48) << i;
        EXPECT_TRUE (knobs.getSlider (i)->alwaysKnob) << i;
    }

    // The output parameter has a slider in the column too, but with empty bounds, since the
    // meter's fader is the control for it.
    EXPECT_TRUE (knobs.getSlider (GrivelleProcessor::outIndex)->getBounds().isEmpty());

    click (ui.getShowBrowserButton());
    EXPECT_EQ (ui.getBrowser().getBounds(), R (644, 28, 276, 428));
    EXPECT_EQ (ui.getLoadButton().getBounds(), R (644, 4, 20, 20));
    EXPECT_TRUE (ui.getBrowser().isVisible());
    EXPECT_TRUE (ui.getLoadButton().isVisible());

    auto& header = ui.getBrowser().getResultsTable().getList().getHeader();
    juce::StringArray columns;

    // Both calls count visible columns only; with different flags the index would point at another
    // column when one is hidden.
    for (int i = 0; i < header.getNumColumns (true); ++i)
        columns.add (header.getColumnName (header.getColumnIdOfIndex (i, true)));

    // The columns "name", "user_name" and "pack_name", titled without "_name".
    EXPECT_EQ (joined (columns), "name, user, pack");

    // A second click on each button closes what the first one opened, so the list of children is
    // the same as at the start.
    click (ui.getShowControlsButton());
    click (ui.getShowBrowserButton());
    EXPECT_EQ (joined (visibleChildren (ui)), "Show Browser, Show Controls, picture");
}

TEST_F (GrivelleUITest, OnlyAPrivilegedAccountInDeveloperModeSeesTheDeveloperItems)
{
    // An ordinary account gets no developer items even with the developer mode on.
    signIn ("dj@example.com");
    shared->developerMode = true;
    EXPECT_EQ (makePanel().getCompressorGraph(), nullptr);
    EXPECT_FALSE (panel->getImageButton().isVisible());

    signInAsDeveloper();
    // signInAsDeveloper() turns the mode on, so it is switched off again to test the account
    // alone.
    shared->developerMode = false;
    auto& hidden = makePanel();
    // The account decides whether the graph and the equaliser exist, and the mode decides whether
    // they are visible: here they are made but hidden.
    ASSERT_NE (dynamic_cast<DynamicsCurveGraph*> (hidden.getCompressorGraph()), nullptr);
    ASSERT_NE (dynamic_cast<MultiBandEQ_UI*> (hidden.getEqEditor()), nullptr);
    EXPECT_FALSE (hidden.getCompressorGraph()->isVisible());
    EXPECT_FALSE (hidden.getImageButton().isVisible());

    shared->developerMode = true;
    // This replaces the panel that hidden refers to, so hidden must not be used from here on.
    auto& ui = makePanel();
    EXPECT_TRUE (ui.getImageButton().isVisible());
    EXPECT_EQ (ui.getImageButton().getBounds(), R (320, 426, 30, 30));
    EXPECT_TRUE (ui.getCompressorGraph()->isVisible());
    EXPECT_EQ (ui.getCompressorGraph()->getBounds(), R (100, 360, 100, 100));
    EXPECT_TRUE (ui.getEqEditor()->isVisible());
    EXPECT_EQ (ui.getEqEditor()->getBounds(), R (300, 50, 300, 300));
}

TEST_F (GrivelleUITest, AKnobColumnOfFewSlidersPlacesWhatItCan)
{
    // The last slider gets empty bounds whatever the count: with 5 the sliders 0 to 3 are placed
    // and 4 is not, and with 1 none is placed. A count of 0 checks that an empty column can be
    // built and laid out.
    for (int count : { 0, 1, 2, 3, 5 })
    {
        const FewParameters parameters (count);
        GrivelleUI::ParamPanel column (parameters);
        column.setBounds (0, 0, 115, 423);
        ASSERT_EQ (column.getNumSliders(), count);

        for (int i = 0; i < count; ++i)
            EXPECT_EQ (column.getSlider (i)->getBounds().isEmpty(), i == count - 1) << count << " " << i;
    }
}

//==============================================================================
TEST_F (GrivelleUITest, ThePictureIsTheStoresThumbnailOrTheBuiltInOneByThePresetsName)
{
    const auto bigHall = writePicture (builtInPictureFolder().getChildFile ("BigHall.jpeg"));

    // No "id": no picture and no question.
    describePreset ({}, "Big Hall");
    auto& ui = makePanel();
    EXPECT_TRUE (ui.getSpaceImage().getSource().isEmpty());
    EXPECT_TRUE (server.requestsFor (audioInfoPath).empty());

    // An answer without "thumb_link": the built-in picture by the name without its spaces.
    server.setAnswer (audioInfoPath, R"({"id":7,"title":"Big Hall"})");
    describePreset (7, "Big Hall");
    // The refresh is called directly, so this test does not depend on a change message arriving.
    ui.refreshSpaceImage();
    ASSERT_TRUE (server.waitForRequests (audioInfoPath, 1));
    ASSERT_EQ (server.requestsFor (audioInfoPath).size(), 1u);
    EXPECT_EQ (server.requestsFor (audioInfoPath)[0].field ("id"), "7");
    EXPECT_FALSE (server.requestsFor (audioInfoPath)[0].hasField ("owned"));
    EXPECT_EQ (ui.getSpaceImage().getSource(), bigHall.getFullPathName());
    EXPECT_TRUE (showsAPicture (ui.getSpaceImage()));

    // The first ending that exists wins; none clears the picture.
    const auto png = writePicture (builtInPictureFolder().getChildFile ("BigHall.png"));
    // BigHall.jpeg is still in the folder, so this shows that .png is tried before .jpeg.
    ui.refreshSpaceImage();
    EXPECT_EQ (ui.getSpaceImage().getSource(), png.getFullPathName());
    // No file is called SmallRoom, so the picture must be cleared and BigHall must not linger.
    describePreset (7, "Small Room");
    ui.refreshSpaceImage();
    EXPECT_TRUE (ui.getSpaceImage().getSource().isEmpty());

    // A "thumb_link" is downloaded once into the cache, then shown from there by name.
    const auto link = addressOf ("/media/thumbs/hall.png");
    // The picture is held until the panel shows its link, which a quick download would pass.
    servePicture ("/media/thumbs/hall.png", LoopbackServer::Behaviour::hold);
    server.setAnswer (audioInfoPath, R"({"id":7,"thumb_link":")" + link + R"("})");
    // Lets work begun by the earlier refreshes run before the next one asks.
    pumpMessages (50);
    ui.refreshSpaceImage();
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ui.getSpaceImage().getSource() == link; }));
    server.releaseHeldAnswers();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return showsAPicture (ui.getSpaceImage()); }));
    const auto cached = API_Adaptor::localFileForUrl (juce::URL (link));
    EXPECT_TRUE (cached.existsAsFile());
    // The download alone does not record the file name. The next refresh finds the cached file,
    // shows it by its path and stores "hall.png".
    EXPECT_FALSE (processor->getPresetInfo().hasProperty ("thumb_fileName"));

    ui.refreshSpaceImage();
    EXPECT_EQ (ui.getSpaceImage().getSource(), cached.getFullPathName());
    EXPECT_EQ (processor->getPresetInfo()["thumb_fileName"].toString(), "hall.png");
    // Leaves time for a second download to show up, which the count of one then rules out.
    pumpMessages (100);
    EXPECT_EQ (server.requestsFor ("/media/thumbs/hall.png").size(), 1u);
}

TEST_F (GrivelleUITest, EachChangeOfTheEffectChoosesThePictureAgain)
{
    const auto bigHall = writePicture (builtInPictureFolder().getChildFile ("BigHall.jpg"));
    server.setAnswer (audioInfoPath, R"({"id":7})");
    // The panel opens before the preset has an id, so it starts without a picture and the later
    // one can only come from a change.
    auto& ui = makePanel();
    EXPECT_TRUE (ui.getSpaceImage().getSource().isEmpty());

    describePreset (7, "Big Hall");
    // Change messages are delivered on the message loop, so the picture is awaited and not read at
    // once.
    processor->sendChangeMessage();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ui.getSpaceImage().getSource() == bigHall.getFullPathName(); }));
}

TEST_F (GrivelleUITest, AStoreThatIsDownOrAnswersBadlyFallsBackToTheBuiltInPicture)
{
    const auto bigHall = writePicture (builtInPictureFolder().getChildFile ("BigHall.png"));
    describePreset (7, "Big Hall");

    // The answers include malformed JSON, an array where an object is expected, and an object with
    // "thumb_url" in place of "thumb_link". None gives a usable link, so the name decides the
    // picture.
    for (const auto* answer : { "", "{not json", "[1,2]", R"({"id":7,"thumb_url":"x"})" })
    {
        server.setAnswer (audioInfoPath, answer);
        auto& ui = makePanel();
        // Read straight after construction without pumping, so the built-in picture must be there
        // as soon as the panel is.
        EXPECT_EQ (ui.getSpaceImage().getSource(), bigHall.getFullPathName()) << answer;
    }

    // Only the session's address changes; the loopback server goes on running but is no longer the
    // one asked.
    ServiceSession::setBaseAddress ("http://127.0.0.1:" + juce::String (closedPort()) + "/");
    EXPECT_EQ (makePanel().getSpaceImage().getSource(), bigHall.getFullPathName());
}

TEST_F (GrivelleUITest, ThumbnailLinksThatAreNoWebAddressOrLeaveTheCacheShowNothing)
{
    // A built-in picture exists for this preset, so an empty source proves that a refused link
    // does not fall back to it, unlike an answer that has no link.
    writePicture (builtInPictureFolder().getChildFile ("BigHall.png"));
    // A readable picture of the usual size, so showsAPicture() would notice if a link did reach
    // it.
    const auto outside = writePicture (appData.getRoot().getChildFile ("secret.png"));
    describePreset (7, "Big Hall");

    // The links are a bare path, two schemes other than http, and web addresses whose path climbs
    // out of the cache. In the last of these %2e stands for a dot, so "%2e%2e" becomes ".." once
    // decoded.
    const juce::String links[] = { outside.getFullPathName(), "file://" + outside.getFullPathName(),
                                   "ftp://127.0.0.1/a.png", addressOf ("/media/../../../secret.png"),
                                   addressOf ("/media/%2e%2e/%2e%2e/secret.png"), "" };

    for (const auto& link : links)
    {
        server.setAnswer (audioInfoPath, R"({"id":7,"thumb_link":")" + link + R"("})");
        auto& ui = makePanel();
        // The link is known only when the store's answer has been handled, so the empty source is
        // awaited.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ui.getSpaceImage().getSource().isEmpty(); })) << link;
        EXPECT_FALSE (showsAPicture (ui.getSpaceImage())) << link;
        // With no name recorded, a later refresh has no stored file name to go by.
        EXPECT_FALSE (processor->getPresetInfo().hasProperty ("thumb_fileName")) << link;
    }
}

TEST_F (GrivelleUITest, AnIdThatIsNoWholeNumberOfZeroOrMoreAsksNothing)
{
    writePicture (builtInPictureFolder().getChildFile ("BigHall.png"));
    server.setAnswer (audioInfoPath, R"({"id":7})");

    // Plain text, negative numbers as number and as text, digits with a tail, and a fraction: none
    // may be rounded or cut to a usable id, so "7x" is not 7 and 2.5 is not 2.
    for (const auto& id : { juce::var ("abc"), juce::var (-3), juce::var ("-3"), juce::var ("7x"), juce::var (""), juce::var (2.5) })
    {
        describePreset (id, "Big Hall");
        EXPECT_EQ (processor->getPresetId(), -1) << id.toString();
        EXPECT_TRUE (makePanel().getSpaceImage().getSource().isEmpty()) << id.toString();
    }

    EXPECT_TRUE (server.requestsFor (audioInfoPath).empty());
    // Text made of digits alone does count: "12" is read as the number 12.
    describePreset ("12", "Big Hall");
    EXPECT_EQ (processor->getPresetId(), 12);
}

TEST_F (GrivelleUITest, APresetNameThatIsNoPlainFileNameFindsNoBuiltInPicture)
{
    // The picture lies one level above the Grivelle folder, exactly where "../Escape" would lead,
    // so a name that was followed would find a real file.
    writePicture (mediaFolder.getChildFile ("30").getChildFile ("Escape.png"));

    // Beside the parent steps, the names try a folder separator and a drive prefix. The function
    // is static, so no panel is needed.
    for (const auto* name : { "../Escape", "..", "a/b", "", "C:Escape" })
        EXPECT_EQ (GrivelleUI::localSpacePicture (name), juce::File()) << name;
}

// A store that takes connections and never answers: the panel opens, takes five change
// messages and closes without holding the message loop, shows its built-in picture at once,
// asks once for the clip, and leaves no service thread behind.
namespace
{
    const juce::StringArray serviceThreads { API_Adaptor::threadName };

    /** Closes the panel from the message loop, then checks that the loop was never held for
        long and that the panel's service threads have ended.
    */
    void closeAndCheckTheLoopWasNeverHeld (std::unique_ptr<GrivelleUI>& panel, const MessageLoopWatchdog& watchdog,
                                           int threadsBefore, const char* what)
    {
        // The panel is destroyed inside a loop callback, so a destructor that waits for the
        // network shows up as a gap in the loop. The reference stays valid because the caller's
        // pointer outlives the wait on the next step.
        juce::MessageManager::callAsync ([&panel] { panel.reset(); });
        ASSERT_TRUE (pumpMessagesUntil ([&panel] { return panel == nullptr; }));
        pumpMessages (50);

        const auto longestGapMs = watchdog.getLongestGapMs();
        std::cout << what << " held the message loop for at most " << (int) longestGapMs << " ms\n";
        EXPECT_LT (longestGapMs, 500.0);
        // Threads that existed before the panel are allowed for by comparing with the earlier
        // count. The panel's own get 3 seconds to end.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return countThreadsNamed (serviceThreads) <= threadsBefore; }, 3000));
    }
}

TEST_F (GrivelleUITest, ASilentStoreNeverHoldsTheMessageLoop)
{
    LoopbackServer::Answer never;
    // The request is accepted, but its answer is kept back until releaseHeldAnswers() is called.
    never.behaviour = LoopbackServer::Behaviour::hold;
    server.setAnswer (audioInfoPath, never);
    const auto bigHall = writePicture (builtInPictureFolder().getChildFile ("BigHall.png"));
    describePreset (7, "Big Hall");

    // Counted before the panel opens, so the threads it starts are not part of the baseline.
    const auto threadsBefore = countThreadsNamed (serviceThreads);
    MessageLoopWatchdog watchdog;

    // Built from a loop callback with the watchdog already running, so time spent in the
    // constructor counts as a gap too.
    juce::MessageManager::callAsync ([this] { makePanel(); });
    ASSERT_TRUE (pumpMessagesUntil ([this] { return panel != nullptr; }));
    EXPECT_EQ (panel->getSpaceImage().getSource(), bigHall.getFullPathName());

    for (int i = 0; i < 5; ++i)
    {
        // The preset keeps its id of 7, so these five changes repeat a question that is still
        // waiting for its answer.
        processor->sendChangeMessage();
        pumpMessages (20);
    }

    ASSERT_TRUE (server.waitForRequests (audioInfoPath, 1));
    // Gives further questions time to arrive before the count is checked.
    pumpMessages (100);
    EXPECT_EQ (server.requestsFor (audioInfoPath).size(), 1u) << "one question per clip at a time";
    EXPECT_TRUE (showsAPicture (panel->getSpaceImage()));
    saveArtifact (shotOf (*panel), "GrivelleUI-SilentStore");

    closeAndCheckTheLoopWasNeverHeld (panel, watchdog, threadsBefore, "With a silent store the Grivelle panel");
    // Released only after the thread check, so the threads had to end while their request was
    // still unanswered.
    server.releaseHeldAnswers();
}

// The developer's thumbnail upload is sent in the background: the chosen picture shows at once.
TEST_F (GrivelleUITest, AThumbnailUploadToASilentStoreNeverHoldsTheMessageLoop)
{
    LoopbackServer::Answer never;
    never.behaviour = LoopbackServer::Behaviour::hold;
    // The question about the clip is answered normally, so the upload is the only request left
    // hanging.
    server.setAnswer (audioInfoPath, R"({"id":7})");
    server.setAnswer (thumbnailPath, never);
    const auto picture = writePicture (appData.getRoot().getChildFile ("pics").getChildFile ("Hall.png"));
    describePreset (7, "Big Hall");
    signInAsDeveloper();

    const auto threadsBefore = countThreadsNamed (serviceThreads);
    MessageLoopWatchdog watchdog;
    auto& ui = makePanel();
    ASSERT_TRUE (server.waitForRequests (audioInfoPath, 1));

    // Run from the loop so that the watchdog times the call. The captured references hold because
    // the panel and the picture outlive the wait below.
    juce::MessageManager::callAsync ([&] { ui.setSpaceImageFile (picture.getFullPathName()); });
    ASSERT_TRUE (server.waitForRequests (thumbnailPath, 1));
    // The upload has arrived but is still unanswered, so the picture cannot be waiting for the
    // store's consent.
    EXPECT_EQ (ui.getSpaceImage().getSource(), picture.getFullPathName());

    closeAndCheckTheLoopWasNeverHeld (panel, watchdog, threadsBefore, "A thumbnail upload to a silent store");
    server.releaseHeldAnswers();
}

//==============================================================================
TEST_F (GrivelleUITest, AChosenPictureIsShownAndSentForAnOnlineClipInTheDeveloperViewOnly)
{
    // The ending is in capitals, to show that the choice does not depend on its case.
    const auto upper = writePicture (appData.getRoot().getChildFile ("pics").getChildFile ("Hall.PNG"));
    // Holds valid PNG data, so the refusal further down comes from the ending and not from the
    // contents.
    const auto gif = writePicture (appData.getRoot().getChildFile ("pics").getChildFile ("Hall.gif"));
    // A folder with a picture's ending, which must count as no file.
    const auto folder = appData.getRoot().getChildFile ("pics").getChildFile ("folder.png");
    folder.createDirectory();
    // The reverse of the GIF case: a proper ending on contents that are no picture.
    const auto broken = appData.getRoot().getChildFile ("pics").getChildFile ("Broken.png");
    broken.replaceWithText ("no picture in here");
    server.setAnswer (audioInfoPath, R"({"id":7})");
    server.setAnswer (thumbnailPath, R"({"ok":true})");
    describePreset (7, "Big Hall");

    // Outside the developer view the choice does nothing.
    makePanel().setSpaceImageFile (upper.getFullPathName());
    EXPECT_TRUE (panel->getSpaceImage().getSource().isEmpty());

    signInAsDeveloper();
    auto& ui = makePanel();

    // A chosen file that holds no picture the door takes says why; no file at all says nothing.
    struct Refused { juce::File chosen; juce::String notice; };
    const Refused refused[] { { gif, "Not a PNG or JPEG picture" },
                              { broken, "Not a PNG or JPEG picture" },
                              { folder, {} },
                              { juce::File(), {} } };

    for (const auto& r : refused)
    {
        { const juce::ScopedLock sl (noticeLock); notices.clear(); }
        // The lock taken to clear the notices ended with its braces, so it is not held while the
        // panel works. It is taken again only to read them.
        ui.setSpaceImageFile (r.chosen.getFullPathName());
        EXPECT_TRUE (ui.getSpaceImage().getSource().isEmpty()) << r.chosen.getFullPathName();
        const juce::ScopedLock sl (noticeLock);
        EXPECT_EQ (notices.joinIntoString ("|"), r.notice) << r.chosen.getFullPathName();
    }

    ui.setSpaceImageFile (upper.getFullPathName());
    EXPECT_EQ (ui.getSpaceImage().getSource(), upper.getFullPathName());
    EXPECT_TRUE (showsAPicture (ui.getSpaceImage()));

    ASSERT_TRUE (server.waitForRequests (thumbnailPath, 1));
    const auto sent = server.requestsFor (thumbnailPath);
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].method, "POST");
    EXPECT_EQ (sent[0].field ("id"), "7");
    ASSERT_NE (sent[0].part ("thumb_file"), nullptr);
    EXPECT_EQ (sent[0].part ("thumb_file")->contentType, "image/png");
    // Equal sizes show that the file is sent as it is and not encoded again.
    EXPECT_EQ ((juce::int64) sent[0].part ("thumb_file")->data.getSize(), upper.getSize());

    // A preset of the user's own (no "id") only shows it.
    describePreset ({}, "Mine");
    ui.setSpaceImageFile (upper.getFullPathName());
    // A request that must not come can only be waited for, so the loop gets 200 ms before the
    // count is found to be still one.
    pumpMessages (200);
    EXPECT_EQ (server.requestsFor (thumbnailPath).size(), 1u);
}

TEST_F (GrivelleUITest, ALoadedImpulseNamesThePresetAndClearsThePicture)
{
    const auto png = writePicture (builtInPictureFolder().getChildFile ("BigHall.png"));
    server.setAnswer (audioInfoPath, R"({"id":7})");
    describePreset (7, "Big Hall");
    auto& ui = makePanel();
    // Makes sure there is a picture to clear; otherwise the empty source after the load would
    // prove nothing.
    ASSERT_EQ (ui.getSpaceImage().getSource(), png.getFullPathName());

    const auto capture = decayingNoiseFile ("Stairwell.wav");
    EXPECT_EQ (ui.loadImpulseResponse (capture.getFullPathName()), CaptureImport::Outcome::imported);
    EXPECT_EQ (processor->currentImpulseFile(), capture.getFullPathName());
    // The preset takes the file's name without its ending.
    EXPECT_EQ (processor->getCurrentPresetName(), "Stairwell");
    EXPECT_TRUE (ui.getSpaceImage().getSource().isEmpty());

    // A folder or a file of another kind changes nothing.
    ui.getSpaceImage().setSource (png.getFullPathName());
    // The source was set again by hand, so a refused file that cleared the picture would be
    // noticed. For the folder, the outcome is only required not to be imported.
    EXPECT_NE (ui.loadImpulseResponse (capture.getParentDirectory().getFullPathName()), CaptureImport::Outcome::imported);
    EXPECT_EQ (ui.loadImpulseResponse (png.getFullPathName()), CaptureImport::Outcome::ignored);
    EXPECT_EQ (processor->currentImpulseFile(), capture.getFullPathName());
    EXPECT_EQ (ui.getSpaceImage().getSource(), png.getFullPathName());
}

//==============================================================================
TEST_F (GrivelleUITest, AnImpulseFileThatHasGoneShowsNotLoadedOverAClearedPicture)
{
    const auto png = writePicture (builtInPictureFolder().getChildFile ("BigHall.png"));
    server.setAnswer (audioInfoPath, R"({"id":7})");
    describePreset (7, "Big Hall");
    const auto capture = decayingNoiseFile ("Gone.wav");
    // Loaded through the processor and not the panel, so the preset keeps its name and the picture
    // for Big Hall still shows.
    ASSERT_TRUE (processor->loadImpulseFile (capture.getFullPathName()));

    auto& ui = makePanel();
    ASSERT_EQ (ui.getSpaceImage().getSource(), png.getFullPathName());
    // Centred on the panel: 260 + 200 = 460 and 210 + 20 = 230, the middle of 920 by 460.
    const R notice (260, 210, 400, 40);
    EXPECT_FALSE (showsColour (shotOf (ui), notice, juce::Colours::darkorange));

    ASSERT_TRUE (capture.deleteFile());
    // Nothing pumps the loop after the file is deleted, so it is this painting that finds it gone,
    // clears the picture and draws the notice. The source has to be read after the snapshot.
    const auto shot = shotOf (ui);
    EXPECT_TRUE (ui.getSpaceImage().getSource().isEmpty());
    EXPECT_TRUE (showsColour (shot, notice, juce::Colours::darkorange));
    // The upper left corner must stay free of the colour, so the notice does not simply fill the
    // panel.
    EXPECT_FALSE (showsColour (shot, R (0, 0, 200, 200), juce::Colours::darkorange));
    saveArtifact (shot, "GrivelleUI-NotLoaded");
}

TEST_F (GrivelleUITest, FeedbackLightsTheMeterUntilAClickOnTheAlertClearsIt)
{
    auto& ui = makePanel();
    processor->setPlayHead (&processor->shared->playHead);
    processor->prepareToPlay (48000.0, 512);
    // Sets the flag by hand, so no real feedback has to be produced.
    processor->feedbackDetected = true;

    juce::MidiBuffer midi;
    auto silenced = constantBlockOf (0.25f);
    processor->processInternal (silenced, midi);
    // The block is processed in place: samples of 0.25 go in and exact silence comes out while the
    // flag is set.
    EXPECT_EQ (silenced.getMagnitude (0, 0, silenced.getNumSamples()), 0.0f);

    // Within one tick of the alert's timer.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ui.getFeedbackAlert().isVisible(); }, GrivelleUI::FeedbackAlert::checkIntervalMs + 200));
    // The first snapshot is thrown away, so the checks below see a panel that has painted once
    // with the alert already up.
    shotOf (ui);
    const auto shot = shotOf (ui);
    EXPECT_TRUE (ui.getLevelMeter().isVisible());
    ASSERT_NE (dynamic_cast<juce::GlowEffect*> (ui.getLevelMeter().getComponentEffect()), nullptr);
    // The meter ends at x = 123 + 25 = 148, so this area begins 4 pixels to its right, level with
    // its foot. The colour must appear beside the meter and not in it.
    EXPECT_TRUE (showsColour (shot, R (152, 435, 100, 20), juce::Colour (0xffffa500)));
    EXPECT_TRUE (showsColour (shot, R (360, 210, 200, 40), juce::Colours::darkorange));
    saveArtifact (shot, "GrivelleUI-Feedback");

    const juce::Point<float> centre (460.0f, 230.0f);
    // The handler is called directly and not through the loop, so the flag and the alert must
    // change before it returns.
    ui.getFeedbackAlert().mouseDown (mouseEventOn (ui.getFeedbackAlert(), centre, centre));
    EXPECT_FALSE (processor->feedbackDetected.load());
    EXPECT_FALSE (ui.getFeedbackAlert().isVisible());

    // The glow is checked after another painting. The controls were never opened here, so the
    // meter is hidden again once the alert has gone.
    shotOf (ui);
    EXPECT_EQ (ui.getLevelMeter().getComponentEffect(), nullptr);
    EXPECT_FALSE (ui.getLevelMeter().isVisible());

    // The next block sounds again.
    auto block = constantBlockOf (0.25f);
    // A fresh block is needed because the earlier one was silenced in place.
    processor->processInternal (block, midi);
    EXPECT_GT (block.getMagnitude (0, 0, block.getNumSamples()), 0.0f);
}

TEST_F (GrivelleUITest, ThePanelLeavesAScreenshotWithItsControlsAndBrowserOpen)
{
    writePicture (builtInPictureFolder().getChildFile ("BigHall.png"), juce::Colours::darkslategrey);
    server.setAnswer (audioInfoPath, R"({"id":7})");
    describePreset (7, "Big Hall");
    auto& ui = makePanel();
    EXPECT_TRUE (saveArtifact (shotOf (ui), "GrivelleUI-Closed").existsAsFile());

    click (ui.getShowControlsButton());
    click (ui.getShowBrowserButton());
    runWhileShown (ui, 200);
    EXPECT_TRUE (saveArtifact (shotOf (ui), "GrivelleUI").existsAsFile());

    signInAsDeveloper();
    // Replaces the panel that ui refers to. The new one starts with its controls and browser
    // closed, so this picture shows the developer items alone.
    auto& developer = makePanel();
    runWhileShown (developer, 200);
    EXPECT_TRUE (saveArtifact (shotOf (developer), "GrivelleUI-Developer").existsAsFile());
}
