/*
 * Mixes the dry signal with the echoes of filtered, panned taps, each with its own delay line. A
 * block runs in a fixed order: time changes are applied, stale echoes cleared, the input written
 * to the lines, the dry level applied, the taps run and the result checked for runaway level. Tap
 * times are handed over in samples, so they are worked out again when Time, Offset, the tempo or
 * the sample rate changes, or a state is restored. The filters live inside the taps; some of their
 * parameters appear in the delay's own array, and their states are saved as child trees.
 */
#include "effects/delay/DelayProcessor.h"

#include "effects/base/InnerProcessorState.h"
#include "effects/base/InternalEffectFactory.h"
#include "effects/envelopes/ADSR_Generator.h"

#include <cmath>

namespace
{
    /** Each tap's line holds this much (seconds): the longest echo the taps can give. */
    constexpr double lineSeconds = 10.0;

    /** Levels at or below this read as silence. */
    constexpr float silentDb = -100.0f;

    /** "Wet" and "Dry": −80 .. 0 dB, skewed so that most of the travel lies near 0 dB. */
    constexpr float lowestLevelDb = -80.0f;
    constexpr float highestLevelDb = 0.0f;
    constexpr double levelSkew = 3.0;
    constexpr float wetDefaultProportion = 0.7f;
    constexpr float dryDefaultProportion = 1.0f;

    /** A tap's "Gain": −80 .. 0 dB, centred on −12 dB, starting at −10 dB. */
    constexpr float initialTapGainDb = -10.0f;
    constexpr float tapGainCentreDb = -12.0f;
    constexpr float tapGainDefaultProportion = 0.925f;

    /** "Feedback" in %, starting barely above none. */
    constexpr float largestFeedback = 100.0f;
    constexpr float initialFeedback = 0.5f;

    /** "Time": 1/64 .. 1 measure, skewed towards the short times. */
    constexpr double timeSkew = 0.4;
    constexpr float shortestTime = 1.0f / 64.0f;
    constexpr float longestTime = 1.0f;
    constexpr float timeProportion = 0.25f;
    constexpr float tapTimes[DelayProcessor::numTaps] = { 0.5f, 0.25f };

    /** Time and Offset snap to the common note lengths. */
    constexpr int commonBeatGrid = 5;

    constexpr float widestPan = 100.0f;

    /** "LFO F": the tap filter's LFO, 1/64 .. 2 measures. */
    constexpr float slowestLfoMeasures = 2.0f;
    constexpr float fastestLfoMeasures = 1.0f / 64.0f;

    /** The taps' filter cutoffs (Hz) and tap 2's resonance as a proportion. */
    constexpr float tapCutoffs[DelayProcessor::numTaps] = { 3000.0f, 18000.0f };
    constexpr float initialRes = 0.5f;
    constexpr float secondTapResProportion = 0.2f;

    /** A block whose RMS exceeds this is runaway feedback. */
    constexpr float runawayRms = 50.0f;

    /** A longer gap between blocks (ms) means the echoes heard before are gone. */
    constexpr juce::int64 longestPauseMs = 500;

    // Stands in wherever the play head reports no tempo, so synced times still have a defined
    // length.
    constexpr double fallbackTempo = 120.0;

    // Only levels at or below −100 dB become a gain of exactly 0. The level parameters stop at −80
    // dB, so their lowest setting still gives 0.0001.
    float decibelsToGain (const MidiParam& parameter) noexcept
    {
        return juce::Decibels::decibelsToGain (parameter.getUnitValue(), silentDb);
    }

    // Names count from 1 while tap indices count from 0: tap 0 gives "Gain 1".
    juce::String tapName (const char* prefix, int tap)
    {
        return juce::String (prefix) + juce::String (tap + 1);
    }

    // Unlike the parameter names, these identifiers count from 0 ("filter0", "filter1"). Saved
    // states are looked up by them, so changing the scheme would cut existing states off from
    // their filters.
    juce::Identifier filterChildType (int tap)
    {
        return "filter" + juce::String (tap);
    }
}

DelayProcessor::DelayProcessor()
    : InternalEffect ("Delay", effectTypeNumber),
      blockClock ([] { return juce::Time::currentTimeMillis(); })
{
    enabledParam.setUnitValue (1.0f);
    mixParam.setNormalisedValue (1.0f, true, 0.0);

    // Parameters are later fetched by position, so the order of the additions here and in
    // addTapParameters() has to agree with the index constants.
    addParameter (std::make_unique<MidiParam> (enabledParam));
    addLevelParameter ("Wet", wetDefaultProportion);
    addLevelParameter ("Dry", dryDefaultProportion);

    for (int tap = 0; tap < numTaps; ++tap)
    {
        // The tap has to exist before its parameters are added, because four of them are built
        // from parameters of its filter.
        taps[(size_t) tap] = std::make_unique<DelayTap>();
        addTapParameters (tap);
    }

    // Runs once all taps have their parameters, since it overwrites some of the values they were
    // just given.
    applyInitialSettings();
    lastBlockTime = blockClock();
    registerEffectParameters (*this);
}

DelayProcessor::~DelayProcessor() = default;

void DelayProcessor::addLevelParameter (const char* name, float defaultProportion)
{
    auto* level = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 1.0f)));
    level->setRange (lowestLevelDb, highestLevelDb);
    level->setFullRange (lowestLevelDb, highestLevelDb);
    level->setUnits ("dB");
    level->getValueObject()->setSkew (levelSkew);
    // The starting value and the default are separate: both levels start at 0 dB, whereas the
    // default is the proportion passed in, 0.7 for "Wet".
    level->setUnitValue (highestLevelDb);
    level->setDefaultValue (defaultProportion, true);
}

void DelayProcessor::addTapParameters (int tap)
{
    auto* gain = addParameter (std::make_unique<MidiParam> (tapName ("Gain ", tap), juce::NormalisableRange<float> (0.0f, 1.0f)));
    gain->setUnits ("dB");
    gain->setRange (lowestLevelDb, highestLevelDb);
    gain->setUnitValue (initialTapGainDb);
    gain->setSkewForCentre (tapGainCentreDb);
    gain->setDefaultValue (tapGainDefaultProportion, true);

    auto* feedback = addParameter (std::make_unique<MidiParam> (tapName ("Feedback ", tap), juce::NormalisableRange<float> (0.0f, 1.0f)));
    feedback->setUnits ("%");
    feedback->setRange (0.0f, largestFeedback);
    feedback->setUnitValue (initialFeedback);
    feedback->setDefaultValue (0.0f, true);

    // Time and Offset are set up free-running and then switched to the beat grid; their synced
    // range is the value object's first one, 0 .. 1 measure.
    auto* time = addParameter (std::make_unique<MidiParam> (tapName ("Time ", tap), juce::NormalisableRange<float> (0.0f, 1.0f)));
    time->getValueObject()->unquantisedMode.currentRange.skew = (float) timeSkew;
    time->getValueObject()->unquantisedMode.fullRange.skew = (float) timeSkew;
    time->setUnits ("meas");
    time->setRange (shortestTime, longestTime);
    time->setNormalisedValue (timeProportion, true, 0.0);
    time->setBeatQuantisation (commonBeatGrid);
    time->setDefaultValue (timeProportion, true);

    auto* offset = addParameter (std::make_unique<MidiParam> (tapName ("Offset ", tap), juce::NormalisableRange<float> (0.0f, 1.0f)));
    offset->setUnits ("meas");
    offset->setFullRange (0.0f, 1.0f);
    offset->setRange (0.0f, 1.0f);
    offset->setNormalisedValue (0.0f, true, 0.0);
    offset->setBeatQuantisation (commonBeatGrid);
    offset->setDefaultValue (0.0f, true);

    auto* pan = addParameter (std::make_unique<MidiParam> (tapName ("Pan ", tap), juce::NormalisableRange<float> (0.0f, 1.0f)));
    pan->setUnits ("%");
    pan->setUnitValue (0.0f);
    pan->setRange (-widestPan, widestPan);
    // A proportion of 0.5 in −100 .. 100 % is 0 %, the centre.
    pan->setDefaultValue (0.5f, true);

    auto& filter = taps[(size_t) tap]->filter;
    using Filter = AutoFilterProcessor;

    auto* freq = addParameter (std::make_unique<MidiParam> (tapName ("Sweep ", tap), filter.getEffectParameter (Filter::freqIndex)));
    freq->setName (tapName ("Freq ", tap));
    freq->setUnits ("Hz");

    auto* res = addParameter (std::make_unique<MidiParam> (tapName ("Res ", tap), filter.getEffectParameter (Filter::resIndex)));
    res->setName (tapName ("Res ", tap));
    // Applies to each tap at first; applyInitialSettings() then gives the second one its own
    // resonance.
    res->setUnitValue (initialRes);

    auto* lfoFreq = addParameter (std::make_unique<MidiParam> (tapName ("LFO F ", tap), filter.getEffectParameter (Filter::lfoFreqIndex)));
    lfoFreq->setName (tapName ("LFO F ", tap));
    lfoFreq->setUnits ("meas");
    lfoFreq->setFullRange (fastestLfoMeasures, slowestLfoMeasures);
    lfoFreq->setRange (fastestLfoMeasures, slowestLfoMeasures);

    auto* lfoAmount = addParameter (std::make_unique<MidiParam> (tapName ("LFO Amt ", tap), filter.getEffectParameter (Filter::lfoAmountIndex)));
    lfoAmount->setName (tapName ("LFO Amt ", tap));
}

// Sets the taps apart so that they do not sound alike: the first echoes after half a measure with
// a 3 kHz cutoff, the second after a quarter with 18 kHz and a lower resonance setting.
void DelayProcessor::applyInitialSettings()
{
    getTapParameter (0, freqOffset).setUnitValue (tapCutoffs[0]);
    getTapParameter (0, timeOffset).setUnitValue (tapTimes[0]);
    getTapParameter (1, freqOffset).setUnitValue (tapCutoffs[1]);
    getTapParameter (1, resOffset).setNormalisedValue (secondTapResProportion, true, 0.0);
    getTapParameter (1, timeOffset).setUnitValue (tapTimes[1]);
}

void DelayProcessor::setBlockClock (std::function<juce::int64()> newClock)
{
    blockClock = std::move (newClock);
    // Times from two clocks cannot be compared, so the pause measurement starts afresh from the
    // new clock.
    lastBlockTime = blockClock();
}

//==============================================================================
void DelayProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);

    for (auto& tap : taps)
        tap->filter.setPlayHead (newPlayHead);
}

void DelayProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    // Has to precede recalculateTapTimes(), which reads the rate back through getSampleRate().
    setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);

    for (auto& tap : taps)
        tap->prepare (sampleRate, maximumBlockSize, lineSeconds);

    recalculateTapTimes();
}

void DelayProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto n = buffer.getNumSamples();

    // A line length of 0 means the taps have not been prepared; the block then passes through
    // untouched, and a pending time change stays pending.
    if (n == 0 || taps[0]->getLineLength() == 0)
        return;

    resizeTapBlocks (n);

    // The exchange reads and clears the flag in one step, so a request arriving during the
    // recalculation is kept for the next block.
    if (tapTimesPending.exchange (false))
        recalculateTapTimes();

    followTempo();
    clearLinesAfterAPause();

    // The lines take the input before applyDry() scales the buffer in place and before a tap runs
    // on it. Otherwise the "Dry" level would also set the level of the echoes.
    for (auto& tap : taps)
        tap->writeInput (buffer);

    applyDry (buffer);
    const auto wet = decibelsToGain (getEffectParameter (wetIndex));

    for (int tap = 0; tap < numTaps; ++tap)
        taps[(size_t) tap]->process (buffer, midi, tapSettings (tap, wet));

    guardAgainstRunaway (buffer);
}

void DelayProcessor::resizeTapBlocks (int n)
{
    // Asking the first tap is enough, because the taps are given their block length together.
    if (n != taps[0]->getBlockLength())
        for (auto& tap : taps)
            tap->setBlockLength (n);
}

void DelayProcessor::followTempo() noexcept
{
    const auto tempo = shared->getCurrentPosition().getBpm().orFallback (fallbackTempo);

    // The tempo is read in each block, but the times are worked out again only when it differs
    // from the last one seen.
    if (tempo != lastTempo)
    {
        recalculateTapTimes();
        lastTempo = tempo;
    }
}

void DelayProcessor::clearLinesAfterAPause() noexcept
{
    const auto now = blockClock();

    // Runs before the new input is written, so clearing removes old echoes and not the current
    // block. A gap of exactly 500 ms still keeps them.
    if (now - lastBlockTime > longestPauseMs)
        for (auto& tap : taps)
            tap->clearLine();

    lastBlockTime = now;
}

void DelayProcessor::applyDry (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto dry = decibelsToGain (getEffectParameter (dryIndex));
    // Ramps from the previous block's gain to the new one across the block, which avoids a click
    // when "Dry" is moved.
    buffer.applyGainRamp (0, buffer.getNumSamples(), lastDryGain, dry);
    lastDryGain = dry;
}

DelayTap::BlockSettings DelayProcessor::tapSettings (int tap, float wet) const noexcept
{
    // The tap's own gain and the common wet gain multiply: −10 dB (0.316) with "Wet" at −20 dB
    // (0.1) gives 0.0316. Feedback goes from percent to a factor, so 50 % becomes 0.5.
    return { decibelsToGain (getTapParameter (tap, gainOffset)) * wet,
             wet,
             getTapParameter (tap, panOffset).getProportion(),
             getTapParameter (tap, feedbackOffset).getUnitValue() / 100.0f };
}

void DelayProcessor::guardAgainstRunaway (juce::AudioBuffer<float>& buffer) noexcept
{
    // Every channel is looked at: a fault on the right alone must not leave the effect either.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        // The test is written as "at most the limit, carry on" so that a NaN level, which fails
        // every comparison, also falls through to the clearing below.
        if (buffer.getRMSLevel (c, 0, buffer.getNumSamples()) <= runawayRms)
            continue;

        // One bad channel clears every tap as well as the whole buffer; emptying the output alone
        // would let the lines feed the fault back in the next block.
        for (auto& tap : taps)
        {
            tap->clearLine();
            tap->clearBlock();
        }

        buffer.clear();
        return;
    }
}

//==============================================================================
void DelayProcessor::recalculateTapTimes() noexcept
{
    const auto sampleRate = (float) getSampleRate();
    const auto position = shared->getCurrentPosition();
    const auto tempo = position.getBpm().orFallback (fallbackTempo);
    const auto signature = position.getTimeSignature();
    // With no time signature from the host, 0 beats is passed on rather than an assumed 4/4.
    const auto beats = signature.hasValue() ? (double) signature->numerator : 0.0;

    for (int tap = 0; tap < numTaps; ++tap)
    {
        const auto timeMs = parameterToMilliseconds (getTapParameter (tap, timeOffset), tempo, beats);
        const auto offsetMs = parameterToMilliseconds (getTapParameter (tap, offsetOffset), tempo, beats);
        // Milliseconds times samples per millisecond: 250 ms at 48 kHz is 48 × 250 = 12000
        // samples.
        taps[(size_t) tap]->setTimes (sampleRate / 1000.0f * timeMs, sampleRate * 0.001f * offsetMs);
    }
}

// The unit text decides how the value is read, so the strings have to match those given to
// setUnits(). 4 "Hz" is a period of 250 ms, 0.25 "sec" is also 250 ms, and a value in any other
// unit is taken as milliseconds already.
double DelayProcessor::parameterToMilliseconds (const MidiParam& parameter, double tempo, double beatsPerMeasure) const noexcept
{
    const auto value = (double) parameter.getUnitValue();
    const auto units = parameter.getUnits();

    if (units == "meas")
        return measuresToMilliseconds (value, tempo, beatsPerMeasure);

    if (units == "Hz")
        return 1000.0 / value;

    if (units == "sec")
        return value * 1000.0;

    return value;
}

void DelayProcessor::parameterValueChanged (int index, float)
{
    // Without a rate or a line there is nothing to compute yet; prepareInternal() works the times
    // out from the values then in force. Such early changes are not announced either.
    if (getSampleRate() == 0.0 || getPlayHead() == nullptr || taps[0]->getLineLength() == 0)
        return;

    for (int tap = 0; tap < numTaps; ++tap)
        if (index == tapBase (tap) + timeOffset || index == tapBase (tap) + offsetOffset)
            recalculateTapTimes();

    // Reached for every parameter, not just the two that affect the times.
    announceChange();
}

//==============================================================================
void DelayProcessor::saveExtraState (juce::ValueTree tree)
{
    for (int tap = 0; tap < numTaps; ++tap)
        appendPluginState (taps[(size_t) tap]->filter, tree.getOrCreateChildWithName (filterChildType (tap), nullptr));
}

void DelayProcessor::restoreExtraState (juce::ValueTree tree)
{
    for (int tap = 0; tap < numTaps; ++tap)
    {
        auto& delayTap = *taps[(size_t) tap];
        delayTap.resetPanGains();

        // Older states keep the filter's tree directly under the Delay's.
        const auto child = tree.getChildWithName (filterChildType (tap));
        // In the older layout there is one filter tree, so every tap without a child of its own
        // loads that same state.
        loadPluginState (delayTap.filter, child.isValid() ? child : tree);
    }

    auto& wet = getEffectParameter (wetIndex);

    if (const auto mix = tree.getChildWithName ("Mix"); mix.isValid())
    {
        // "Mix" is stored in percent and becomes a proportion of the "Wet" range: 70 gives 0.7.
        wet.setNormalisedValue ((float) ((double) mix["value"] / 100.0), true, 0.0);
        tree.getOrCreateChildWithName ("wet", nullptr).setProperty ("value", wet.getUnitValue(), nullptr);
    }

    // The constructor's full range starts at −80 dB, so a start of 0 marks levels that are not yet
    // on the decibel scale.
    if (wet.getValueObject()->getFullRange().start == 0.0f)
        upgradeLegacyLevels();

    // The balance comes from "Wet" and "Dry", so the general mix is put back to 1, as in the
    // constructor.
    mixParam.setNormalisedValue (1.0f, true, 0.0);

    // Comes after the filter states are loaded, so that a loaded state cannot leave an analyser
    // switched off.
    for (auto& tap : taps)
        tap->filter.analyser.enabledParam.setUnitValue (1.0f);

    // Leaves the recalculation to the next processed block, so the tap times do not change under a
    // block that is running during the restore.
    tapTimesPending = true;
}

void DelayProcessor::upgradeLegacyLevels()
{
    for (const auto index : { wetIndex, dryIndex })
    {
        auto& level = getEffectParameter (index);
        // Repeats the scale set up in addLevelParameter(), so changes to the range, unit or skew
        // belong in both places.
        level.setRange (lowestLevelDb, highestLevelDb);
        level.setFullRange (lowestLevelDb, highestLevelDb);
        level.setUnits ("dB");
        level.getValueObject()->setSkew (levelSkew);
        level.setDefaultValue (wetDefaultProportion, true);
    }
}
