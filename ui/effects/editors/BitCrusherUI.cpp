/*
 * Builds the bit crusher's panel, lays it out and keeps its noise switch and wave graph in step
 * with the processor. The constructor creates the sliders, both graphs and the switch, registers
 * as a change listener, pulls the current state and only then sets a size. A click on the switch
 * writes the noise-mode parameter, while a change message travels the other way and sets the
 * switch silently, so the two directions do not feed each other. The layout takes many positions
 * from bounds set a few lines earlier, so its statements cannot be reordered freely.
 */
#include "ui/effects/editors/BitCrusherUI.h"

#include "base/style/StyleSheet.h"
#include "effects/bit_crusher/BitCrusherProcessor.h"
#include "ui/effects/drawing/NoiseModeIcons.h"
#include "ui/effects/editors/ParameterSliders.h"

namespace
{
    using P = BitCrusherProcessor::ParameterIndex;

    // The inner filter's parameters, by their place in the crusher's array.
    constexpr int filterFreqIndex = P::firstFilterIndex + 2, filterResIndex = P::firstFilterIndex + 3;
    constexpr int lfoRateIndex = P::firstFilterIndex + 4, lfoAmountIndex = P::firstFilterIndex + 5;
    constexpr int lfoSkewIndex = P::firstFilterIndex + 6, lfoPhaseIndex = P::firstFilterIndex + 7;

    // Strip sliders beside and under the graphs, the mix strip, and the gaps between them.
    constexpr int stripSize = 15, mixWidth = 20, graphGap = 10, rightColumnGap = 25;
    constexpr int buttonWidth = 40, buttonHeight = 25, buttonRightInset = 70, chartGap = 2, graphRowGap = 4;
    constexpr int chartRightInset = 30, chartExtraHeight = 10;

    // Panels smaller than this, or captions narrower, show no caption.
    constexpr int smallestCaption = 50;

    // The three LFO sliders under the wave graph share its width.
    constexpr int lfoRowSliders = 3;

    // Lowering the saturation keeps hue and brightness, so the off icon is a pale orange beside
    // the green of the on icon.
    const juce::Colour offIconColour = juce::Colour (0xffffa500).withSaturation (0.4f);
    const juce::Colour onIconColour (0xff90ee90);

    std::unique_ptr<juce::Drawable> iconOf (const juce::Path& path, juce::Colour colour)
    {
        auto icon = std::make_unique<juce::DrawablePath>();
        icon->setPath (path);
        icon->setFill (colour);
        return icon;
    }
}

BitCrusherUI::BitCrusherUI (BitCrusherProcessor& processorToEdit)
    : processor (processorToEdit),
      goniometer (processorToEdit.scopeFifos[0], processorToEdit.scopeFifos[1])
{
    addParameterSliders (*this, processor, sliders);

    filterChart = std::make_unique<BrickWallChart> (processor.filter);
    addAndMakeVisible (*filterChart);
    filterChart->showFilterTypeSelector();

    auto& lfo = processor.filter.lfoEffect;
    waveGraph = std::make_unique<WaveGeneratorGraph> (&lfo.lfo);
    waveGraph->xParam = lfo.ObjectWithParamArray::getParameter (WaveGenProcessor::freqIndex);
    waveGraph->yParam = lfo.ObjectWithParamArray::getParameter (WaveGenProcessor::ampIndex);
    addAndMakeVisible (*waveGraph);
    waveGraph->refreshWaveform();
    waveGraph->waveformBox.setVisible (true);
    waveGraph->hideBoxWhileDragging = true;

    addAndMakeVisible (goniometer);
    goniometer.setXYParameters (processor.ObjectWithParamArray::getParameter (P::noiseIndex),
                                processor.ObjectWithParamArray::getParameter (P::spreadIndex));

    addNoiseButton();

    // Showing the sliders showed every name: only these seven keep one.
    hideNameLabels (sliders);
    labelSlider (sliders, P::rateReduxIndex, "Rate Redux");
    labelSlider (sliders, filterResIndex, "Res");
    labelSlider (sliders, filterFreqIndex, "Freq");
    labelSlider (sliders, lfoAmountIndex, "%");
    labelSlider (sliders, lfoRateIndex, "Freq");
    labelSlider (sliders, lfoSkewIndex, "Skew");
    labelSlider (sliders, lfoPhaseIndex, "Phase");

    processor.addChangeListener (this);
    refreshFromProcessor();
    // Setting the size runs resized(), which dereferences filterChart and waveGraph and places the
    // sliders, so it has to come after all of them exist.
    setSize (defaultWidth, defaultHeight);
}

BitCrusherUI::~BitCrusherUI()
{
    // Without this the processor, which outlives the panel, would keep a dangling listener and
    // call it on its next change message.
    processor.removeChangeListener (this);
    noiseButton.removeListener (this);
}

void BitCrusherUI::addNoiseButton()
{
    const auto off = iconOf (steadyNoiseIcon(), offIconColour);
    const auto on = iconOf (followingNoiseIcon(), onIconColour);
    // The button keeps its own copies of the drawables, so both icons may die with this method.
    // The fifth argument is the image for the toggled-on state; the null ones fall back to the
    // normal image.
    noiseButton.setImages (off.get(), nullptr, nullptr, nullptr, on.get());

    addAndMakeVisible (noiseButton);
    noiseButton.addListener (this);
    noiseButton.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    noiseButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    // The button flips its own state before it tells its listeners, so buttonClicked() reads the
    // new state and not the old one.
    noiseButton.setClickingTogglesState (true);
}

void BitCrusherUI::refreshFromProcessor()
{
    waveGraph->refreshWaveform();

    const auto* mode = processor.ObjectWithParamArray::getParameter (P::noiseModeIndex);
    // Any non-zero value counts as on, and a missing parameter shows as off. Notifying here would
    // run buttonClicked() and write the value straight back to the parameter.
    noiseButton.setToggleState (mode != nullptr && mode->getUnitValue() != 0.0f, juce::dontSendNotification);
}

void BitCrusherUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshFromProcessor();
}

void BitCrusherUI::buttonClicked (juce::Button* button)
{
    if (button != &noiseButton)
        return;

    if (auto* mode = processor.ObjectWithParamArray::getParameter (P::noiseModeIndex))
        mode->setUnitValue (noiseButton.getToggleState() ? 1.0f : 0.0f);
}

juce::Rectangle<int> BitCrusherUI::captionArea() const
{
    // The caption fills the chart's width less the switch's. The chart ends 30 pixels from the
    // right edge and the switch starts 70 from it, so the caption ends exactly where the switch
    // begins. At the default 450 × 250 the chart is 67 wide, which leaves 27 and shows no caption;
    // at a height of 250 it appears from a width of 473.
    const auto w = filterChart->getWidth() - noiseButton.getWidth();

    if (getWidth() < smallestCaption || getHeight() < smallestCaption || w < smallestCaption)
        return {};

    return { filterChart->getX(), noiseButton.getY(), w, noiseButton.getHeight() };
}

void BitCrusherUI::paint (juce::Graphics& g)
{
    const auto area = captionArea();

    if (area.isEmpty())
        return;

    g.setColour (findColour (StyleSheet::schemePanelId));
    g.fillRect (area);
    g.setColour (findColour (StyleSheet::schemeTextId));
    g.drawText ("Noise Mode", area, juce::Justification::centred, false);
}

void BitCrusherUI::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto t = h / 3;

    // At a height of 250, t is 83: the upper knob starts at y 20 and the lower at 145, each near
    // the middle of its half.
    placeSlider (sliders, P::bitsIndex, { 0, t / 4, t, t });
    placeSlider (sliders, P::rateReduxIndex, { 0, h / 2 + t / 4, t, t });

    // The goniometer is a square whose side follows the height alone, less one strip for the noise
    // slider below it. At 250 high it is 235 wide and runs from x 93 to 328.
    goniometer.setBounds (t + graphGap, 0, h - stripSize, h - stripSize);
    placeSlider (sliders, P::spreadIndex, { goniometer.getX() - stripSize, goniometer.getY(), stripSize, goniometer.getHeight() });
    placeSlider (sliders, P::noiseIndex, { goniometer.getX(), goniometer.getBottom(), goniometer.getWidth(), stripSize });

    const auto f = goniometer.getRight() + rightColumnGap;
    noiseButton.setBounds (w - buttonRightInset, 0, buttonWidth, buttonHeight);

    // The chart hangs from the switch's bottom edge, so the switch must be placed first. At 450 ×
    // 250 it gets x 353, y 27, width 67 and height 135.
    filterChart->setBounds (f, noiseButton.getBottom() + chartGap, w - f - chartRightInset, h / 2 + chartExtraHeight);
    placeSlider (sliders, filterResIndex, { filterChart->getX() - stripSize, filterChart->getY(), stripSize, filterChart->getHeight() });
    placeSlider (sliders, filterFreqIndex, { filterChart->getX(), filterChart->getBottom(), filterChart->getWidth(), stripSize });

    const auto freqBottom = filterChart->getBottom() + stripSize;
    // The height is what remains after the frequency strip, the gap and the LFO row: 250 - 177 -
    // 15 - 4 = 54, so the row below ends exactly at the panel's bottom.
    waveGraph->setBounds (f, freqBottom + graphRowGap, w - f - chartRightInset, h - freqBottom - stripSize - graphRowGap);
    placeSlider (sliders, lfoAmountIndex, { waveGraph->getX() - stripSize, waveGraph->getY(), stripSize, waveGraph->getHeight() });

    const auto third = waveGraph->getWidth() / lfoRowSliders;
    const auto lfoRow = waveGraph->getBottom();
    placeSlider (sliders, lfoRateIndex, { waveGraph->getX(), lfoRow, third, stripSize });
    placeSlider (sliders, lfoSkewIndex, { waveGraph->getX() + third, lfoRow, third, stripSize });
    // Multiplying before dividing spreads the rounding: for a graph 68 wide, third is 22 but this
    // slider starts at 45 and not 44, nearer to the true two thirds.
    placeSlider (sliders, lfoPhaseIndex, { waveGraph->getX() + 2 * waveGraph->getWidth() / lfoRowSliders, lfoRow, third, stripSize });

    placeSlider (sliders, P::mixIndex, { w - mixWidth, 0, mixWidth, h - stripSize });
}
