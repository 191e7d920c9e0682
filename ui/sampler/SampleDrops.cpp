/*
 * Filters what is dropped on a player: a web address is turned into a local file first, and a file
 * already there passes through the same check as a dropped one.
 */
#include "ui/sampler/SampleDrops.h"

#include "appdata/MySharedData.h"
#include "base/shell/ProgramConstants.h"
#include "library/LibraryManager.h"
#include "sampler/SamplePlayer.h"

void SampleDrops::loadFile (SamplePlayer& player, const juce::File& file)
{
    auto* library = player.shared->getLibraryManager();

    // A folder, a missing path or an extension that no registered format claims ends here, before
    // the player is touched.
    if (library == nullptr || ! file.existsAsFile()
         || library->formatManager.findFormatForFileExtension (file.getFileExtension()) == nullptr)
        return;

    player.loadAudioFile (file);
}

void SampleDrops::loadAddress (SamplePlayer& player, const juce::URL& address)
{
    const auto local = API_Adaptor::localFileForUrl (address);

    if (local.existsAsFile())
        loadFile (player, local);
    else if (local.isAChildOf (downloadsFolder) && ! local.isDirectory())
        player.serviceClient.downloadMedia (address);
}

bool SampleDrops::wantsDragOut (const juce::Component& view, SamplePlayer& player, const juce::MouseEvent& e, int distance)
{
    // Both conditions must hold: a long drag that stays inside the view never counts.
    return player.isOwned() && ! view.getLocalBounds().contains (e.getPosition())
        && e.getDistanceFromDragStart() > distance;
}

void SampleDrops::dragOut (juce::Component& view, const juce::File& file)
{
    juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, false, &view);
}
