#pragma once

#include "support/GuiTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

/*  What the tests of the filter and equaliser panels share: a panel drawn with its children as
    the rack shows it, and a few blocks of a two-tone signal through an effect so that its
    spectrum has something to show.
*/

/** The panel and its children on the scheme's background. */
inline juce::Image panelShot (juce::Component& panel, const StyleSheet& sheet)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, panel.getWidth()), juce::jmax (1, panel.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (sheet.findColour (StyleSheet::schemeBackgroundId));
    panel.paintEntireComponent (g, true);
    return image;
}

/** Runs seconds of a 220 Hz and 3.1 kHz mixture through the effect at its prepared rate. */
inline void playTones (juce::AudioProcessor& effect, double sampleRate, int blockSize, double seconds)
{
    for (int start = 0; start < (int) (seconds * sampleRate); start += blockSize)
    {
        juce::AudioBuffer<float> block (2, blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto t = (double) (start + i) / sampleRate;
            const auto v = (float) (0.4 * std::sin (6.283185307 * 220.0 * t) + 0.2 * std::sin (6.283185307 * 3100.0 * t));
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }

        juce::MidiBuffer midi;
        effect.processBlock (block, midi);
    }
}

/** Lets the views' timers and the queued messages run. */
inline void dispatchMessages (int milliseconds = 60)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Shows the panel while the effect plays the tones, so that its spectrum is live when the
    picture is taken.
*/
inline void showWhilePlaying (juce::Component& panel, juce::AudioProcessor& effect, double sampleRate, int blockSize)
{
    for (int i = 0; i < 8; ++i)
    {
        playTones (effect, sampleRate, blockSize, 0.05);
        runWhileShown (panel, 50);
    }

    playTones (effect, sampleRate, blockSize, 0.05);
}
