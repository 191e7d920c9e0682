/*
 * Drives single sampler pads, the card that lays them out in a grid and a plain holder with
 * made-up mouse events, drops and downloads, then checks the player's parameters, clip and
 * effects, and the drawn pixels. The fixture puts one pad on its base's player and swaps the pad's
 * menu and file-drag calls for lists that the tests read. A menu choice is made by calling the
 * kept callback. Loads and downloads finish in the background, so tests pump messages until the
 * player reports the result. Tests with a loopback server point the service's base address at it
 * and reset that address once their downloads have ended.
 */
#include "SamplerViewFixture.h"

#include "base/shell/ProgramConstants.h"
#include "host/chain/EffectsHost.h"
#include "host/hosting/PluginReferencer.h"
#include "service/ServiceSession.h"
#include "service/net/LoopbackServer.h"
#include "support/MessagePump.h"
#include "ui/sampler/PadsContainer.h"
#include "ui/sampler/SamplePlayerUI.h"
#include "ui/sampler/SimpleHolder.h"

namespace
{
    /** A 100 × 100 pad on the fixture's player; the menus it would show are kept. */
    class SamplerPadsTest  : public SamplerViewFixture
    {
    protected:
        SamplerPadsTest()
        {
            pad = std::make_unique<SamplerPad> (*player);
            pad->setSize (100, 100);
            // The callback is kept beside the menu, so a test can answer with an item number
            // whenever it likes, even after the pad has been deleted.
            pad->showMenu = [this] (juce::PopupMenu menu, juce::PopupMenu::Options, std::function<void (int)> done)
            {
                menus.push_back ({ std::move (menu), std::move (done) });
            };
            // Recording the file here keeps a test from starting a real drag out of the window.
            pad->dragFileOut = [this] (const juce::File& file) { filesHandedOut.push_back (file); };
        }

        // Runs before the base fixture's destructor, so the pad is gone while the player it was
        // built on still exists.
        ~SamplerPadsTest() override     { pad.reset(); }

        void press (float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            // The second point is where the button went down; a press has both points in one
            // place.
            pad->mouseDown (mouseEventOn (*pad, { x, y }, { x, y }, mods));
        }

        void release (float x, float y)  { pad->mouseUp (mouseEventOn (*pad, { x, y }, { x, y })); }

        float launchValue() const        { return player->param (SamplePlayer::launchIndex)->getProportion(); }

        /** Whether a change gesture of the launch parameter is open. */
        bool inGesture() const
        {
            return (bool) player->param (SamplePlayer::launchIndex)->getValueObject()->gestureValue.getValue();
        }

        /** Which drawn pixels of the landscape lie in rows [from, to). */
        int landscapeRows (int from, int to)
        {
            // Starts fully transparent, so alpha alone tells what the path covers. Counting above
            // 128 takes pixels more than half covered and passes over faint anti-aliased edges.
            // With columns 55 to 99, a completely filled row counts 45.
            juce::Image image (juce::Image::ARGB, 100, 100, true);
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.fillPath (pad->buildLandscape());

            int count = 0;

            for (int y = from; y < to; ++y)
                for (int x = 55; x < 100; ++x)
                    count += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

            return count;
        }

        std::unique_ptr<SamplerPad> pad;
    };

    // The iterator does not enter submenus, so their items are left out. Each item is also
    // expected to be enabled and unticked, which makes this a check as well as a reader.
    juce::StringArray topLevelItems (const juce::PopupMenu& menu)
    {
        juce::StringArray names;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            names.add (it.getItem().text);
            EXPECT_TRUE (it.getItem().isEnabled);
            EXPECT_FALSE (it.getItem().isTicked);
        }

        return names;
    }
}

TEST_F (SamplerPadsTest, TheGridFillsRowsAndGrowsTheCardForItsSmallestCells)
{
    // Cells share what is left after 5 pixels at the sides and bottom and 15 at the top: 410 × 220
    // leaves 400 × 200, so 4 columns and 2 rows give 100 × 100. In 200 × 50 four rows would be 7.5
    // pixels high; 15 is expected instead. The last cell then ends at 194 × 75, and the card with
    // its margins at 199 × 80.
    const struct { int pads, rows; juce::Point<int> size; int index; juce::Rectangle<int> bounds; juce::Point<int> grown; } cases[] {
        { 8, 2, { 410, 220 }, 0, { 5, 15, 100, 100 }, { 410, 220 } },
        { 8, 2, { 410, 220 }, 4, { 5, 115, 100, 100 }, { 410, 220 } },
        { 16, 4, { 200, 50 }, 15, { 147, 60, 47, 15 }, { 199, 80 } },
        { 3, 0, { 300, 200 }, 2, { 198, 15, 96, 180 }, { 300, 200 } },      // no rows: one row
        { 2, 5, { 300, 200 }, 1, { 5, 51, 290, 36 }, { 300, 200 } },        // more rows than pads: one column
    };

    for (const auto& c : cases)
    {
        juce::Array<SamplePlayer*> players;

        // One player may stand behind several pads; the number of pads follows the array's length,
        // not the number of different players.
        for (int i = 0; i < c.pads; ++i)
            players.add (player.get());

        PadsContainer container (players, c.rows);
        container.setSize (c.size.x, c.size.y);
        // Stops the test on a wrong count, because getPad() is dereferenced right below.
        ASSERT_EQ (container.getNumPads(), c.pads);
        EXPECT_EQ (container.getPad (c.index)->getBounds(), c.bounds) << c.pads << " pads, " << c.rows << " rows";
        EXPECT_EQ (container.getLocalBounds().getBottomRight(), c.grown) << c.pads << " pads, " << c.rows << " rows";
    }

    // No players: nothing to lay out at any size.
    PadsContainer empty ({}, 2);
    empty.setSize (0, 0);
    EXPECT_EQ (empty.getNumPads(), 0);
}

TEST_F (SamplerPadsTest, TheCardIsNamedLimitedAndCopiesItsPlayersAndRows)
{
    PadsContainer container ({ player.get(), player.get() }, 2);
    EXPECT_EQ (container.getName(), "Samplers");
    EXPECT_EQ (container.getComponentID(), "Samplers");
    EXPECT_FALSE (container.getWantsKeyboardFocus());

    const auto& limits = container.getConstrainer();
    // Packs the four limits into one rectangle so that a single comparison covers them: at least
    // 200 × 50, at most 1000 × 800.
    EXPECT_EQ (juce::Rectangle<int> (limits.getMinimumWidth(), limits.getMinimumHeight(), limits.getMaximumWidth(), limits.getMaximumHeight()),
               juce::Rectangle<int> (200, 50, 1000, 800));

    auto copy = container.createCopy();
    auto* pads = dynamic_cast<PadsContainer*> (copy.get());
    ASSERT_NE (pads, nullptr);
    // Compares pointers: the copy shows the same players and does not clone them.
    EXPECT_EQ (pads->getPlayers(), container.getPlayers());
    EXPECT_EQ (pads->getNumRows(), 2);

    // Presses on a pad reach the pad.
    container.setSize (300, 200);
    // getComponentAt() finds nothing in an invisible component, and a new component starts out
    // invisible.
    container.setVisible (true);
    EXPECT_EQ (container.getComponentAt (container.getPad (1)->getBounds().getCentre()), container.getPad (1));

    // At 100 pixels high the card paints nothing of its own; above, its box and title.
    container.setSize (300, 100);
    EXPECT_TRUE (isBlank (renderOf (container)));
    container.setSize (300, 101);
    EXPECT_FALSE (isBlank (renderOf (container)));
}

TEST_F (SamplerPadsTest, AHotPressFiresTheLaunchWhileOtherPressesOnlySelect)
{
    // Nothing to play and not armed: the load menu opens at the press.
    press (54, 54);
    release (54, 54);
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (launchValue(), 0.0f);

    // Armed, the same press fires the launch.
    player->armToRec = true;
    press (54, 54);
    EXPECT_EQ (launchValue(), 1.0f);
    release (54, 54);
    // Disarmed again before the clip is loaded, so the presses below can fire only because there
    // is something to play.
    player->armToRec = false;

    loadToneClip();

    // The launch area ends between 0.54 and 0.56 of the pad's size on the diagonal, and its
    // outermost corner does not belong to it either: presses at 0 and 56 do nothing, one at 54
    // fires.
    const struct { float share; bool fires; } presses[] { { 0.54f, true }, { 0.56f, false }, { 0.0f, false } };

    for (const auto& p : presses)
    {
        press (100.0f * p.share, 100.0f * p.share);
        EXPECT_EQ (launchValue(), p.fires ? 1.0f : 0.0f) << p.share;
        // The gesture must open with the value and close with the release. A press that did not
        // fire must not leave one open, nor may its release change the value.
        EXPECT_EQ (inGesture(), p.fires) << p.share;
        release (100.0f * p.share, 100.0f * p.share);
        EXPECT_EQ (launchValue(), 0.0f);
        EXPECT_FALSE (inGesture());
    }

    // A gesture the mouse leaves is closed, too.
    press (20, 20);
    EXPECT_TRUE (inGesture());
    // The pointer is now at x = 120, off the pad, with the button pressed at 20. No release
    // follows, so the exit alone has to end the gesture.
    pad->mouseExit (mouseEventOn (*pad, { 120, 20 }, { 20, 20 }));
    EXPECT_FALSE (inGesture());
    // Still the menu of the very first press: neither the armed press nor those with a clip opened
    // another.
    EXPECT_EQ (menus.size(), 1u);
}

TEST_F (SamplerPadsTest, ARightPressOffersLoadAndMidiLearnWhileThePadLives)
{
    press (80, 80, juce::ModifierKeys::rightButtonModifier);
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (topLevelItems (menus[0].menu), juce::StringArray ({ "Load", "Midi Learn" }));

    auto* launch = player->param (SamplePlayer::launchIndex);
    // 0 is what a popup menu reports when it is dismissed without a choice, so it must not start
    // learning.
    menus[0].done (0);
    EXPECT_FALSE (launch->isLearning());
    menus[0].done (MidiLearner::addMidiTriggerItem);
    EXPECT_TRUE (launch->isLearning());
    menus[0].done (MidiLearner::clearShortcutsItem);
    EXPECT_FALSE (launch->isLearning());

    // A result that arrives after the pad has gone changes nothing.
    pad.reset();
    menus[0].done (MidiLearner::addMidiTriggerItem);
    EXPECT_FALSE (launch->isLearning());
}

TEST_F (SamplerPadsTest, OnlyAnOwnedClipDraggedFarOffThePadIsHandedOut)
{
    loadToneClip();
    // Each drag starts from a press at the centre, (50, 50), so x = 151 means a distance of 101
    // pixels.
    const auto dragTo = [this] (float x, float y) { return mouseEventOn (*pad, { x, y }, { 50, 50 }); };

    EXPECT_FALSE (pad->wantsDragOut (dragTo (150, 50)));     // 100 pixels
    EXPECT_TRUE (pad->wantsDragOut (dragTo (151, 50)));      // 101 pixels, off the pad
    EXPECT_FALSE (pad->wantsDragOut (dragTo (120, 50)));     // off the pad, but 70 pixels
    EXPECT_TRUE (pad->wantsDragOut (dragTo (50, 151)));      // 101 pixels below
    // Two moves of the same drag, both far enough, must hand the file out once, not once for each
    // move.
    pad->mouseDrag (dragTo (151, 50));
    pad->mouseDrag (dragTo (160, 50));
    ASSERT_EQ (filesHandedOut.size(), 1u);
    EXPECT_EQ (filesHandedOut[0], player->clip.getFile());

    loadToneClip ("store_p.wav");
    // 250 pixels would be far enough, so here it is the clip that makes the pad refuse.
    EXPECT_FALSE (pad->wantsDragOut (dragTo (300, 50)));
}

TEST_F (SamplerPadsTest, DropsLoadOneFileAPathAnAddressOrAddAKnownPlugIn)
{
    LoopbackServer server;
    // The base address is static state that outlasts this test, hence the reset in the last line,
    // while the server still exists.
    ServiceSession::setBaseAddress (server.getBaseAddress());

    const auto first = folder.getChildFile ("first.wav"), second = folder.getChildFile ("second.wav");
    writeWav (first, sampleRate, 1, 4800, [] (int, int) { return 0.5f; });
    writeWav (second, sampleRate, 1, 4800, [] (int, int) { return 0.25f; });
    const auto loads = [this] (const juce::File& file)
    {
        // Waits for three things at once: the loader thread has ended, the clip names this file
        // and the player counts it as loaded. Checking the file as well keeps a clip from an
        // earlier drop from passing as the new one.
        return pumpMessagesUntil ([&] { return ! player->clip.isThreadRunning() && player->clip.getFile() == file && player->isClipLoaded(); });
    };

    // Two files are refused; one loads.
    EXPECT_FALSE (pad->isInterestedInFileDrag ({ first.getFullPathName(), second.getFullPathName() }));
    // Dropped although the pad showed no interest, because the drop has to refuse two files by
    // itself.
    pad->filesDropped ({ first.getFullPathName(), second.getFullPathName() }, 5, 5);
    EXPECT_FALSE (player->clip.getFile().exists());
    ASSERT_TRUE (pad->isInterestedInFileDrag ({ first.getFullPathName() }));
    pad->fileDragEnter ({ first.getFullPathName() }, 5, 5);
    EXPECT_TRUE (pad->isDragHovering());
    pad->filesDropped ({ first.getFullPathName() }, 5, 5);
    EXPECT_FALSE (pad->isDragHovering());
    ASSERT_TRUE (loads (first));

    const auto drop = [this] (const juce::String& description)
    {
        const juce::DragAndDropTarget::SourceDetails details { description, nullptr, { 10, 10 } };
        // The pad takes an interest in every text dropped in this test, even a useless one; what
        // it is good for is decided at the drop. A failed ASSERT leaves only this lambda, not the
        // test.
        ASSERT_TRUE (pad->isInterestedInDragSource (details));
        pad->itemDragEnter (details);
        EXPECT_TRUE (pad->isDragHovering());
        pad->itemDropped (details);
        EXPECT_FALSE (pad->isDragHovering()) << description;
    };

    drop (second.getFullPathName());
    ASSERT_TRUE (loads (second));

    // An address is fetched into "Downloads"; one whose place would lie elsewhere is not.
    LoopbackServer::Answer held;
    // The server sends half of the body and then waits, so the download is sure to be still
    // running when isDownloading() is checked.
    held.body = juce::String::repeatedString ("x", 200000);
    held.behaviour = LoopbackServer::Behaviour::halfThenHold;
    server.setAnswer ("/pad-drops/slow.wav", held);
    drop (server.getBaseAddress() + "presets/download_preset/?preset_name=..");
    EXPECT_FALSE (player->isDownloading());
    drop (server.getBaseAddress() + "pad-drops/slow.wav");
    EXPECT_TRUE (player->isDownloading());
    EXPECT_TRUE (API_Adaptor::localFileForUrl (juce::URL (server.getBaseAddress() + "pad-drops/slow.wav")).isAChildOf (downloadsFolder));
    // The download must be over before the cleanup deletes its folder and the server goes out of
    // scope.
    server.releaseHeldAnswers();
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! player->isDownloading(); }));

    // A known plug-in's identifier adds a copy of its description to the player's effects.
    juce::PluginDescription known;
    known.name = "Pad Test Plug";
    known.pluginFormatName = "VST3";
    // There is no such file, so the test looks at the description a slot wants, not at a running
    // plug-in.
    known.fileOrIdentifier = folder.getChildFile ("missing.vst3").getFullPathName();
    known.uniqueId = 4242;
    player->shared->knownPluginList.addType (known);

    const auto wantedSlots = [this] (const juce::PluginDescription& d)
    {
        int count = 0;
        auto& host = player->getEffectsHost();

        // Compares identifier strings, since the slot holds its own copy of the description.
        for (int i = 0; i < host.getNumSlots(); ++i)
            count += host.getSlot (i)->getWanted().createIdentifierString() == d.createIdentifierString() ? 1 : 0;

        return count;
    };

    auto unknown = known;
    // The unique ID is part of the identifier string, so this description differs from the known
    // one in that string while name, format and file agree.
    unknown.uniqueId = 4343;
    drop (unknown.createIdentifierString());
    drop ("neither an address, a path nor a plug-in");
    EXPECT_EQ (wantedSlots (unknown), 0);
    drop (known.createIdentifierString());
    EXPECT_EQ (wantedSlots (known), 1);

    // The list hangs on the player's shared part, so the made-up entry is taken out again.
    player->shared->knownPluginList.removeType (known);
    folder.getParentDirectory().getChildFile ("pad-drops").deleteRecursively();
    downloadsFolder.getChildFile ("pad-drops").deleteRecursively();
    ServiceSession::setBaseAddress ({});
}

TEST_F (SamplerPadsTest, TheLandscapeStandsOnItsBaseLineAndADownloadDrawsARingInstead)
{
    // -60 dB lies flat on 3H/4; full scale reaches H/2, with a half-height reflection below.
    loadNamedClip ("quiet.wav", 96000, [] (int) { return 0.001f; });
    // Rows 74 and 75 are left out because the flat line at 3H/4 = 75 may touch either of them.
    EXPECT_EQ (landscapeRows (0, 74), 0);
    EXPECT_EQ (landscapeRows (76, 100), 0);

    loadNamedClip ("loud.wav", 96000, [] (int) { return 1.0f; });
    EXPECT_EQ (landscapeRows (0, 49), 0);
    // Rows 51 to 73 are 23 rows of 45 columns, 1035 pixels when full; more than 880 must be
    // covered. The reflection is half of 25 pixels high and ends near 87.5, so rows 76 to 86 hold
    // up to 495, of which more than 400 are wanted, and from row 89 on there is nothing.
    EXPECT_GT (landscapeRows (51, 74), 40 * 22);
    EXPECT_GT (landscapeRows (76, 87), 40 * 10);
    EXPECT_EQ (landscapeRows (89, 100), 0);

    // Zero size: no landscape, and a paint draws nothing.
    pad->setSize (0, 0);
    EXPECT_TRUE (pad->buildLandscape().isEmpty());
    EXPECT_TRUE (isBlank (renderOf (*pad)));
    pad->setSize (100, 100);
}

TEST_F (SamplerPadsTest, ADownloadUnderWayIsARingOfItsShare)
{
    LoopbackServer server;
    ServiceSession::setBaseAddress (server.getBaseAddress());
    LoopbackServer::Answer held;
    held.body = juce::String::repeatedString ("x", 200000);
    held.behaviour = LoopbackServer::Behaviour::halfThenHold;
    server.setAnswer ("/pad-ring/slow.wav", held);
    player->serviceClient.downloadMedia (juce::URL (server.getBaseAddress() + "pad-ring/slow.wav"));
    ASSERT_TRUE (player->isDownloading());

    // Clockwise from twelve o'clock: at 40 % a point at 30° lies on the ring, one at 200° not.
    const auto ringPixel = [] (const juce::Image& image, float degrees)
    {
        const auto a = juce::degreesToRadians (degrees);
        // A point 30 pixels from the centre; the cosine is subtracted because y grows downwards.
        return image.getPixelAt (50 + (int) (30.0f * std::sin (a)), 50 - (int) (30.0f * std::cos (a)));
    };

    // The held answer keeps the download open while the test writes the share itself. 40 % of a
    // turn is 144°, which puts 30° inside the ring and 200° beyond its end.
    player->serviceClient.downloadProgress = 40;
    // At 40 % the hue is turned by 0.2 · 0.4 + 0.1 = 0.18 of the colour circle, so the ring's
    // colour depends on the share too.
    const auto ring = player->getStateColour().withRotatedHue (0.2f * 0.4f + 0.1f);
    const auto shown = renderOf (*pad);
    EXPECT_TRUE (near (ringPixel (shown, 30.0f), ring, 12));
    EXPECT_FALSE (near (ringPixel (shown, 200.0f), ring, 12));

    player->serviceClient.downloadProgress = 0;
    EXPECT_FALSE (near (ringPixel (renderOf (*pad), 30.0f), ring, 12));

    server.releaseHeldAnswers();
    EXPECT_TRUE (pumpMessagesUntil ([this] { return ! player->isDownloading(); }));
    downloadsFolder.getChildFile ("pad-ring").deleteRecursively();
    ServiceSession::setBaseAddress ({});
}

TEST_F (SamplerPadsTest, EightPadsShowTheirPlayersStates)
{
    SamplePlayer empty, armed;
    armed.armToRec = true;
    loadToneClip();
    player->setPlayMode (SamplePlayer::loopMode);
    setHost (120.0, 4, true, 0.0);
    startPlaying();
    run (20);

    juce::Array<SamplePlayer*> players;

    for (int i = 0; i < 8; ++i)
        players.add (i % 3 == 0 ? player.get() : (i % 3 == 1 ? &empty : &armed));

    {
        // The inner block ends the container while all the players its pads refer to still exist.
        PadsContainer container (players, 2);
        container.setSize (410, 220);
        const auto shot = container.createComponentSnapshot (container.getLocalBounds(), true, 1.0f);
        // The picture is for looking at; a failure to save it does not fail the test.
        saveArtifact (shot, "SamplerPads8");
        EXPECT_FALSE (isBlank (shot));
    }
}

TEST (SimpleHolder, ShowsItsComponentWithAMargin)
{
    auto content = std::make_unique<juce::Component>();
    content->setSize (300, 180);
    // Taken before the move, which leaves the unique_ptr empty; the pointer stays valid as long as
    // the holder owns the component.
    auto* inner = content.get();
    SimpleHolder holder (std::move (content));
    // The holder takes over the size its content came with, then insets the content by 4 pixels on
    // each side: 300 − 8 = 292 and 180 − 8 = 172.
    EXPECT_EQ (holder.getLocalBounds(), juce::Rectangle<int> (300, 180));
    EXPECT_EQ (inner->getBounds(), juce::Rectangle<int> (4, 4, 292, 172));

    SimpleHolder none (nullptr);
    // Resizing lays out the content, so a holder without any must get through this as well.
    none.setSize (10, 10);
    EXPECT_EQ (none.getContent(), nullptr);
}
