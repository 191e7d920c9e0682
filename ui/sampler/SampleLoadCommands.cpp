#include "ui/sampler/SampleLoadCommands.h"

#include "appdata/MySharedData.h"
#include "ui/windows/ScanForAudioWindow.h"
#include "library/LibraryManager.h"

SampleLoadCommands::SampleLoadCommands (SampleLoadTarget& loadTarget)
    : launchChooser ([] (juce::FileChooser& chooser, int flags, ChooserCallback done)
                     {
                         chooser.launchAsync (flags, std::move (done));
                     }),
      target (loadTarget)
{
}

SampleLoadCommands::~SampleLoadCommands() = default;

void SampleLoadCommands::handleLoadMenuResult (int itemId)
{
    if (itemId == openFileId)
        triggerLoadDialog();
    else if (itemId == scanForAudioId)
        openScanWindow();
    else if (itemId >= firstLibraryId && itemId <= lastLibraryId)
        loadLibraryEntry (itemId);
}

void SampleLoadCommands::triggerLoadDialog()
{
    // The previous chooser, if still open, is closed and deleted here; its callback never runs.
    fileChooser = std::make_unique<juce::FileChooser> ("Load Audio", juce::File(), audioFilePatterns, true);

    launchChooser (*fileChooser, chooserFlags, [&loadTarget = target] (const juce::FileChooser& chooser)
    {
        loadTarget.loadAudioFile (chooser.getResult());
    });
}

void SampleLoadCommands::openScanWindow()
{
    // The window deletes itself when closed.
    juce::SharedResourcePointer<MySharedData> sharedData;
    new ScanForAudioWindow (sharedData->getLibraryManager());
}

void SampleLoadCommands::loadLibraryEntry (int uid)
{
    juce::SharedResourcePointer<MySharedData> sharedData;
    target.loadLibraryEntry (sharedData->getLibraryManager()->findItemByUid (uid));
}
