/*
 * Drops files, file-tree selections and web addresses on the waveform view and checks which of
 * them end up as the player's clip. The fixture sends the service's requests to a loopback server,
 * and its drop() takes each description through interest, enter and drop while watching the hover
 * state. Since loading and downloading finish in the background, results are awaited by pumping
 * messages. Where nothing is meant to happen, the tests pump for a fixed time and then look for
 * changes. The last test holds a download halfway to check how its progress is drawn.
 */
#include "WaveformViewerFixture.h"

#include "base/shell/ProgramConstants.h"
#include "service/ServiceSession.h"
#include "service/net/LoopbackServer.h"

namespace
{
    /** The view on a player, with the web service and every download on the loopback server. */
    class WaveformViewerDropTest  : public WaveformViewerFixture
    {
    protected:
        // The server is a member and is therefore already constructed when this body asks for its
        // address.
        WaveformViewerDropTest()    { ServiceSession::setBaseAddress (server.getBaseAddress()); }
        ~WaveformViewerDropTest() override
        {
            // This body runs before the members are destroyed, so the server still exists while
            // the base address is reset.
            clipsFolder.deleteRecursively();
            ServiceSession::setBaseAddress ({});
        }

        juce::DragAndDropTarget::SourceDetails source (const juce::String& description, juce::Component* from = nullptr)
        {
            // Without a source component the description is all the view has to go by; the
            // file-tree case needs the component as well.
            return { description, from, { 10, 10 } };
        }

        /** Drops the description on the view the way a drag ends: enter, then drop. */
        void drop (const juce::String& description, juce::Component* from = nullptr)
        {
            const auto details = source (description, from);
            // Interest is required for unusable descriptions too, since the view sorts those out
            // at the drop. A failed ASSERT returns from drop() only; the calling test goes on.
            ASSERT_TRUE (viewer->isInterestedInDragSource (details)) << description;
            viewer->itemDragEnter (details);
            EXPECT_TRUE (viewer->isDragHovering());
            viewer->itemDropped (details);
            EXPECT_FALSE (viewer->isDragHovering());
        }

        /** A clip file's bytes, as the server sends it. */
        juce::MemoryBlock wavBytes (int numSamples)
        {
            // Written to disk and read back, so the bytes include the header that makes them a
            // real WAV file.
            const auto file = folder.getChildFile ("served.wav");
            writeWav (file, sampleRate, 1, numSamples, [] (int, int) { return 0.5f; });
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            return bytes;
        }

        bool loads (const juce::File& file)
        {
            return pumpMessagesUntil ([&] { return ! player->clip.isThreadRunning() && player->clip.getFile() == file
                                                   && player->isClipLoaded(); });
        }

        LoopbackServer server;
        const juce::File clipsFolder { downloadsFolder.getChildFile ("viewer-drops") };
    };
}

TEST_F (WaveformViewerDropTest, FilesFileTreesAndFetchedAddressesLoad)
{
    const auto first = folder.getChildFile ("first.wav");
    writeWav (first, sampleRate, 1, 4800, [] (int, int) { return 0.5f; });
    drop (first.getFullPathName());
    ASSERT_TRUE (loads (first));

    // The library's file tree hands over its first selected file.
    juce::TimeSliceThread scanThread ("file tree");
    // The directory list scans on this thread, so it has to run before a directory is set. It is
    // declared ahead of the list and the tree and thus outlives both.
    scanThread.startThread();
    juce::DirectoryContentsList contents (nullptr, scanThread);
    const auto second = folder.getChildFile ("second.wav");
    writeWav (second, sampleRate, 1, 4800, [] (int, int) { return 0.25f; });
    // Lists files but no folders. The second file is written before this call so that the scan
    // finds it.
    contents.setDirectory (folder, false, true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! contents.isStillLoading(); }));
    juce::FileTreeComponent tree (contents);
    tree.setSelectedFile (second);
    // Makes sure that the tree really selected the file, because the drop can learn of it only
    // through the tree.
    ASSERT_EQ (tree.getSelectedFile (0), second);
    // The text names no file: the path comes from the source component's selection.
    drop ("File Tree", &tree);
    ASSERT_TRUE (loads (second));

    // An address fetched before loads its local file at once.
    const juce::URL fetched (server.getBaseAddress() + "viewer-drops/fetched.wav");
    const auto local = API_Adaptor::localFileForUrl (fetched);
    ASSERT_TRUE (local.isAChildOf (downloadsFolder));
    // Puts the clip where a download of this address would go. The server has no answer set for it
    // and must not be asked, as the request list shows afterwards.
    writeWav (local, sampleRate, 1, 4800, [] (int, int) { return 0.75f; });
    drop (fetched.toString (false));
    ASSERT_TRUE (loads (local));
    EXPECT_TRUE (server.requestsFor ("/viewer-drops/fetched.wav").empty());

    // A file dropped from the desktop.
    viewer->fileDragEnter ({ first.getFullPathName() }, 5, 5);
    EXPECT_TRUE (viewer->isDragHovering());
    viewer->filesDropped ({ first.getFullPathName() }, 5, 5);
    EXPECT_FALSE (viewer->isDragHovering());
    ASSERT_TRUE (loads (first));
    scanThread.stopThread (1000);
}

TEST_F (WaveformViewerDropTest, AnAddressNotFetchedYetIsDownloadedIntoDownloadsAndLoaded)
{
    LoopbackServer::Answer answer;
    answer.contentType = "audio/wav";
    // The clip is binary, so it goes into data rather than into the text body.
    answer.data = wavBytes (4800);
    server.setAnswer ("/viewer-drops/new.wav", answer);

    const juce::URL address (server.getBaseAddress() + "viewer-drops/new.wav");
    drop (address.toString (false));
    // Proves that the clip was really fetched and not found on disk.
    ASSERT_TRUE (server.waitForRequests ("/viewer-drops/new.wav", 1));
    EXPECT_TRUE (loads (API_Adaptor::localFileForUrl (address)));
}

TEST_F (WaveformViewerDropTest, UnusableDropsChangeNothingButTheHover)
{
    const auto loaded = folder.getChildFile ("loaded.wav");
    writeWav (loaded, sampleRate, 1, 4800, [] (int, int) { return 0.5f; });
    // With a clip in place, a drop that wrongly loaded or cleared something would show up as a
    // change of file or state.
    drop (loaded.getFullPathName());
    ASSERT_TRUE (loads (loaded));

    const auto notes = folder.getChildFile ("notes.txt");
    notes.replaceWithText ("not audio");
    juce::Component notATree;

    const juce::String presetAddress = server.getBaseAddress() + "presets/download_preset/?product_name=Quorlane&preset_name=Drop";

    // In turn: two plain words without a source component, a file that is not audio, a file that
    // does not exist, a folder, and an address meant for presets.
    const juce::String drops[] = { "Sample", "drum", notes.getFullPathName(), folder.getChildFile ("absent.wav").getFullPathName(),
                                   folder.getFullPathName(), presetAddress };

    for (const auto& description : drops)
    {
        SCOPED_TRACE (description);
        drop (description);
        // There is no event to wait for when nothing should happen, so a load started by mistake
        // gets 50 ms to show itself.
        pumpMessages (50);
        EXPECT_EQ (player->clip.getFile(), loaded);
        EXPECT_TRUE (player->isClipLoaded());
    }

    // The same text that works with a real tree, first from a component of another kind, then from
    // none: neither has a selection to offer.
    drop ("File Tree", &notATree);
    drop ("File Tree");
    EXPECT_EQ (player->clip.getFile(), loaded);

    // A preset place is not the view's to fill: nothing was fetched from there.
    EXPECT_TRUE (server.requestsFor ("/presets/download_preset/").empty());
    EXPECT_FALSE (player->isDownloading());

    // Other descriptions are not taken at all; a drag that leaves ends the hover.
    EXPECT_FALSE (viewer->isInterestedInDragSource (source ("Effect")));
    viewer->itemDragEnter (source ("Sample"));
    viewer->itemDragExit (source ("Sample"));
    EXPECT_FALSE (viewer->isDragHovering());
    viewer->fileDragEnter ({ notes.getFullPathName() }, 1, 1);
    viewer->fileDragExit ({ notes.getFullPathName() });
    EXPECT_FALSE (viewer->isDragHovering());
}

TEST_F (WaveformViewerDropTest, AFailedDownloadLoadsNothing)
{
    server.setAnswer ("/viewer-drops/missing.wav", LoopbackServer::Answer { 404, "gone" });
    const juce::URL address (server.getBaseAddress() + "viewer-drops/missing.wav");

    drop (address.toString (false));
    ASSERT_TRUE (server.waitForRequests ("/viewer-drops/missing.wav", 1));
    // The request reaches the server before the download is over, so the test waits for both, then
    // pumps another 100 ms in case a load still follows.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! player->isDownloading(); }));
    pumpMessages (100);

    EXPECT_FALSE (player->isClipLoaded());
    EXPECT_FALSE (player->clip.isThreadRunning());
    // After the failure the view must still draw something.
    EXPECT_FALSE (isBlank (render()));
}

TEST_F (WaveformViewerDropTest, ADownloadUnderWayIsDrawnAsAPieOfItsShare)
{
    // Half of the body comes at once, the rest when the test lets it (a held answer has a text body).
    LoopbackServer::Answer answer;
    answer.contentType = "audio/wav";
    answer.body = juce::String::repeatedString ("x", 200000);
    answer.behaviour = LoopbackServer::Behaviour::halfThenHold;
    server.setAnswer ("/viewer-drops/slow.wav", answer);

    drop (server.getBaseAddress() + "viewer-drops/slow.wav");
    // Waits for the first progress, then pumps on so that the rest of the first half can arrive
    // before the share is read.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return player->serviceClient.downloadProgress.load() > 0; }));
    ASSERT_TRUE (player->isDownloading());
    pumpMessages (200);

    const auto share = player->serviceClient.downloadProgress.load();
    // The limits come from the pixels checked below: one lies an eighth of a turn round, 12.5 %,
    // and must be covered; another lies at 75 % and must not be.
    ASSERT_GT (share, 12);
    ASSERT_LT (share, 75);

    // The load button leaves the middle to the pie.
    viewer->timerCallback();
    EXPECT_FALSE (viewer->getLoadButton().isVisible());

    const auto image = render();
    const auto text = viewer->findColour (StyleSheet::schemeTextId);
    const auto cx = width / 2, cy = height / 2;

    // The pie runs clockwise from the top: an eighth of a turn lies inside it, three quarters not.
    EXPECT_TRUE (near (image.getPixelAt (cx + 8, cy - 8), text, 8)) << share;
    EXPECT_FALSE (near (image.getPixelAt (cx - 12, cy), text, 8)) << share;
    EXPECT_FALSE (near (image.getPixelAt (cx + 30, cy), text, 8)) << "outside the pie";
    saveArtifact (snapshot(), "waveform-viewer-download");

    // What arrives is no audio: nothing loads, and the pie goes.
    server.releaseHeldAnswers();
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! player->isDownloading(); }));
    pumpMessages (100);
    EXPECT_FALSE (player->isClipLoaded());
    // The pixel that the pie covered before must have lost the text colour.
    EXPECT_FALSE (near (render().getPixelAt (cx + 8, cy - 8), text, 8));
    // The button comes back with the next timer call after the download has ended.
    viewer->timerCallback();
    EXPECT_TRUE (viewer->getLoadButton().isVisible());
}
