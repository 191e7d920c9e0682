/*
 * Turns presses, drags and drops on the view into changes of the player. A press parks the player
 * at the clicked sample, a drag keeps renewing `scrubTarget`, and the release undoes what the
 * press set and lets the clip run on. Drops of every kind end in one of two load helpers, which
 * check the player and pass the work to `SampleDrops`. `dragHover` is the link to the painting
 * code, which draws the highlight from it.
 */
#include "ui/sampler/WaveformViewer.h"

#include "sampler/SamplePlayer.h"
#include "ui/sampler/SampleDrops.h"

namespace
{
    // Drag sources the view takes besides paths and web addresses: the library's file tree, and
    // the pads' samples and drums (which only light the view up).
    const juce::String fileTreeSource ("File Tree"), sampleSource ("Sample"), drumSource ("drum");
}

//==============================================================================
void WaveformViewer::mouseDown (const juce::MouseEvent& e)
{
    // Cleared on each press, so that one gesture hands the file out at most once.
    draggedOut = false;

    if (player == nullptr)
        return;

    if (e.mods.isRightButtonDown() && shared->isPrivilegedAccount())
        showMenu (buildStateMenu(), juce::PopupMenu::Options().withTargetComponent (this), [] (int) {});

    if (! hasClip())
        return;

    // The audio thread moves the play position before its next block; the clip holds still
    // until the mouse moves or goes up.
    player->moveTo ((float) sampleAt (e.position.x));
    // Speed 0 and the hold flag belong together: `mouseUp` has to undo both, or the clip would
    // stay parked.
    player->setValueOf (SamplePlayer::speedIndex, 0.0f);
    player->holdFlag = true;
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    player->focus();
}

void WaveformViewer::mouseDrag (const juce::MouseEvent& e)
{
    if (! hasClip())
        return;

    if (! draggedOut && wantsDragOut (e))
    {
        if (const auto file = player->clip.getFile(); file.existsAsFile())
        {
            // Set before the call, so that a further drag event arriving while the file is being
            // handed over starts no second one.
            draggedOut = true;
            dragFileOut (file);
        }
    }

    scrubTarget = sampleAt (e.position.x);

    // A player already running only gets the new target; one at rest is started there at normal
    // speed.
    if (! player->isPlayingForDeck())
        player->play (scrubTarget, 1.0f);
}

void WaveformViewer::mouseUp (const juce::MouseEvent& e)
{
    // The release counts only if the event arose on the view itself, not on another component.
    if (! hasClip() || e.originalComponent != this)
        return;

    // Speed and hold are restored before the playing check, so the early return leaves a running
    // player at normal speed too.
    player->setValueOf (SamplePlayer::speedIndex, 1.0f);
    scrubTarget = -1.0;
    player->holdFlag = false;
    setMouseCursor (restingCursor);

    if (player->isPlayingForDeck())
        return;

    player->play (sampleAt (e.position.x), 1.0f);
    player->stopIfFinished();
}

void WaveformViewer::mouseExit (const juce::MouseEvent& e)
{
    ColorShiftingComponent::mouseExit (e);
    dragHover = false;
    setMouseCursor (restingCursor);
}

bool WaveformViewer::wantsDragOut (const juce::MouseEvent& e) const
{
    return player != nullptr && SampleDrops::wantsDragOut (*this, *player, e, dragOutDistance);
}

//==============================================================================
bool WaveformViewer::isInterestedInDragSource (const SourceDetails& source)
{
    const auto description = source.description.toString();

    // JUCE reports enter, exit and drop only for sources accepted here, so samples and drums must
    // pass although `itemDropped` has no branch for them.
    return description == fileTreeSource || juce::File::isAbsolutePath (description)
        || juce::URL::isProbablyAWebsiteURL (description) || description == sampleSource || description == drumSource;
}

void WaveformViewer::itemDragEnter (const SourceDetails&)
{
    setDragHover (true);
}

void WaveformViewer::itemDragExit (const SourceDetails&)
{
    setDragHover (false);
}

void WaveformViewer::itemDropped (const SourceDetails& source)
{
    const auto description = source.description.toString();

    if (description == fileTreeSource)
    {
        // The tree's description is a fixed word without a path, so the file comes from the source
        // component; of several selected files the first is taken.
        if (auto* tree = dynamic_cast<juce::FileTreeComponent*> (source.sourceComponent.get()))
            loadDroppedFile (tree->getSelectedFile (0));
    }
    else if (juce::File::isAbsolutePath (description))
    {
        loadDroppedFile (juce::File (description));
    }
    else if (juce::URL::isProbablyAWebsiteURL (description))
    {
        loadDroppedAddress (juce::URL (description));
    }

    // JUCE may send no exit after a drop, so the highlight is cleared here whatever was dropped.
    setDragHover (false);
}

bool WaveformViewer::isInterestedInFileDrag (const juce::StringArray&)
{
    return true;
}

void WaveformViewer::fileDragEnter (const juce::StringArray&, int, int)
{
    setDragHover (true);
}

void WaveformViewer::fileDragExit (const juce::StringArray&)
{
    setDragHover (false);
}

void WaveformViewer::filesDropped (const juce::StringArray& files, int, int)
{
    if (! files.isEmpty())
        loadDroppedFile (juce::File (files[0]));

    setDragHover (false);
}

void WaveformViewer::setDragHover (bool hovering)
{
    dragHover = hovering;
    setMouseCursor (hovering ? juce::MouseCursor::CopyingCursor : restingCursor);
    repaint();
}

void WaveformViewer::loadDroppedFile (const juce::File& file)
{
    // The player is held weakly and may vanish in mid-drag, hence the check at the moment of the
    // drop.
    if (player != nullptr)
        SampleDrops::loadFile (*player, file);
}

void WaveformViewer::loadDroppedAddress (const juce::URL& address)
{
    if (player != nullptr)
        SampleDrops::loadAddress (*player, address);
}
