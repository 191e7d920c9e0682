#pragma once

#include "dsp/blocks/FadeTailBuffer.h"
#include "dsp/oscillators/RelaxedAtomic.h"
#include "dsp/resampling/VarispeedResampler.h"
#include "params/model/ParameterValueObject.h"
#include "params/model/TransportSource.h"
#include "platform/RealtimeAsyncUpdater.h"

#include <soundtouch/SoundTouch.h>

/** The sample player's clip streamer: reads its source at a speed per output sample through the
    varispeed resampler, loops, and jumps without clicks (a fading tail of the old position and a
    fade-in of the new one).

    SoundTouch keeps the tempo and pitch settings: its effective tempo × rate scales how far each
    block moves the play position. The tempo ratio and pitch parameters drive it through
    `valueObjectChanged`; SoundTouch allocates at every change (its anti-alias filter's taps), so a
    change made on another thread (a host's automation on the audio thread) reaches it on the
    message thread, a few milliseconds later.

    `processShifterBlock`, `seekShifter` and `addTrigger` belong to the audio thread, and neither
    lock nor allocate at a block size within the prepared one. Preparing, setting the source and
    resetting the transport belong to the owner while no block runs.
*/
class BPMShifter  : public soundtouch::SoundTouch,
                    public ParameterValueObject::Listener
{
public:
    /** Speeds up to this fit the scratch span reserved at prepare; faster blocks grow it. */
    static constexpr int reservedSpeed = 16;

    /** Triggers one block can hold; further ones in the same block are dropped. */
    static constexpr int maxPendingTriggers = 32;

    /** The tempo ratios SoundTouch is given; others are ignored. */
    static constexpr double minimumTempoRatio = 0.0125, maximumTempoRatio = 8.0;

    /** A jump leaves a 50 ms tail of the old position and fades the new one in over 20 ms. */
    static constexpr double tailSeconds = 0.05, fadeInSeconds = 0.02;

    /** A jump to startPosition at offset samples into the coming block. */
    struct Trigger
    {
        float startPosition, offset, velocity;
    };

    /** The parameters the shifter follows; not owned, any may be null. */
    struct Parameters
    {
        ParameterValueObject* loop = nullptr;
        ParameterValueObject* speed = nullptr;
        ParameterValueObject* tempoRatio = nullptr;
        ParameterValueObject* pitch = nullptr;
    };

    /** transport gives the host tempo (null: 120 bpm). */
    explicit BPMShifter (const TransportSource* transport = nullptr);
    ~BPMShifter() override;

    /** Listens to the tempo ratio and pitch parameters from now on. */
    void setParameters (const Parameters& newParameters);

    //==============================================================================
    /** Sizes everything a block uses for blocks of up to maximumBlockSize samples. Allocates. */
    void prepareShifter (double sampleRate, int maximumBlockSize);

    /** Plays src (the clip's two channels, not owned) from position 0 at normal speed. */
    void setShifterSource (juce::AudioBuffer<float>* src);

    /** Speed 1, tempo ratio 1, pitch 0 (notifying), then play position 0. */
    void resetShifterTransport();

    /** Jumps the play position to target: a tail of the old position read on at tailSpeed goes
        into the fade ring, and the new position fades in. A jump to where it stands does nothing.
    */
    void seekShifter (double target, double tailSpeed) noexcept;

    /** Queues a jump for the next block; false when the block's storage is full. */
    bool addTrigger (Trigger trigger) noexcept;

    /** Renders one output sample per speed into out, jumps at the pending triggers, mixes the
        fade tail, de-emphasises and advances the play position; returns the distance the speeds
        cover (× tempo × rate).
    */
    float processShifterBlock (const float* speeds, int numSpeeds, juce::AudioBuffer<float>& out) noexcept;

    /** The body of `processShifterBlock`: renders the speeds in parts between jumps. */
    void renderWithTriggers (const float* speeds, int numSpeeds, juce::AudioBuffer<float>& out) noexcept;

    /** Renders one output sample per speed into destination (added to what it holds), from the
        source (its emphasised copy while emphasis is on) around `readPosition`: copies the span of
        source the block reads into `scratchBuffer` through the gain ramp, then reads it with the
        resampler. `readPosition` is left to the caller. A block that does not move, or whose span
        lies wholly outside the source, renders nothing. No allocation for speeds up to
        reservedSpeed.
    */
    void renderVarispeedBlock (const float* speeds, int numSpeeds, juce::AudioBuffer<float>& destination) noexcept;

    /** Turns the recording emphasis on or off and rebuilds the emphasised copy. Allocates. */
    void setEmphasis (bool shouldEmphasise);

    /** The tempo ratio and pitch listener: applies both at once on the message thread, and hands
        them to it from any other thread without locking or allocating.
    */
    void valueObjectChanged (ParameterValueObject& changed) override;

    /** SoundTouch's effective tempo and rate, whose product scales the position's advance.
        Not for the audio thread.
    */
    double getEffectiveTempo() const noexcept       { return tempo; }
    double getEffectiveRate() const noexcept        { return rate; }

    int getNumPendingTriggers() const noexcept      { return pendingTriggers.size(); }
    const juce::Array<Trigger>& getPendingTriggers() const noexcept { return pendingTriggers; }

    /** tempo × rate, the factor each block's advance is scaled by. Audio thread. */
    double getAdvanceScale() const noexcept         { return advanceScale.load(); }
    const FadeTailBuffer& getTail() const noexcept  { return tail; }

    //==============================================================================
    /** Where the next output sample is read, in source samples; may lie outside the source.
        Written by the audio thread and read by the sampler's views, hence atomic.
    */
    RelaxedAtomic<float> readPosition { 0.0f };

    /** The fractional part of the play position, carried between blocks. */
    float positionCarry = 0.0f;

    /** Where a recording writes; a jump moves it to the jump's target. Atomic as the read
        position is.
    */
    RelaxedAtomic<float> recordWritePosition { 0.0f };

    /** Advanced by every block by its nominal length × tempo × rate, wrapped by the source. */
    float blockPosition = 0.0f;

    /** Set by every processed block; the owner clears it while nothing plays. */
    int sounding = 0;

    /** The audio being played (two channels); not owned, may be null. */
    juce::AudioBuffer<float>* sourceBuffer = nullptr;

    /** The source after the recording pre-emphasis, read while emphasis is on. */
    juce::AudioBuffer<float> emphasisedCopy;

    /** Fades a new position in after a jump, per copied source sample. */
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gainRamp { 1.0f };

    /** The span of source prepared for the resampler. */
    juce::AudioBuffer<float> scratchBuffer;

    /** Reads the scratch span; also holds the emphasis chains. */
    VarispeedResampler resampler;

private:
    struct Span;

    static bool findSpan (float position, const float* speeds, int numSpeeds, Span& span) noexcept;
    void copySpan (const juce::AudioBuffer<float>& source, const Span& span) noexcept;
    const juce::AudioBuffer<float>* renderSource() const noexcept;
    void rebuildEmphasisedCopy();
    void clearSoundTouch();
    void renderPart (const float* speeds, int start, int end, juce::AudioBuffer<float>& out) noexcept;
    int findLoopSeam (const float* speeds, int start, int end) const noexcept;
    void advance (const float* speeds, int numSpeeds) noexcept;
    void wrapIntoLoop() noexcept;
    double getHostTempo() const noexcept;
    void publishAdvanceScale() noexcept;

    /** Gives SoundTouch the tempo ratio and the pitch of the parameters. Message thread. */
    void applyParameterSettings();

    /** Delivers the settings changed off the message thread. */
    struct SettingsHandOver  : public RealtimeAsyncUpdater
    {
        explicit SettingsHandOver (BPMShifter& s) : shifter (s) {}
        void handleAsyncUpdate() override       { shifter.applyParameterSettings(); }
        BPMShifter& shifter;
    };

    const TransportSource* transport;

    /** tempo × rate as the audio thread reads it; SoundTouch's own fields change elsewhere. */
    std::atomic<double> advanceScale { 1.0 };
    Parameters parameters;
    FadeTailBuffer tail;
    juce::Array<Trigger> pendingTriggers;
    SettingsHandOver settingsHandOver { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BPMShifter)
};
