/*
 * Tests the window that lists scan folders and starts a scan, together with the library it works
 * on. The fixture builds a library holding one sample and one track, records each scanner the
 * library launches and captures the notices shown. The tests set folders in the list, trigger the
 * scan button, pump messages and then read the library. Windows are created with plain new because
 * closing one deletes it.
 */
#include "WindowsFixture.h"

#include "base/shell/ProgramConstants.h"
#include "ui/windows/ScanForAudioUI.h"
#include "ui/windows/ScanForAudioWindow.h"
#include "library/LibraryManager.h"
#include "library/MyScanner.h"
#include "params/model/ParameterTestSupport.h"
#include "support/ServiceSwitchedOff.h"

/** A library of its own, whose scanners and notices the test sees. */
class ScanForAudioWindowTest  : public WindowsFixture
{
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        library = std::make_unique<LibraryManager>();
        // The array only notes the scanners and does not own them; the pointers are good only
        // while the scanners exist.
        library->onScannerLaunched = [this] (MyScanner& scanner) { launched.add (&scanner); };
        // One entry in each tree, so that a scan which empties the library can be told from one
        // that leaves it alone.
        library->samples.appendChild (juce::ValueTree ("Sample"), nullptr);
        library->tracks.appendChild (juce::ValueTree ("Track"), nullptr);
    }

    void TearDown() override
    {
        // The library goes while the notice capture, the switched-off service and the fixture's
        // folders are still there.
        library.reset();
        WindowsFixture::TearDown();
    }

    juce::File musicFolder (const juce::String& name) const
    {
        // The folder is a sibling of the user support folder and gets no files, so scanning it
        // finds no samples.
        const auto folder = userSupportFolder.getParentDirectory().getChildFile ("music").getChildFile (name);
        folder.createDirectory();
        return folder;
    }

    ServiceSwitchedOff noService;
    std::unique_ptr<LibraryManager> library;
    juce::Array<MyScanner*> launched;
    NoticeCapture capture;
    // A reference into the capture, which therefore has to be declared before it.
    juce::StringArray& shown = capture.notices;
};

TEST_F (ScanForAudioWindowTest, TheWindowShowsTheScanFoldersInItsLayout)
{
    const auto folder = musicFolder ("crate");
    // The folder is added before either interface is built, and both are expected to list it
    // without being told.
    library->scanFolders.add (folder);

    ScanForAudioUI alone (library.get());
    EXPECT_EQ (alone.getWidth(), 350);
    EXPECT_EQ (alone.getHeight(), 420);

    auto* window = new ScanForAudioWindow (library.get());
    auto* content = dynamic_cast<ScanForAudioUI*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);

    EXPECT_EQ (window->getName(), "Scan for Audio");
    EXPECT_EQ (window->getTitleBarHeight(), 20);
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (content->getWidth(), 350 + ScanForAudioWindow::centringMargin);

    for (auto* ui : { &alone, content })
    {
        const auto w = ui->getWidth(), h = ui->getHeight();
        // At 350 × 420 the list is 330 × 350 and ends at y = 380, ten pixels above the button,
        // which sits at (150, 390).
        EXPECT_EQ (ui->getFolderList().getBounds(), juce::Rectangle<int> (10, 30, w - 20, h - 70));
        EXPECT_EQ (ui->getScanButton().getBounds(), juce::Rectangle<int> (w / 2 - 25, h - 30, 50, 20));
        EXPECT_EQ (ui->getScanButton().getButtonText(), "Scan");
        ASSERT_EQ (ui->getFolderList().getPath().getNumPaths(), 1);
        EXPECT_EQ (ui->getFolderList().getPath()[0], folder);
    }

    // The list draws over the whole of its area: nothing of it is left transparent.
    const auto image = snapshotOf (*content);
    EXPECT_EQ (image.getPixelAt (20, 200).getAlpha(), 255);

    // The window deletes itself (another test's window may still be open: only this one counts).
    const juce::Component::SafePointer<ScanForAudioWindow> closed (window);
    window->closeButtonPressed();
    // No messages are pumped in between: the window must be gone by the time closeButtonPressed()
    // returns.
    EXPECT_EQ (closed.getComponent(), nullptr);
}

TEST_F (ScanForAudioWindowTest, ScanWithAnEmptyListOnlyEmptiesTheLibrary)
{
    ScanForAudioUI content (library.get());
    content.getScanButton().triggerClick();
    // triggerClick() only posts the click, so nothing happens until messages run.
    pumpMessages (50);

    EXPECT_EQ (library->samples.getNumChildren(), 0);
    EXPECT_EQ (library->tracks.getNumChildren(), 0);
    EXPECT_TRUE (launched.isEmpty());
}

TEST_F (ScanForAudioWindowTest, AScanStartedInTheWindowOutlivesIt)
{
    const auto folder = musicFolder ("crate");
    auto* window = new ScanForAudioWindow (library.get());
    auto* content = dynamic_cast<ScanForAudioUI*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);

    juce::FileSearchPath folders;
    folders.add (folder);
    content->getFolderList().setPath (folders);
    content->getScanButton().triggerClick();
    // The window is closed as soon as a scanner is launched, which may be before that scanner has
    // reported.
    pumpMessagesUntil ([this] { return ! launched.isEmpty(); });
    window->closeButtonPressed();

    ASSERT_EQ (launched.size(), 1);
    // The scanner is reached through the recorded pointer, so it must still be alive although its
    // window is gone.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return launched[0]->hasReported(); }, 30000));
    EXPECT_TRUE (shown.contains ("Scan Complete"));
    // The folder was set in the window's list alone, so finding it here means that the scan passed
    // it on to the library.
    EXPECT_EQ (library->scanFolders.getNumPaths(), 1);
    // The sample put in by SetUp() is gone and the empty folder adds none.
    EXPECT_EQ (library->samples.getNumChildren(), 0);
}
