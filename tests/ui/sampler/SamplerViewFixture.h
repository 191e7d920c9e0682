#pragma once

#include "WaveformViewerFixture.h"

/** The viewer fixture's prepared player, for the panel and the pads: clips, state and the
    shared transport the launch button blinks on.
*/
class SamplerViewFixture  : public WaveformViewerFixture
{
protected:
    /** Puts the shared transport, which the views read, at a quarter note. */
    void setSharedPosition (double quarterNotes)
    {
        setSong (player->shared->playHead, 120.0, 4, quarterNotes, true);
    }

    /** A looping launch that waits for the next measure: display state 7. */
    void waitForLaunch()
    {
        loadToneClip();
        player->setPlayMode (SamplePlayer::loopMode);
        setHost (120.0, 4, true, 3.0);
        player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
        run (1);
        ASSERT_EQ (player->getDisplayState(), SamplePlayer::waitingState);
    }

    /** Launches the clip and runs until it plays. */
    void startPlaying()
    {
        player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
        run (2);
    }

    /** Whether the drawable shows the style sheet's icon at that position. */
    static bool showsStyleIcon (const juce::DrawablePath& icon, int position)
    {
        const auto* style = StyleSheet::getInstalled().getIcon (position);
        return style != nullptr && icon.getPath().getBounds() == style->getPath().getBounds()
            && icon.getFill().colour == style->getFill().colour && icon.getStrokeFill().colour == style->getStrokeFill().colour;
    }
};
