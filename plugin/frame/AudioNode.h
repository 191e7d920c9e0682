#pragma once

#include "appdata/MySharedData.h"
#include "dsp/blocks/LinearGainRamp.h"
#include "params/model/MidiParam.h"

#include <array>
#include <atomic>

/** The output stage at the end of the program's audio paths, and the holder of a processor's
    level readings.

    Its four parameters ("Volume", "Pan", "Mute", "Solo") become a left and a right gain, which
    ramp linearly over 10 ms to each new target and run on across block boundaries. An owner
    either scales its own block (`updateGains`, then `applyGains`) or renders into `workBuffer`
    and calls `applyGainsToWorkBuffer`. Only channels 0 and 1 are scaled; further channels pass.

    The gain and metering operations run on the audio thread and neither lock nor allocate, except
    that `prepare` grows `workBuffer` when the device block outgrows it; owners size it in their
    `prepareToPlay` (`reserveWorkBuffer`) so that this only happens for a host block longer than
    announced. Construction, the state and the MIDI maps belong to the message thread.
*/
class AudioNode  : public juce::Value::Listener
{
public:
    AudioNode();
    ~AudioNode() override;

    void valueChanged (juce::Value&) override {}

    //==============================================================================
    /** Volume, Pan, Mute and Solo write (read) their value state into (from) the tree. */
    void writeState (juce::ValueTree tree);
    void readState (juce::ValueTree tree);

    /** Each of the four parameters reads its MIDI map from the tree. */
    void loadMidiMaps (juce::ValueTree tree);

    /** The four parameters apply the block's learned MIDI and queue their feedback in out. */
    void processMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out);

    //==============================================================================
    /** Grows `workBuffer` to at least numSamples; never shrinks it. Message thread. */
    void reserveWorkBuffer (int numSamples);

    /** Follows the device: grows `workBuffer` to the device block size and sets the ramp length to
        floor(0.01 × rate) samples.
    */
    void prepare() noexcept;

    /** Sets both gain targets from Mute, Pan, Volume and the output scale. */
    void updateGains() noexcept;

    /** Ramps channels 0 and 1 of the block over its length; with no device running the block is
        left as it is.
    */
    void applyGains (juce::AudioBuffer<float>& block) noexcept;

    /** The same on `workBuffer`, over `workLength` samples. */
    void applyGainsToWorkBuffer() noexcept;

    /** An extra linear factor in both gains, from the next `updateGains` on. */
    void setOutputScale (float newScale) noexcept       { outputScale = newScale; }

    /** Meter the block entering (leaving) the owner into the input (output) readings. */
    void measureInput (const juce::AudioBuffer<float>& block) noexcept;
    void measureOutput (const juce::AudioBuffer<float>& block) noexcept;

    /** Follows the device (`prepare`), then meters the first `workLength` samples of `workBuffer`
        into the output readings with the sample player's ballistics.
    */
    void updateLevelMeter() noexcept;

    /** Channels 0 and 1 of a pair of readings as meters on other threads read them: the audio
        thread stores them after each measurement, the readers load them on their timers.
    */
    struct PublishedLevels
    {
        std::array<std::atomic<float>, 2> rms {}, peak {};

        void publish (const juce::Array<float>& rmsReadings, const juce::Array<float>& peakReadings) noexcept;
        float getRms (int channel) const noexcept           { return rms[(size_t) (channel & 1)].load (std::memory_order_relaxed); }
        float getPeak (int channel) const noexcept          { return peak[(size_t) (channel & 1)].load (std::memory_order_relaxed); }
    };

    const PublishedLevels& getPublishedInput() const noexcept   { return publishedInput; }
    const PublishedLevels& getPublishedOutput() const noexcept  { return publishedOutput; }

    const LinearGainRamp& getLeftGain() const noexcept  { return leftGain; }
    const LinearGainRamp& getRightGain() const noexcept { return rightGain; }

    //==============================================================================
    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::AudioBuffer<float> workBuffer { 2, initialWorkLength };
    float outputScale = 1.0f;

    /** Linear readings 0..1 per channel, index 0 left, 1 right; room for eight channels. They
        belong to the audio thread; meters elsewhere read the published copies.
    */
    juce::Array<float> inputRms, inputPeak, outputRms, outputPeak;

    int workLength = 0;

    std::unique_ptr<MidiParam> volumeParam, panParam, muteParam, soloParam;

    /** Whether views offer the Solo button; Solo has no effect on the gains. */
    bool soloEnabled = false;

private:
    static constexpr int initialWorkLength = 512;

    void applyRamps (juce::AudioBuffer<float>& block, int numSamples) noexcept;
    std::array<MidiParam*, 4> getParametersInStateOrder() const noexcept;

    LinearGainRamp leftGain, rightGain;
    PublishedLevels publishedInput, publishedOutput;

    JUCE_DECLARE_NON_COPYABLE (AudioNode)
};
