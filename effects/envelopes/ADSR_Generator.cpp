/*
 * Keeps an envelope as a stage plus a position in milliseconds within it, and computes the level
 * from the two in stageLevelAt. trigger and release choose the stage and let findStagePosition
 * pick the position. applyToBuffer and advance then move the position on, let endStagesOnLevel or
 * endStagesOnTime change the stage, and store the new level, so those end checks see the level of
 * the preceding step. Parameter changes arrive singly through valueObjectChanged or together
 * through updateFromParameters, and become stage times, a sustain level and invalidated curves.
 */
#include "effects/envelopes/ADSR_Generator.h"

#include "appdata/MySharedData.h"

#include <cmath>

namespace
{
    /** A missing tempo counts as this many beats per minute, a missing signature as this many beats. */
    constexpr double fallbackTempo = 120.0;
    constexpr double fallbackBeatsPerBar = 4.0;

    /** Per sample, the attack ends at this level, the decay this close to the sustain level and
        the release at this level.
    */
    constexpr double attackEndLevel = 0.995;
    // Also met when the level lies below the sustain level, since the difference is then negative.
    constexpr double decayEndDistance = 0.001;
    // About -120 dB, from 20 * log10 (0.000001).
    constexpr double releaseEndLevel = 0.000001;

    /** A sustain in dB at or below this is silence. */
    constexpr double silentDecibels = -100.0;

    /** Stage positions are searched in this many steps of the stage length. */
    constexpr int positionSearchSteps = 100;

    /** The sustain skew that puts -12 dB at the middle of -80..0 dB. */
    constexpr float sustainCentreDecibels = -12.0f;

    /** The skew of the time ranges: fine steps at the short end. */
    constexpr double timeSkew = 0.3;

    /** The range a time parameter offers in measures when the parameter system syncs it. */
    constexpr float shortestMeasures = 1.0f / 64.0f;
    // At 120 bpm in four beats this is 8000 ms; at 60 bpm it would be 16000 ms, which setStageTime
    // cuts to longestStage.
    constexpr float longestMeasures = 4.0f;

    /** The ranges `restoreState` forces, in ms. */
    constexpr float restoredShortest = 0.1f;
    constexpr float restoredLongest = 6000.0f;
    constexpr float restoredShortestRelease = 1.0f;

    // The default is a proportion, whereas initial is in the parameter's own units, so Release
    // starts at 50 ms whatever its default comes to. timed marks the stage lengths, which also get
    // a range in measures and the time skew.
    struct ParameterSpec
    {
        const char* units;
        float start, end, defaultProportion, initial;
        bool timed;
    };

    // In parameter order: Attack, Decay, Sustain, Release, then the three slopes.
    const ParameterSpec parameterSpecs[] {
        { "ms",   0.1f,    6000.0f, 0.05f, 0.1f,  true },
        { "ms",   0.1f,    5000.0f, 0.1f,  0.2f,  true },
        { "dB",   -80.0f,  0.0f,    1.0f,  0.0f,  false },
        { "ms",   1.0f,    5000.0f, 0.3f,  50.0f, true },
        { "%",    -100.0f, 100.0f,  0.3f,  0.0f,  false },
        { "%",    -100.0f, 100.0f,  0.7f,  0.0f,  false },
        { "%",    -100.0f, 100.0f,  0.7f,  0.0f,  false },
    };

    // Serves just for construction; setupParameters then sets each range from parameterSpecs.
    const juce::NormalisableRange<float> proportionRange (0.0f, 1.0f);

    // Writes the value back limited to the new range, so one from a wider range cannot stay
    // outside: 8000 forced into 0.1..6000 becomes 6000.
    void forceRange (MidiParam& parameter, float start, float end)
    {
        parameter.setFullRange (start, end);
        parameter.setRange (start, end);
        parameter.setUnitValue (juce::jlimit (start, end, parameter.getUnitValue()));
    }
}

double measuresToMilliseconds (double measures, double bpm, double beatsPerBar) noexcept
{
    if (bpm == 0.0)
        bpm = fallbackTempo;

    if (beatsPerBar == 0.0)
        beatsPerBar = fallbackBeatsPerBar;

    // The inner quotient is measures per second: 120 bpm in 4 beats gives 120 / 240 = 0.5, so a
    // quarter measure lasts 0.25 / 0.5 * 1000 = 500 ms.
    return measures / (bpm / (beatsPerBar * 60.0)) * 1000.0;
}

//==============================================================================
ADSR_Generator::ADSR_Generator()
    : attackParam ("Attack", proportionRange),
      decayParam ("Decay", proportionRange),
      sustainParam ("Sustain", proportionRange),
      releaseParam ("Release", proportionRange),
      attackSlopeParam ("Attack Slope", proportionRange),
      decaySlopeParam ("Decay Slope", proportionRange),
      releaseSlopeParam ("Release Slope", proportionRange)
{
    attackCurve.inverted = true;
    setupParameters();

    // setupParameters adds the listener after writing the initial values, so those writes do not
    // reach valueObjectChanged and are applied here.
    setAttackTime (attackParam.getUnitValue());
    setDecayTime (decayParam.getUnitValue());
    applySustain();
    setReleaseTime (releaseParam.getUnitValue());
}

ADSR_Generator::~ADSR_Generator()
{
    // The value objects are shared and may outlive the envelope; a later change would then call a
    // destroyed listener.
    for (auto& object : listenedValueObjects)
        object->removeListener (this);
}

void ADSR_Generator::setupParameters()
{
    MidiParam* const ordered[] { &attackParam, &decayParam, &sustainParam, &releaseParam,
                                 &attackSlopeParam, &decaySlopeParam, &releaseSlopeParam };
    // Walks in step with `ordered`, so both lists must keep the same order and length.
    auto spec = std::begin (parameterSpecs);

    for (auto* parameter : ordered)
    {
        parameter->setRange (spec->start, spec->end);
        parameter->setUnits (spec->units);

        if (spec->timed)
        {
            parameter->setModeRange (ValueModeKind::Beat, { shortestMeasures, longestMeasures });
            parameter->getValueObject()->setSkew (timeSkew);
        }

        if (parameter == &sustainParam)
            parameter->setSkewForCentre (sustainCentreDecibels);

        parameter->setDefaultValue (spec->defaultProportion, true);
        parameter->setUnitValue (spec->initial);

        if (auto* object = parameter->getValueObject())
        {
            object->addListener (this);
            listenedValueObjects.add (object);
        }

        ++spec;
    }
}

//==============================================================================
void ADSR_Generator::setSampleRate (int newSampleRate)
{
    // Keeps the rate at 1 or more, since advance and applyToBuffer divide by it.
    if (newSampleRate < 1)
        return;

    sampleRate = (double) newSampleRate;
    updateFromParameters();
}

void ADSR_Generator::trigger (bool restartFromZero)
{
    stage = AdsrStage::Attack;
    gate = true;

    if (restartFromZero)
        level.exchange (0.0);

    // Must follow the stage and level changes, as the search depends on both. Without a restart, a
    // level of 0.5 left by a release resumes the attack at the first searched point above 0.5.
    stagePosition = findStagePosition();
}

void ADSR_Generator::release (bool useReleaseStage)
{
    if (useReleaseStage && gate)
    {
        stage = AdsrStage::Release;
        // The release curve starts from 1 whatever the sustain level, so a lower level joins it
        // part way. Were it a straight line over 1000 ms, a level of 0.255 would join at 750 ms
        // and fade for the remaining 250 ms. The gate stays open until silence closes it.
        stagePosition = findStagePosition();
        return;
    }

    silence();
}

void ADSR_Generator::silence() noexcept
{
    level.exchange (0.0);
    stage = AdsrStage::Idle;
    stagePosition = 0.0;
    gate = false;
}

bool ADSR_Generator::isActive()
{
    // A freshly triggered attack still has level 0 and must not be idled here, or it would end
    // before its first step.
    if (level.load() <= 0.0 && stage != AdsrStage::Attack)
    {
        gate = false;
        stage = AdsrStage::Idle;
    }

    return gate;
}

void ADSR_Generator::reset()
{
    stage = AdsrStage::Idle;
    gate = false;
    level.exchange (0.0);
    sendChangeMessage();
}

//==============================================================================
float ADSR_Generator::advance (int numSamples)
{
    // 512 samples at 44100 Hz add about 11.61 ms.
    stagePosition = stagePosition + (double) (float) ((float) numSamples * 1000.0f / (float) sampleRate);
    endStagesOnTime();

    level.exchange (stageLevelAt ((float) stagePosition));
    return (float) level.load();
}

void ADSR_Generator::endStagesOnTime()
{
    if (stage == AdsrStage::Attack && stagePosition >= attackTime)
    {
        if (decayEnabled)
        {
            // Carries the overrun into the decay: an attack of 10 ms passed at 12 ms starts the
            // decay at 2 ms.
            stagePosition = stagePosition - attackTime;
            stage = AdsrStage::Decay;
        }
        else
        {
            stage = AdsrStage::Sustain;
        }
    }

    // Not an alternative to the attack check, so one long block can cross both stages. With an
    // attack of 0.1 ms, a decay of 5 ms and a first step of 11.61 ms, the position becomes 11.51,
    // the stored level is still 0, and sustain is reached in the same call.
    if (stage == AdsrStage::Decay && stagePosition >= decayTime
         && level.load() - sustainLevel <= decayEndDistance)
    {
        stagePosition = 0.0;
        level.exchange (sustainLevel);
        stage = AdsrStage::Sustain;
    }

    if (stage == AdsrStage::Release && stagePosition >= releaseTime)
        silence();
}

void ADSR_Generator::applyToBuffer (juce::AudioBuffer<float>& buffer)
{
    // Repeated per block so that stage lengths in measures follow the tempo, which can change
    // without a parameter change.
    updateFromParameters();

    // A new attack also starts at level 0, hence the exception; otherwise it would be idled before
    // its first sample.
    if (level.load() == 0.0 && stage != AdsrStage::Attack)
    {
        stage = AdsrStage::Idle;
        buffer.clear();
        return;
    }

    const auto channels = juce::jmin (2, buffer.getNumChannels());
    const auto step = 1000.0 / sampleRate;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        stagePosition = stagePosition + step;
        endStagesOnLevel();

        const auto value = stageLevelAt ((float) stagePosition);
        level.exchange (value);

        for (int channel = 0; channel < channels; ++channel)
            buffer.getWritePointer (channel)[i] *= value;
    }
}

void ADSR_Generator::endStagesOnLevel()
{
    const auto current = level.load();

    if (stage == AdsrStage::Attack && current >= attackEndLevel)
    {
        stage = decayEnabled ? AdsrStage::Decay : AdsrStage::Sustain;

        // No overrun is carried here, because the level can end the attack before attackTime has
        // passed.
        if (decayEnabled)
            stagePosition = 0.0;
    }
    else if (stage == AdsrStage::Decay && current - sustainLevel <= decayEndDistance)
    {
        // With sustain at 0 this leaves level 0, and the next block takes the early exit of
        // applyToBuffer.
        level.exchange (sustainLevel);
        stage = AdsrStage::Sustain;
    }
    else if (stage == AdsrStage::Release && current <= releaseEndLevel)
    {
        silence();
    }
}

//==============================================================================
float ADSR_Generator::stageLevelAt (float milliseconds)
{
    switch (stage.get())
    {
        case AdsrStage::Attack:   return attackCurve.getValue (milliseconds);
        // Scales the fall to the distance between 1 and the sustain level: sustain 0.25 and a
        // curve value of 0.5 give 1 - 0.75 * 0.5 = 0.625.
        case AdsrStage::Decay:    return (float) (1.0 - (1.0 - sustainLevel) * decayCurve.getValue (milliseconds));
        case AdsrStage::Sustain:  return (float) sustainLevel;
        case AdsrStage::Release:  return 1.0f - releaseCurve.getValue (milliseconds);
        case AdsrStage::Idle:     break;
    }

    return 0.0f;
}

// Tries up to 101 evenly spaced points instead of inverting the curve, which suits any bend as
// long as the curve moves in one direction. For a 200 ms attack the points lie 2 ms apart.
float ADSR_Generator::findStagePosition()
{
    const auto current = level.load();

    if (stage == AdsrStage::Attack)
    {
        const auto length = (float) attackTime;

        if (current <= 0.0)
            return 0.0f;

        if (current == 1.0)
            return length;

        for (int k = 0; k <= positionSearchSteps; ++k)
        {
            const auto position = (float) k / (float) positionSearchSteps * length;

            if (stageLevelAt (position) > current)
                return position;
        }

        return length;
    }

    if (stage == AdsrStage::Release)
    {
        const auto length = (float) releaseTime;

        // Nothing is left to fade, so the release counts as complete.
        if (current <= 0.0)
            return length;

        for (int k = 0; k <= positionSearchSteps; ++k)
        {
            const auto position = (float) k / (float) positionSearchSteps * length;

            if (current > stageLevelAt (position))
                return position;
        }

        return length;
    }

    return 0.0f;
}

//==============================================================================
void ADSR_Generator::setSustainLevel (float newLevel) noexcept
{
    // Holds until applySustain next runs and puts the parameter's value in its place;
    // applyToBuffer causes that at each block.
    sustainLevel = std::isfinite (newLevel) ? juce::jlimit (0.0, 1.0, (double) newLevel) : 0.0;
}

void ADSR_Generator::setDecayEnabled (bool shouldDecay)
{
    // Consulted when an attack ends; a decay already running goes on to its end.
    decayEnabled = shouldDecay;
    sendChangeMessage();
}

void ADSR_Generator::setAttackTime (float milliseconds)   { setStageTime (attackTime, attackCurve, milliseconds); }
void ADSR_Generator::setDecayTime (float milliseconds)    { setStageTime (decayTime, decayCurve, milliseconds); }
void ADSR_Generator::setReleaseTime (float milliseconds)  { setStageTime (releaseTime, releaseCurve, milliseconds); }

void ADSR_Generator::setStageTime (RelaxedAtomic<double>& time, BezierCacher& curve, float milliseconds)
{
    if (! std::isfinite (milliseconds))
        return;

    // Time and curve length take the same limited value, so both agree on where the stage ends.
    // stagePosition is not rescaled: at 50 ms into an attack shortened to 40 ms, the next
    // endStagesOnTime ends it.
    time = juce::jlimit (shortestStage, longestStage, (double) milliseconds);
    curve.setLength ((float) time);
    curve.invalidate();
}

//==============================================================================
void ADSR_Generator::updateFromParameters()
{
    applyStageTime (attackParam);
    applyStageTime (decayParam);
    applyStageTime (releaseParam);
    applySustain();
}

void ADSR_Generator::applyStageTime (MidiParam& parameter)
{
    const auto hasValue = parameter.getValueObject() != nullptr;
    const auto units = parameter.getUnits();
    // Stands when the parameter has no value object. With one, units other than "meas" and "ms"
    // leave the stored time alone.
    auto milliseconds = (double) shortestStage;

    if (hasValue && units == "meas")
        milliseconds = tempoSyncedMilliseconds (parameter.getUnitValue());
    else if (hasValue && units == "ms")
        milliseconds = parameter.getUnitValue();
    else if (hasValue)
        return;

    if (&parameter == &attackParam)        setAttackTime ((float) milliseconds);
    else if (&parameter == &decayParam)    setDecayTime ((float) milliseconds);
    else                                   setReleaseTime ((float) milliseconds);
}

double ADSR_Generator::tempoSyncedMilliseconds (double measures) const
{
    const auto position = sharedData->getCurrentPosition();
    const auto bpm = position.getBpm().orFallback (fallbackTempo);
    const auto signature = position.getTimeSignature();
    // The denominator plays no part: 6/8 counts as six beats, so one measure at 120 bpm comes to
    // 3000 ms.
    const auto beats = signature.hasValue() ? (double) signature->numerator : fallbackBeatsPerBar;

    return measuresToMilliseconds (measures, bpm, beats);
}

void ADSR_Generator::applySustain()
{
    if (sustainParam.getValueObject() == nullptr)
    {
        sustainLevel = 0.0;
        return;
    }

    const auto units = sustainParam.getUnits();
    auto value = (double) sustainParam.getUnitValue();

    // -12 dB gives about 0.251; the lowest offered value, -80 dB, still gives 0.0001 and not
    // silence.
    if (units == "dB")
        value = value > silentDecibels ? std::pow (10.0, value * 0.05) : 0.0;

    if (units == "%")
        value /= 100.0;

    sustainLevel = std::isfinite (value) ? juce::jlimit (0.0, 1.0, value) : 0.0;
}

void ADSR_Generator::restoreState (juce::ValueTree tree)
{
    for (auto* parameter : { &attackParam, &decayParam, &sustainParam, &releaseParam })
        parameter->readValueState (tree);

    // Decay and release now reach 6000 ms, where setupParameters stops at 5000 ms.
    forceRange (attackParam, restoredShortest, restoredLongest);
    forceRange (decayParam, restoredShortest, restoredLongest);
    forceRange (releaseParam, restoredShortestRelease, restoredLongest);

    setDecayTime (decayParam.getValueObject() != nullptr ? decayParam.getUnitValue() : (float) shortestStage);
}

void ADSR_Generator::setSustainInPercent()
{
    // Units go first, because applySustain picks its conversion by them.
    sustainParam.setUnits ("%");
    forceRange (sustainParam, 0.0f, 100.0f);
    // Replaces the skew centred on -12 dB, a value outside the percentage range.
    sustainParam.getValueObject()->setSkew (1.0);
    applySustain();
}

//==============================================================================
void ADSR_Generator::valueObjectChanged (ParameterValueObject& changed)
{
    // Compares value objects, not parameters, so a change made through another handle on the same
    // object is recognised too.
    if (&changed == attackSlopeParam.getValueObject())        attackCurve.invalidate();
    else if (&changed == decaySlopeParam.getValueObject())    decayCurve.invalidate();
    else if (&changed == releaseSlopeParam.getValueObject())  releaseCurve.invalidate();
    else if (&changed == attackParam.getValueObject())        applyStageTime (attackParam);
    else if (&changed == decayParam.getValueObject())         applyStageTime (decayParam);
    else if (&changed == releaseParam.getValueObject())       applyStageTime (releaseParam);
    else if (&changed == sustainParam.getValueObject())       applySustain();

    // Sent last, so that a listener reading times and level finds the new values.
    settingsChanged.send();
}
