#include "effects/lfo/WaveGenProcessor.h"

#include "params/model/MeasureLength.h"


#include <cmath>

namespace
{
    using LfoPhase::twoPi;

    /** Samples of render buffer a new generator holds, so that owners may render before preparing. */
    constexpr int initialRenderSamples = 1024;

    /** A missing tempo counts as this many beats per minute, a missing signature as this many beats. */
    constexpr double fallbackTempo = 120.0;
    constexpr double fallbackBeatsPerBar = 4.0;

    /** Rates are kept within these bounds (Hz). */
    constexpr double slowestRate = 0.001;
    constexpr double fastestRate = 20000.0;

    /** A bar counts between this many quarter notes when aligning to it. */
    constexpr int shortestBar = 2;
    constexpr int longestBar = 20;

    /** "Amp" in dB at or below this is silence. */
    constexpr float silentDecibels = -100.0f;

    /** The tuning reference of the semitone rate: MIDI note 69 is 440 Hz. */
    constexpr double referenceNote = 69.0;
    constexpr double referenceFrequency = 440.0;

    /** A semitone range ending at or below this is relative to middle C (note 60). */
    constexpr float largestRelativeEnd = 24.0f;
    constexpr double relativeRoot = 60.0;

    /** Every semitone of the scale: the MIDI-note mode snaps to whole semitones. */
    constexpr int allSemitonesMask = 4095;

    /** The measure range of "Freq", with half a measure at the middle of the control. */
    constexpr float shortestMeasures = 1.0f / 64.0f;
    constexpr float longestMeasures = 2.0f;
    constexpr float centreMeasures = 0.5f;

    const juce::Identifier stateChild ("WaveGenProcessor");

    struct ParameterSpec
    {
        const char* name;
        const char* units;
        float start, end, initial, defaultProportion, skew;
        bool wholeNumbers;
    };

    // In parameter-array order.
    const ParameterSpec parameterSpecs[] {
        { "Freq",         "Hz",     0.1f,    10.0f,  1.0f,   0.5f, 0.5f, false },
        { "Amp",          "%",      0.0f,    100.0f, 100.0f, 1.0f, 1.0f, false },
        { "Warp",         "%",      -100.0f, 100.0f, 0.0f,   0.5f, 1.0f, false },
        { "Phase",        "\xc2\xb0", -180.0f, 180.0f, 0.0f, 0.5f, 1.0f, true },
        { "Tone",         "",       0.0f,    24.0f,  0.0f,   0.0f, 1.0f, true },
        { "Tone Depth",   "",       4.0f,    128.0f, 4.0f,   0.5f, 0.5f, true },
        { "Pitch Offset", "semis",  -24.0f,  24.0f,  0.0f,   0.5f, 1.0f, true },
    };

    double finiteTempoOr120 (const juce::AudioPlayHead::PositionInfo& position) noexcept
    {
        const auto bpm = position.getBpm().orFallback (fallbackTempo);
        return std::isfinite (bpm) && bpm > 0.0 ? bpm : fallbackTempo;
    }

    int quarterNotesPerBar (const juce::AudioPlayHead::PositionInfo& position) noexcept
    {
        const auto signature = position.getTimeSignature();
        return juce::jlimit (shortestBar, longestBar, signature.hasValue() ? signature->numerator : 0);
    }
}

//==============================================================================
WaveGenProcessor::WaveGenProcessor()
    : InternalEffect ("LFO", typeId)
{
    enabledParam.setUnitValue (1.0f);

    renderBuffer.setSize (2, initialRenderSamples);
    renderBuffer.clear();

    lfo.stepMode = LfoStepMode::BandLimited;
    MinBlepBuffer::buildTables();

    addParameters();
    lfo.setShape ((int) LfoShape::Sine);

    for (auto* parameter : parameters)
    {
        if (auto* object = parameter->getValueObject())
        {
            object->addListener (this);
            listenedValueObjects.add (object);
        }
    }
}

WaveGenProcessor::~WaveGenProcessor()
{
    for (auto& object : listenedValueObjects)
        object->removeListener (this);
}

juce::AudioProcessorEditor* WaveGenProcessor::createEditor()
{
    std::unique_ptr<juce::Component> panel (createPanel());

    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (panel.get()))
    {
        panel.release();
        return editor;
    }

    return InternalEffect::createEditor();
}

void WaveGenProcessor::addParameters()
{
    for (const auto& spec : parameterSpecs)
    {
        auto* parameter = addParameter (std::make_unique<MidiParam> (spec.name, juce::NormalisableRange<float> (0.0f, 1.0f)));
        parameter->setRange (spec.start, spec.end);
        parameter->setUnits (spec.units);
        parameter->getValueObject()->setSkew (spec.skew);
        parameter->getValueObject()->setWholeNumbers (spec.wholeNumbers);
        parameter->setDefaultValue (spec.defaultProportion, true);
        parameter->setUnitValue (spec.initial);
    }

    // In measures the control is skewed so that half a measure sits at its middle.
    const auto measureSkew = std::log (0.5f) / std::log ((centreMeasures - shortestMeasures) / (longestMeasures - shortestMeasures));
    getEffectParameter (freqIndex).setModeRange (ValueModeKind::Beat,
                                            juce::NormalisableRange<float> (shortestMeasures, longestMeasures, 0.0f, measureSkew));

    // Stored as "Warp", shown as "Skew".
    getEffectParameter (warpIndex).setName ("Skew");
}

//==============================================================================
void WaveGenProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    const auto size = juce::jmax (0, maximumBlockSize);

    if (renderBuffer.getNumSamples() != size || renderBuffer.getNumChannels() != 2)
        renderBuffer.setSize (2, size);

    lfo.prepare ((float) sampleRate, size);
}

void WaveGenProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numSamples = buffer.getNumSamples();
    renderLfoBlock (numSamples);

    if (numSamples <= 0)
        return;

    // The input is replaced; only the generator's own two channels are written.
    for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels()); ++channel)
        buffer.copyFrom (channel, 0, renderBuffer, channel, 0, numSamples);
}

//==============================================================================
void WaveGenProcessor::restoreExtraState (juce::ValueTree tree)
{
    lfo.readState (tree.getOrCreateChildWithName (stateChild, nullptr));
    sendChangeMessage();
}

void WaveGenProcessor::saveExtraState (juce::ValueTree tree)
{
    auto child = tree.getOrCreateChildWithName (stateChild, nullptr);
    lfo.writeState (child);
}

//==============================================================================
void WaveGenProcessor::valueObjectChanged (ParameterValueObject& changed)
{
    for (int index = 0; index < parameters.size(); ++index)
    {
        if (auto* parameter = parameters.getUnchecked (index); parameter->getValueObject() == &changed)
        {
            parameterValueChanged (index, parameter->getValue());
            return;
        }
    }
}

void WaveGenProcessor::parameterValueChanged (int index, float)
{
    auto* parameter = ObjectWithParamArray::getParameter (index);

    if (getPlayHead() == nullptr || parameter == nullptr)
        return;

    const auto v = parameter->getUnitValue();

    switch (index)
    {
        case freqIndex:
            updateRate();
            break;

        case warpIndex:
            lfo.skew = v / 100.0f;
            break;

        case phaseIndex:
            lfo.setPhaseOffsetTarget (v / 180.0f * LfoPhase::pi);
            break;

        case toneIndex:
            lfo.hardSync = true;
            lfo.setTone (v);
            updateRate();
            break;

        case toneDepthIndex:
            lfo.blepOvertoneDepth = v;
            break;

        case pitchOffsetIndex:
        {
            // The tone keeps its distance above the master; the increments follow with the
            // next rate update.
            const auto tone = lfo.getTone();
            lfo.masterPitchOffset = std::exp2 (v / 12.0f);
            lfo.toneRatio = std::exp2 ((tone + v) / 12.0f);
            break;
        }

        case ampIndex:   // read every block
        default:
            break;
    }

    announceChange();
}

//==============================================================================
double WaveGenProcessor::getBarFraction (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    if (const auto bpm = position.getBpm(); bpm.hasValue() && *bpm == 0.0)
        return 0.0;

    const auto beats = (double) quarterNotesPerBar (position);
    const auto q = std::fmod (position.getPpqPosition().orFallback (0.0), beats) / beats;

    // Negative and non-finite positions count as the bar's start, as does the bar's end.
    return q > 0.0 && q < 1.0 ? q : 0.0;
}

double WaveGenProcessor::rateInHz (const juce::AudioPlayHead::PositionInfo& position)
{
    auto* freq = &getEffectParameter (freqIndex);
    auto* object = freq->getValueObject();
    const auto v = (double) freq->getUnitValue();
    const auto units = freq->getUnits();

    const auto tempo = position.getBpm().orFallback (fallbackTempo);
    const auto signature = position.getTimeSignature();
    const auto beats = signature.hasValue() ? (double) signature->numerator : fallbackBeatsPerBar;

    if (units == "meas")
        return MeasureLength::measuresToHz (v, tempo, beats);

    if (units == "Hz" || units == "sec")
        return v;

    if (units == "ms")
        return v / 1000.0;

    if (units == "semis")
    {
        const auto relative = object != nullptr && object->getCurrentRange().start <= 0.0f
                                                && object->getCurrentRange().end <= largestRelativeEnd;
        const auto note = std::trunc (relative ? v + relativeRoot : v);
        return referenceFrequency * std::pow (2.0, (note - referenceNote) / 12.0);
    }

    // A unit the generator cannot count in: fall back to half a measure.
    freq->setUnits ("meas");
    freq->setNormalisedValue (0.5f, true, 0.0);
    return MeasureLength::measuresToHz (centreMeasures, tempo, beats);
}

void WaveGenProcessor::updateRate()
{
    updateRate (shared->getCurrentPosition());
}

void WaveGenProcessor::updateRate (const juce::AudioPlayHead::PositionInfo& position)
{
    const auto sampleRate = shared->getCurrentSampleRate();

    if (! (sampleRate > 0.0) || getPlayHead() == nullptr)
        return;

    const auto hz = rateInHz (position);

    if (std::isnan (hz))
        return;

    lfo.setBaseIncrement ((1.0f / (float) sampleRate) * (float) juce::jlimit (slowestRate, fastestRate, hz) * twoPi);
}

//==============================================================================
float WaveGenProcessor::getAmpGain() const
{
    auto* amp = &getEffectParameter (ampIndex);
    float gain;

    if (amp->getUnits() == "dB")
    {
        const auto decibels = amp->getUnitValue();
        gain = decibels > silentDecibels ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
    }
    else
    {
        gain = amp->getProportion();
    }

    return juce::jlimit (0.0f, 1.0f, gain);
}

void WaveGenProcessor::renderLfoBlock (int numSamples)
{
    if (numSamples <= 0)
        return;

    const auto position = shared->getCurrentPosition();
    updateRate (position);
    lastTempo = position.getBpm().orFallback (fallbackTempo);

    if (const auto playing = position.getIsPlaying(); playing != wasPlaying)
    {
        if (playing)
            syncToSongPosition (position);

        wasPlaying = playing;
    }

    // The content is cleared at once, so none is kept: the storage is reused for any size up
    // to the largest seen so far.
    renderBuffer.setSize (2, numSamples, false, false, true);
    renderBuffer.clear();
    lfo.renderBlock (renderBuffer, numSamples);

    const auto gain = getAmpGain();
    renderBuffer.applyGainRamp (0, numSamples, lastAmp, gain);
    lastAmp = gain;
}

float WaveGenProcessor::advanceAndGetValue (int numSamples)
{
    const auto tempo = shared->getCurrentPosition().getBpm().orFallback (fallbackTempo);

    if (tempo != lastTempo)
    {
        updateRate();
        lastTempo = tempo;
    }

    lfo.advance (numSamples);
    return lfo.getCurrentValue();
}

void WaveGenProcessor::syncToSongPosition (const juce::AudioPlayHead::PositionInfo& position)
{
    if (! position.getIsPlaying() || getEffectParameter (freqIndex).getUnits() != "meas")
        return;

    const auto q = (float) getBarFraction (position);
    const auto barSeconds = (float) (quarterNotesPerBar (position) * 60) / (float) finiteTempoOr120 (position);
    const auto sampleRate = (float) shared->getCurrentSampleRate();

    // The phase the tone oscillator would have reached had it started with the bar.
    const auto target = std::fmod (sampleRate * barSeconds * q * lfo.toneIncrement.get() + lfo.getPhaseOffsetTarget(), twoPi);

    auto distance = std::fmod (target - std::fmod (lfo.phase, twoPi), twoPi);

    if (distance < 0.0f)
        distance += twoPi;

    const float masterStep = lfo.masterIncrement;

    if (! (masterStep > 0.0f))
        return;

    const auto jump = juce::jmin (distance / masterStep, (float) maximumSyncJump);

    if (std::isfinite (jump))
        lfo.advance ((int) jump);
}

//==============================================================================
void WaveGenProcessor::setupAsAudioOscillator()
{
    lfo.stepMode = LfoStepMode::BandLimited;
    MinBlepBuffer::buildTables();

    // "Freq" becomes a MIDI note, snapped to whole semitones.
    auto* freq = &getEffectParameter (freqIndex);
    freq->setModeRange (ValueModeKind::Pitch, juce::NormalisableRange<float> (0.0f, 127.0f));
    freq->setPitchQuantisation (allSemitonesMask);
    freq->getValueObject()->setSkew (1.0);

    auto* amp = &getEffectParameter (ampIndex);
    amp->setUnits ("dB");
    amp->setRange (-80.0f, 0.0f);
    amp->setUnitValue (0.0f);
    amp->getValueObject()->setSkew (1.0);
}
