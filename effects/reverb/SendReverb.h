#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

/** The stage that filters the reverb's send before the engine: the owner's inner filter. */
class ReverbSendFilter
{
public:
    virtual ~ReverbSendFilter() = default;

    /** Filters the send in place; midi is the block's (empty after the first part of a block
        that is processed in parts).
    */
    virtual void filterSend (juce::AudioBuffer<float>& send, juce::MidiBuffer& midi) = 0;

    /** Clears the filter's state, after a block that was not finite. */
    virtual void resetSend() = 0;
};

/** A send-style reverb: a copy of the block goes through the send filter, the framework's comb
    and all-pass reverb and a pre-delay line, and is mixed back under the block at fixed shares
    (0.66 of the block, 0.33 of the reverb).

    The engine keeps the framework's default settings (wet 0.33, dry 0.4, width 1) and its own
    tuning at 44.1 kHz whatever the device rate, until the first settings change; every change
    makes it wet only (wet 1, dry 0). Changes may come from any thread: they are stored in
    atomics and handed to the engine at the start of the next block.

    Blocks are processed in parts of at most the prepared length and never longer than the
    pre-delay ring allows, so a block longer than announced neither allocates nor overlaps the
    ring. A part that comes out not finite resets the engine, the send filter and the ring, and
    is cleared.
*/
class SendReverb
{
public:
    /** The engine settings the owner changes. */
    enum class Setting
    {
        roomSize,
        damping,
        width,
        freezeMode
    };

    /** The shares of the block and of the delayed reverb in the output. */
    static constexpr float blockShare = 0.66f;
    static constexpr float reverbShare = 0.33f;

    /** The pre-delay ring: half a second, of which up to `maximumPreDelayMs` is used. */
    static constexpr double ringSeconds = 0.5;
    static constexpr double maximumPreDelayMs = 200.0;

    SendReverb();

    /** Sizes the ring (cleared) and the send buffer; the engine keeps its state. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Stores one engine setting (0 … 1); the engine takes it at the next block. Any thread. */
    void setSetting (Setting setting, float value) noexcept;

    /** Replaces channels 0 and 1 of the block (those it has) by the block and its reverb,
        delayed by preDelayMs. The send filter may be null (the send then goes in unfiltered).
    */
    void process (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi, double preDelayMs,
                  ReverbSendFilter* sendFilter) noexcept;

    /** Clears the engine's delay lines and the pre-delay ring. */
    void reset() noexcept;

    const juce::Reverb::Parameters& getEngineSettings() const noexcept  { return engine.getParameters(); }
    int getRingLength() const noexcept                                   { return ring.getNumSamples(); }

private:
    void applyPendingSettings() noexcept;
    void processPart (juce::AudioBuffer<float>& part, juce::MidiBuffer& midi, ReverbSendFilter* sendFilter) noexcept;
    void runEngine (juce::AudioBuffer<float>& send) noexcept;
    void delaySend (juce::AudioBuffer<float>& send) noexcept;
    void recoverFromNonFinite (juce::AudioBuffer<float>& part, ReverbSendFilter* sendFilter) noexcept;

    juce::Reverb engine;

    /** The settings record, initialised to the engine's defaults, and whether it changed. */
    std::array<std::atomic<float>, 4> settings;
    std::atomic<bool> settingsPending { false };

    juce::AudioBuffer<float> send, ring;
    juce::MidiBuffer noMidi;
    double sampleRate = 44100.0;
    double preDelaySamples = 0.0;
    int writePosition = 0;
    int longestPart = 0;
};
