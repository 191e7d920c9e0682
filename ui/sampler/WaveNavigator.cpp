/*
 * Keeps the visible range as a start and a length in shares of the clip, and draws it as a frame
 * over a column-by-column level outline. Every mouse gesture changes the range through
 * setVisibleRange(), which clamps, stores, repaints and announces it. A drag relies on the two
 * values stored by the press before it.
 */
#include "ui/sampler/WaveNavigator.h"

#include "base/style/StyleSheet.h"
#include "sampler/SamplePlayer.h"

WaveNavigator::WaveNavigator (SamplePlayer& playerToShow)
    : player (&playerToShow)
{
    setName ("WaveNavigator");
}

WaveNavigator::~WaveNavigator() = default;

void WaveNavigator::setVisibleRange (double start, double length)
{
    if (! std::isfinite (start) || ! std::isfinite (length))
        return;

    // The length is clamped first because the start's upper limit depends on it: start 0.9 with
    // length 0.3 becomes start 0.7.
    length = juce::jlimit (minimumLength, 1.0, length);
    start = juce::jlimit (0.0, 1.0 - length, start);

    // Dragging on against either end of the clip therefore sends no further messages.
    if (start == visibleStart && length == visibleLength)
        return;

    visibleStart = start;
    visibleLength = length;
    repaint();
    sendChangeMessage();
}

double WaveNavigator::shareAt (float x) const noexcept
{
    return getWidth() > 0 ? (double) x / (double) getWidth() : 0.0;
}

//==============================================================================
void WaveNavigator::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = (float) getHeight();

    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId).withAlpha (0.8f));

    // The whole clip's outline, one level per column.
    auto* shown = player.get();
    const auto length = shown != nullptr ? shown->clipLength() : 0;

    if (length > 0 && w > 0)
    {
        // A clip with fewer samples than the strip has columns still reads one sample per column.
        const auto perColumn = juce::jmax (1, length / w);
        g.setColour (findColour (StyleSheet::schemePanelId).withAlpha (0.8f));

        for (int x = 0; x < w; ++x)
        {
            // The product is formed in 64 bits, since length times x can exceed an int for a long
            // clip.
            const auto level = juce::jlimit (0.0f, 1.0f, shown->getLevel ((int) ((juce::int64) length * x / w), perColumn));

            // A NaN level passes through jlimit unchanged, so it has to be filtered out here.
            if (std::isfinite (level) && level > 0.0f)
                g.fillRect ((float) x, h * 0.5f * (1.0f - level), 1.0f, h * level);
        }
    }

    const juce::Rectangle<float> frame ((float) (visibleStart * w), 0.0f, (float) (visibleLength * w), h);
    const auto text = findColour (StyleSheet::schemeTextId);
    g.setColour (text.withAlpha (0.15f));
    g.fillRect (frame);
    g.setColour (text.withAlpha (0.6f));
    g.drawRect (frame, 1.0f);
}

void WaveNavigator::mouseDown (const juce::MouseEvent& e)
{
    const auto share = shareAt (e.position.x);

    // A press beside the frame centres it there; on the frame it only takes hold of it.
    if (share < visibleStart || share > visibleStart + visibleLength)
        setVisibleRange (share - visibleLength / 2.0, visibleLength);

    // Stored after any centring, so a drag continues from the clamped start.
    startAtPress = visibleStart;
    shareAtPress = share;
}

void WaveNavigator::mouseDrag (const juce::MouseEvent& e)
{
    setVisibleRange (startAtPress + shareAt (e.position.x) - shareAtPress, visibleLength);
}

void WaveNavigator::mouseDoubleClick (const juce::MouseEvent&)
{
    setVisibleRange (0.0, 1.0);
}

void WaveNavigator::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The share under the pointer stays where it is.
    const auto pivot = shareAt (e.position.x);
    const auto oldLength = visibleLength;
    const auto newLength = juce::jlimit (minimumLength, 1.0, oldLength * (1.0 - wheelZoomStep * (double) wheel.deltaY));
    // The pointer's relative place in the frame is kept: with range 0.2 to 0.6, pivot 0.3 and
    // deltaY 0.5, within is 0.25, the new length 0.36 and the new start 0.21.
    const auto within = oldLength > 0.0 ? (pivot - visibleStart) / oldLength : 0.0;
    setVisibleRange (pivot - within * newLength, newLength);
}
