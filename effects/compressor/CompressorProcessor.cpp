/*
 * Sets up the compressor's parameters and inner filter, and hands their values to the audio path.
 * The constructor fills the histories and adds the parameters in index order. After that, a
 * parameter change refreshes atomic copies of the settings, updates the latency and, where the
 * gain curve is affected, raises a flag that `rebuildTransferCurve` takes down when it redraws the
 * graph. The graph and the detector use the same `GainCurve`, built from those copies. The
 * compressor mode and the mid/side settings live outside the parameter list and are saved
 * separately.
 */
#include "effects/compressor/CompressorProcessor.h"

#include "effects/base/InternalEffectFactory.h"

namespace
{
    /** The transfer graph: 100 points from -60 dB up to just below 0 dB. */
    constexpr int curvePoints = 100;
    constexpr float curveFloorDb = -60.0f;
    // 60 dB divided into the 99 steps between 100 points.
    constexpr float curveStepDb = 0.6060606f;

    /** Half of each history starts filled, so the panel's traces begin at rest. */
    constexpr int initialHistory = 500;
    constexpr float silentHistoryDb = -100.0f;

    /** The threshold is the last value set, so that it is in place whatever came before it. */
    constexpr float initialThreshold = -15.0f;

    // With this skew the value grows with the tenth power of the control: the middle of the attack
    // control is about 0.4 ms and that of the release about 5 ms.
    constexpr float timeSkew = 0.1f;
    constexpr float defaultTempo = 120.0f;

    const juce::Colour purple { 0xff800080 };
    const juce::Colour green { 0xff008000 };
    const juce::Colour whiteSmoke { 0xfff5f5f5 };
    const juce::Colour yellow { 0xffffff00 };

    /** A whole-number setting of a state tree: numbers and booleans as they stand, text (as a
        tree read back from XML holds) by its leading number; missing or of another type, 0.
    */
    int readSetting (const juce::ValueTree& tree, const juce::Identifier& name)
    {
        // The property may come from a live tree or from one read back as text, so "2" and 2 must
        // both give 2.
        const auto& value = tree.getProperty (name);

        if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
            return (int) value;

        return value.isString() ? value.toString().getIntValue() : 0;
    }

    /** A plug drawn for the side-chain toggle, in the given colour. */
    std::unique_ptr<juce::DrawablePath> makePlugIcon (juce::Colour colour)
    {
        juce::Path plug;
        // The body, two pins meeting its top edge at y = 6, and the cord leaving its lower edge at
        // y = 14, all centred on x = 8.
        plug.addRoundedRectangle (2.0f, 6.0f, 12.0f, 8.0f, 2.0f);
        plug.addRectangle (5.0f, 1.0f, 2.0f, 5.0f);
        plug.addRectangle (9.0f, 1.0f, 2.0f, 5.0f);
        plug.addRectangle (7.0f, 14.0f, 2.0f, 5.0f);

        auto icon = std::make_unique<juce::DrawablePath>();
        icon->setPath (plug);
        icon->setFill (colour);
        icon->setStrokeFill (colour);
        return icon;
    }
}

CompressorProcessor::CompressorProcessor()
    : InternalEffect ("Compressor", effectTypeNumber, compressorBuses())
{
    for (auto& detector : detectors)
        detector.window.reserve ((size_t) maximumWindow);

    for (auto* histories : { &inputHistoryFifo, &outputHistoryFifo, &gainHistoryFifo })
    {
        // A gain of 0 dB means no change, while the level histories rest at silence.
        const auto start = histories == &gainHistoryFifo ? 0.0f : silentHistoryDb;
        const std::vector<float> initial ((size_t) initialHistory, start);

        for (auto& fifo : *histories)
        {
            fifo.setSize (historyCapacity);
            fifo.write (initial.data(), initialHistory);
        }
    }

    addParameters();
    getEffectParameter (thresholdIndex).setUnitValue (initialThreshold);
    // Set directly, because `parameterValueChanged` returns before raising the flag while there is
    // no sample rate.
    curveNeedsRebuild = true;
    registerEffectParameters (*this);
}

CompressorProcessor::~CompressorProcessor() = default;

juce::AudioProcessor::BusesProperties CompressorProcessor::compressorBuses()
{
    // The side-chain bus comes after the main input, so with a stereo main pair it arrives as
    // channels 2 and 3, where `readBlockSettings` looks for it.
    return effectBuses().withInput ("Sidechain", juce::AudioChannelSet::stereo(), true);
}

//==============================================================================
void CompressorProcessor::addParameters()
{
    // The order of these calls, including those inside the helpers and the filter loop, has to
    // match `ParameterIndex`: `valueOf` and `proportionOf` look parameters up by position.
    addLevel ("PreGain", "Pre", 0.0f, 20.0f, 0.0f, "dB");

    addLevel ("Threshold", {}, -48.0f, 0.0f, initialThreshold, "dB");

    addLevel ("Ratio", {}, 0.0f, 1.0f, 0.5f, {});
    addLevel ("Attack", {}, 0.01f, 400.0f, 1.0f, "ms", timeSkew);

    addLevel ("Release", {}, 0.1f, 5000.0f, 10.0f, "ms", timeSkew);

    addLevel ("Knee", {}, 0.0f, 1.0f, 0.5f, {});
    addLevel ("Lookahead", {}, 0.0f, 10.0f, 0.0f, "ms");
    // The upper end is the length the constructor reserves and the detector limits itself to.
    addLevel ("Window", {}, 1.0f, (float) maximumWindow, 256.0f, "Samp");
    addLevel ("PostGain", "Post", 0.0f, 24.0f, 0.0f, "dB");
    addToggle ("AutoMakeup", "Auto", juce::Colours::white);

    auto* sidechain = addToggle ("Sidechain", {}, juce::Colours::white);
    sidechain->getValueObject()->setIcon (makePlugIcon (juce::Colours::white));
    sidechain->getValueObject()->setSecondIcon (makePlugIcon (purple));

    auto* midSide = addLevel ("Mid Side Mode", {}, 0.0f, 4.0f, 0.0f, {});
    midSide->getValueObject()->setWholeNumbers (true);
    midSide->setDefaultValue (0.0f, true);

    addLevel ("Stereo Link", {}, 0.0f, 100.0f, 0.0f, "%")->setDefaultValue (0.0f, true);
    addToggle ("AutoRelease", "Auto", purple);
    addToggle ("Feedback Mode", "Feedback", green);
    addToggle ("Use Peak", "Peak", whiteSmoke);
    addShaper ("Soft Clip", yellow);
    addShaper ("Saturation", juce::Colours::white);
    addShaper ("TanH Saturation", juce::Colours::white);

    // The detector filter is part of the compressor, and acts as a fixed filter: its oscillator
    // moves nothing.
    filterStage.innerProcessorMark = false;
    filterStage.getEffectParameter (AutoFilterProcessor::lfoAmountIndex).setUnitValue (0.0f);

    // These three parameters act on the inner filter itself, so its settings need no copying;
    // `processPiece` reads the first to decide whether the filter runs.
    for (const auto index : { AutoFilterProcessor::enabledIndex, AutoFilterProcessor::freqIndex, AutoFilterProcessor::resIndex })
        addParameter (std::make_unique<MidiParam> (juce::String(), filterStage.getEffectParameter (index)));

    // The container's "Mix" stands at 100 % from its own construction.
    addParameter (std::make_unique<MidiParam> ("Mix", mixParam));
}

// Adds a continuous parameter (interval 0) over the given range. The list owns it; the returned
// pointer is for further setting up.
MidiParam* CompressorProcessor::addLevel (const juce::String& name, const juce::String& shortName, float start, float end,
                                          float value, const juce::String& units, float skew)
{
    auto* parameter = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (start, end, 0.0f, skew)));

    if (units.isNotEmpty())
        parameter->setUnits (units);

    if (shortName.isNotEmpty())
        parameter->setName (shortName);

    parameter->setUnitValue (value);
    return parameter;
}

MidiParam* CompressorProcessor::addToggle (const juce::String& name, const juce::String& shortName, juce::Colour colour)
{
    // A toggle is a level from 0 to 1, and the code that reads it takes any value other than 0 as
    // on.
    auto* toggle = addLevel (name, shortName, 0.0f, 1.0f, 0.0f, {});
    toggle->setMidiMode (1);
    toggle->setDefaultValue (0.0f, true);
    toggle->getValueObject()->setColour (colour);
    return toggle;
}

MidiParam* CompressorProcessor::addShaper (const juce::String& name, juce::Colour colour)
{
    // The amount and the switch are separate: `applyShapers` runs a shaper when one of its
    // switches is on and the amount is above 0.
    auto* shaper = addLevel (name, {}, 0.0f, 100.0f, 0.0f, "%");
    shaper->setDefaultValue (0.0f, true);
    shaper->getValueObject()->setColour (colour);
    shaper->getValueObject()->setSwitch (false);
    return shaper;
}

//==============================================================================
bool CompressorProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only the main buses are counted here, the side-chain bus is not. The upper limit of 4
    // matches the channels of the shapers' scratch buffer.
    const auto inputs = layouts.getMainInputChannels();
    const auto outputs = layouts.getMainOutputChannels();
    return inputs >= 2 && inputs <= 4 && outputs >= 2 && outputs <= 4;
}

void CompressorProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    // The filter is not in the host's graph, so it has to be given the play head from here.
    filterStage.setPlayHead (newPlayHead);
}

void CompressorProcessor::saveExtraState (juce::ValueTree tree)
{
    // These names are the saved format: `restoreExtraState` looks for the same four, and one
    // renamed here would read as 0 from older states.
    tree.setProperty ("compressorMode", compressorMode.load(), nullptr);
    tree.setProperty ("midCompBy", midRouting.load(), nullptr);
    tree.setProperty ("sideCompBy", sideRouting.load(), nullptr);
    tree.setProperty ("useMidSideMode", midSideMode.load(), nullptr);
}

void CompressorProcessor::restoreExtraState (juce::ValueTree tree)
{
    compressorMode = readSetting (tree, "compressorMode");
    midRouting = readSetting (tree, "midCompBy");
    sideRouting = readSetting (tree, "sideCompBy");
    midSideMode = readSetting (tree, "useMidSideMode") != 0;
    // The mode is part of the gain curve, so the graph must be redrawn after a restore.
    curveNeedsRebuild = true;
}

void CompressorProcessor::setCompressorMode (int mode) noexcept
{
    compressorMode = mode;
    curveNeedsRebuild = true;
}

//==============================================================================
void CompressorProcessor::parameterValueChanged (int parameterIndex, float)
{
    // Times and latency need a sample rate. `prepareInternal` copies the settings itself, so
    // changes made before then are not lost.
    if (shared->deviceSetup.sampleRate <= 0.0)
        return;

    switch (parameterIndex)
    {
        case thresholdIndex:
        case ratioIndex:
            curveNeedsRebuild = true;
            break;

        case kneeIndex:
            curveNeedsRebuild = true;
            refreshKnee();
            break;

        case feedbackModeIndex:
            feedbackMode = valueOf (feedbackModeIndex) != 0.0f;
            break;

        // The other parameters need no case of their own: the copy below picks up attack, release,
        // lookahead and window, and the audio path reads the rest directly.
        default:
            break;
    }

    copyCachedSettings();
    updateLatency();
    announceChange();
}

// Refreshes the copies that the audio path loads. The knee is left out and has `refreshKnee`, so
// whoever needs all of them calls both, as `prepareInternal` does.
void CompressorProcessor::copyCachedSettings()
{
    thresholdDb = valueOf (thresholdIndex);
    ratio = valueOf (ratioIndex);
    attackMs = cachedTime (attackIndex);
    releaseMs = cachedTime (releaseIndex);
    lookaheadMs = valueOf (lookaheadIndex);
    windowLength = valueOf (windowIndex);
}

void CompressorProcessor::refreshKnee() noexcept
{
    knee = proportionOf (kneeIndex);
}

float CompressorProcessor::cachedTime (ParameterIndex index) const
{
    auto& parameter = getEffectParameter (index);
    const auto value = parameter.getUnitValue();

    if (parameter.getUnits() != "meas")
        return value;

    const auto position = shared->playHead.getPosition();
    auto bpm = position.hasValue() ? (float) position->getBpm().orFallback (defaultTempo) : defaultTempo;
    // A tempo of 0 or below would divide by zero or give a negative time, so the default takes its
    // place.
    bpm = bpm > 0.0f ? bpm : defaultTempo;
    const auto beatsPerMeasure = (float) shared->playHead.getNumerator();
    // A quarter of a measure in four at 120 bpm is 0.25 × 4 × 60 / 120 × 1000 = 500 ms.
    return value * beatsPerMeasure * 60.0f / bpm * 1000.0f;
}

void CompressorProcessor::updateLatency()
{
    // The delay the lookahead ring applies, so that the reported latency is the one heard.
    const auto latency = getLookaheadSamples();

    // An unchanged latency is not set again, since this runs on every parameter change.
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

float CompressorProcessor::valueOf (ParameterIndex index) const noexcept
{
    return getEffectParameter (index).getUnitValue();
}

float CompressorProcessor::proportionOf (ParameterIndex index) const noexcept
{
    // The position within the range from 0 to 1, not the value in units: a stereo link of 50 %
    // gives 0.5 here and 50 from `valueOf`.
    return getEffectParameter (index).getProportion();
}

//==============================================================================
GainCurve CompressorProcessor::currentCurve() const noexcept
{
    // Four separate loads: during a change the curve may combine old and new values until it is
    // next built.
    return { compressorMode.load(), thresholdDb.load(), ratio.load(), knee.load() };
}

float CompressorProcessor::computeGainReduction (float level) const noexcept
{
    // Takes a linear level and returns dB, which is why the graph converts its input first.
    return currentCurve().reduction (level);
}

void CompressorProcessor::rebuildTransferCurve()
{
    // The flag is taken down before the work starts, so a change that arrives while the graph is
    // being drawn raises it again and leads to another rebuild.
    if (! curveNeedsRebuild.exchange (false))
        return;

    refreshKnee();
    curvePath.clear();

    // Two empty sub-paths put the graph's corners into the path's bounds.
    curvePath.startNewSubPath (0.0f, 0.0f);
    curvePath.startNewSubPath ((float) curvePoints, curveFloorDb);

    for (int k = 0; k < curvePoints; ++k)
    {
        const auto input = (float) k * curveStepDb + curveFloorDb;
        // The input in dB minus its reduction is the output; a reduction of 6 dB at -12 dB draws
        // -18 dB. The limits keep the line within the graph.
        const auto output = juce::jlimit (curveFloorDb, 0.0f, input - computeGainReduction (juce::Decibels::decibelsToGain (input, -100.0f)));

        if (k == 0)
            curvePath.startNewSubPath ((float) k, output);
        else if (output == 0.0f)
            break;
        else
            curvePath.lineTo ((float) k, output);
    }

    // Screen y grows downwards, so the sign is turned: -60 dB becomes 60 and lies at the bottom.
    curvePath.applyTransform (juce::AffineTransform::verticalFlip (0.0f));
}
