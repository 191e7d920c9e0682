#pragma once

#include "dsp/oscillators/RelaxedAtomic.h"
#include "params/curves/BezierCacher.h"
#include "params/model/MidiParam.h"
#include "platform/RealtimeChangeMessage.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

class MySharedData;

/** The envelope's stages; the numbers are what the envelope graph reads. */
enum class AdsrStage : juce::int32
{
    Idle = 0,
    Attack = 1,
    Decay = 2,
    Sustain = 3,
    Release = 4
};

/** The length in ms of m measures at a tempo and bar size; 0 for either counts as 120 bpm, 4 beats. */
double measuresToMilliseconds (double measures, double bpm, double beatsPerBar) noexcept;

/**
    An attack, decay, sustain and release envelope running from 0 up to 1, down to the sustain
    level and back to 0, each moving stage bent by a quadratic Bézier curve whose bend is a
    parameter.

    The owner starts and stops it (`trigger`, `release`) and either lets it scale a stereo block
    sample by sample (`applyToBuffer`, stages ending on level thresholds) or moves it on once per
    block (`advance`, stages ending on elapsed time) and uses the level as a control value.

    Seven parameters set it: "Attack", "Decay", "Release" in ms (or "meas", synced to the shared
    tempo), "Sustain" in dB (or "%"), and the three slopes in %.

    Threads: the audio thread runs the envelope; parameter changes arrive on whichever thread made
    them, and the editor reads stage, level and times. Everything that crosses threads is atomic;
    the curve caches serialise their own access. Listeners hear a change message on each
    parameter change and on `setDecayEnabled` and `reset`.
*/
class ADSR_Generator  : public juce::ChangeBroadcaster,
                        private ParameterValueObject::Listener
{
public:
    ADSR_Generator();
    ~ADSR_Generator() override;

    //==============================================================================
    /** Below 1 nothing happens; else the rate is stored and the parameters applied. */
    void setSampleRate (int newSampleRate);

    /** Starts the attack, from 0 or (without restart) from where the current level lies on it. */
    void trigger (bool restartFromZero);

    /** Enters the release stage where its curve passes the current level, or, without the
        release stage or a gate, falls silent at once.
    */
    void release (bool useReleaseStage);

    /** Idles a silent envelope (outside the attack) and reports whether the gate is open. */
    bool isActive();
    bool isReleasing() const noexcept            { return getStage() == AdsrStage::Release; }
    float getLevel() const noexcept              { return (float) level.load(); }

    /** Silences the envelope and tells the listeners. */
    void reset();

    /** Moves the envelope on by a block and returns the new level. */
    float advance (int numSamples);

    /** Runs the envelope over the block, scaling channels 0 and 1 (those present). */
    void applyToBuffer (juce::AudioBuffer<float>& buffer);

    //==============================================================================
    void setSustainLevel (float newLevel) noexcept;
    void setDecayEnabled (bool shouldDecay);
    bool isDecayEnabled() const noexcept         { return decayEnabled; }

    /** Stage times are held within 0.1..10000 ms; a value that is not finite leaves the time. */
    void setAttackTime (float milliseconds);
    void setDecayTime (float milliseconds);
    void setReleaseTime (float milliseconds);

    /** Stage times and sustain level from the parameters, without a change message. */
    void updateFromParameters();

    /** The position in the attack or release stage matching the current level, to 1 % of
        the stage; 0 in other stages.
    */
    float findStagePosition();

    /** The value of the current stage at a position in ms. */
    float stageLevelAt (float milliseconds);

    /** Restores "Attack", "Decay", "Sustain" and "Release" and forces their ranges. */
    void restoreState (juce::ValueTree tree);

    /** "Sustain" becomes a linear percentage, 0 to 100. */
    void setSustainInPercent();

    //==============================================================================
    AdsrStage getStage() const noexcept          { return stage; }
    double getStagePosition() const noexcept     { return stagePosition; }
    double getAttackTime() const noexcept        { return attackTime; }
    double getDecayTime() const noexcept         { return decayTime; }
    double getReleaseTime() const noexcept       { return releaseTime; }
    double getSustainLevel() const noexcept      { return sustainLevel; }
    double getSampleRate() const noexcept        { return sampleRate; }
    bool getGate() const noexcept                { return gate; }

    BezierCacher& getAttackCurve() noexcept      { return attackCurve; }
    BezierCacher& getDecayCurve() noexcept       { return decayCurve; }
    BezierCacher& getReleaseCurve() noexcept     { return releaseCurve; }

    /** Shortest and longest stage, in ms. */
    static constexpr double shortestStage = 0.1;
    static constexpr double longestStage = 10000.0;

    MidiParam attackParam, decayParam, sustainParam, releaseParam;
    MidiParam attackSlopeParam, decaySlopeParam, releaseSlopeParam;

private:
    void setupParameters();
    void applyStageTime (MidiParam& parameter);
    void applySustain();
    void setStageTime (RelaxedAtomic<double>& time, BezierCacher& curve, float milliseconds);
    double tempoSyncedMilliseconds (double measures) const;
    void endStagesOnLevel();
    void endStagesOnTime();
    void silence() noexcept;
    void valueObjectChanged (ParameterValueObject& changed) override;

    juce::SharedResourcePointer<MySharedData> sharedData;

    BezierCacher attackCurve { attackSlopeParam };
    BezierCacher decayCurve { decaySlopeParam };
    BezierCacher releaseCurve { releaseSlopeParam };

    RelaxedAtomic<double> attackTime { 1000.0 }, decayTime { 1000.0 }, releaseTime { 1000.0 };
    RelaxedAtomic<AdsrStage> stage { AdsrStage::Idle };
    std::atomic<double> level { 0.0 };
    RelaxedAtomic<double> sustainLevel { 1.0 };
    RelaxedAtomic<double> stagePosition { 0.0 };
    RelaxedAtomic<double> sampleRate { 44100.0 };
    RelaxedAtomic<bool> gate { false };
    RelaxedAtomic<bool> decayEnabled { true };

    // The value objects listened to, kept alive until the envelope stops listening.
    juce::Array<ParameterValueObject::Ptr> listenedValueObjects;

    // Settings change on whichever thread sets them, the audio thread too.
    RealtimeChangeMessage settingsChanged { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSR_Generator)
};
