#pragma once

#include "base/shell/ProgramConstants.h"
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

/** The panel's picture with one of its children left out, to tell what that child draws. */
inline juce::Image panelShotWithout (juce::Component& panel, juce::Component& child, const StyleSheet& sheet)
{
    child.setVisible (false);
    const auto shot = panelShot (panel, sheet);
    child.setVisible (true);
    return shot;
}

/** The column, within a range of the view's columns, where the spectrum view reaches highest:
    the first row from the top where the panel's picture differs clearly from the picture of the
    same panel on an effect that never played. -1 where it draws nothing there.
*/
inline int highestSpectrumColumn (const juce::Image& shot, const juce::Image& silent,
                                  juce::Rectangle<int> view, juce::Range<float> fractionsAcross)
{
    // Older spectra fade into a faint trail, which is left out.
    constexpr int faintTrail = 24;
    int highestColumn = -1, highestRow = view.getBottom();

    for (int x = view.getX() + juce::roundToInt ((float) view.getWidth() * fractionsAcross.getStart());
         x < view.getX() + juce::roundToInt ((float) view.getWidth() * fractionsAcross.getEnd()); ++x)
    {
        const auto row = firstRowThatDiffers (shot, silent, x, { view.getY(), view.getBottom() }, faintTrail);

        if (row >= 0 && row < highestRow)
        {
            highestRow = row;
            highestColumn = x;
        }
    }

    return highestColumn;
}

/** The view shows the played two-tone mixture (220 Hz and 3.1 kHz, `playTones`): against the
    same panel on an effect that never played, its spectrum peaks at each tone's place on the
    view's mel scale, the low one in the view's left third, the high one in its middle.
*/
inline void expectSpectrumOfTheTones (const juce::Image& shot, const juce::Image& silent, juce::Rectangle<int> view)
{
    // The view draws one point per mel band, and a trail view lets older spectra drift a little.
    constexpr int bandSpacing = 16;

    for (const auto& [frequency, across] : { std::pair (220.0f, juce::Range<float> (0.0f, 0.3f)),
                                             std::pair (3100.0f, juce::Range<float> (0.35f, 0.7f)) })
    {
        const auto place = view.getX() + juce::roundToInt ((float) view.getWidth() * spectrumRangeMel.convertTo0to1 (frequency));
        const auto peak = highestSpectrumColumn (shot, silent, view, across);
        ASSERT_GE (peak, 0) << frequency << " Hz";
        EXPECT_NEAR (peak, place, bandSpacing) << frequency << " Hz";
    }
}
