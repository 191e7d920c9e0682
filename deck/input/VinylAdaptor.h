#pragma once

#include "deck/input/TimecodeDecoder.h"
#include "params/model/MidiParam.h"
#include "plugin/frame/AudioNode.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <vector>

class Turntable;

/** A deck's timecode-vinyl input.

    Once per audio block it takes the selected stereo pair of the processor's input, runs it
    through an input gain stage and lets its `TimecodeDecoder` turn it into one playback speed
    per sample. The decoding settings are MIDI-mappable parameters; their changes reach the
    decoder on the message thread, under the lock that guards each decoded block, which the
    audio thread only tries: a block that finds it held keeps the last block's speeds. The
    adaptor also keeps the input level for the meter and carries the timecode type, the input
    channel and the two filter switches the deck's settings store.

    The deck owns and deletes its adaptor; the adaptor uses nothing of its deck. The deck listens
    to the adaptor's broadcaster; the adaptor sends no change message of its own.
*/
class VinylAdaptor  : public juce::ChangeBroadcaster,
                      public juce::ChangeListener
{
public:
    /** The deck may be null where no deck exists (tests, tools). */
    explicit VinylAdaptor (Turntable* owningDeck);
    ~VinylAdaptor() override;

    /** Block size the speed copy and the input copy hold without allocating. */
    static constexpr int reservedBlockSize = TimecodeDecoder::defaultMaximumBlockSize;

    /** Readies the decoder and the block storage; a rate of 0 leaves the adaptor unprepared,
        so that it decodes nothing.
    */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Decodes the selected pair of one block (audio thread). The MIDI goes to the input gain,
        "Cutoff", "Sharpness" and "Bend" maps; their feedback is added to it. Offline (a
        non-realtime render) the block waits for a setting being handed over rather than keep
        the last speeds.
    */
    void processInput (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool offline = false);

    /** Selects the timecode type by its number in the editor's list (0 "none"). */
    void setTimecodeType (int type);

    /** The first channel of the input pair (the pair is channel, channel + 1); −1 decodes
        nothing. A plug-in always reads its first pair, so there the channel becomes 0.
    */
    void setInputChannel (int channel);
    int getInputChannel() const noexcept                { return inputChannel.load(); }

    /** Copies the decoder's speed output of the last block and returns the copy (the previous
        copy while a setting is being handed to the decoder). Empty after a block that decoded
        nothing (switched off, no pair, no type), so no speed of a record that was outlives it.
    */
    const std::vector<float>& getSpeedBuffer();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    /** The "VinylAdaptor" child of the deck's settings, created when missing. */
    void saveSettings (juce::ValueTree deckSettings);
    void loadSettings (juce::ValueTree deckSettings);

    //==============================================================================
    Turntable* getDeck() const noexcept                 { return deck; }
    const TimecodeDecoder& getDecoder() const noexcept  { return decoder; }

    MidiParam& getBendParam() noexcept                  { return bend; }
    MidiParam& getCutoffParam() noexcept                { return cutoff; }
    MidiParam& getSharpnessParam() noexcept             { return sharpness; }
    MidiParam& getRmsSizeParam() noexcept               { return rmsSize; }
    MidiParam& getAvgSizeParam() noexcept               { return avgSize; }
    MidiParam& getThresholdParam() noexcept             { return threshold; }
    MidiParam& getFreqParam() noexcept                  { return freq; }
    MidiParam& getBandwidthParam() noexcept             { return bandwidth; }
    MidiParam& getInputGainParam() noexcept             { return *inputStage.volumeParam; }
    AudioNode& getInputStage() noexcept                 { return inputStage; }

    /** The input level of each side, rising at once and falling gently, for the meter. */
    float getLeftMeter() const noexcept                 { return leftMeter.load(); }
    float getRightMeter() const noexcept                { return rightMeter.load(); }

    bool isEnabled() const noexcept                     { return enabled.load(); }
    void setEnabled (bool shouldBeEnabled) noexcept     { enabled = shouldBeEnabled; }

    bool isNoiseFilterOn() const noexcept               { return noiseFilterOn.load(); }
    void setNoiseFilterOn (bool shouldBeOn) noexcept    { noiseFilterOn = shouldBeOn; }

    bool isControlFilterOn() const noexcept             { return controlFilterOn.load(); }
    void setControlFilterOn (bool shouldBeOn) noexcept  { controlFilterOn = shouldBeOn; }

private:
    //==============================================================================
    void setUpParameters();
    std::array<MidiParam*, 6> getDecoderSettingParameters() noexcept;

    /** Hands one decoder setting's value to the decoder; the caller holds the lock. */
    void applyDecoderSetting (const MidiParam& setting);

    /** Hands every decoder setting to the decoder. */
    void applyDecoderSettings();
    std::array<MidiParam*, 7> getStoredParameters() noexcept;
    void processMidi (juce::MidiBuffer& midi);
    int selectInputPair (const juce::AudioBuffer<float>& buffer) noexcept;
    void decodePair (const juce::AudioBuffer<float>& buffer, int channel);
    void updateMeters() noexcept;

    //==============================================================================
    TimecodeDecoder decoder;
    Turntable* deck;
    juce::CriticalSection lock;
    std::vector<float> speedCopy;

    // Whether the block in progress is an offline one, and whether the last block was decoded
    // (audio thread only).
    bool waitsForSettings = false, decodedLastBlock = false;
    int preparedRate = 0;

    MidiParam bend, cutoff, sharpness, rmsSize, avgSize, threshold;
    AudioNode inputStage;
    std::atomic<float> leftMeter { 0.0f }, rightMeter { 0.0f };
    std::atomic<int> inputChannel { -1 };
    std::atomic<bool> noiseFilterOn { true }, controlFilterOn { true };
    MidiParam freq, bandwidth;
    std::atomic<bool> enabled { true };

    /** The selected pair, copied so that the gain stage and the band filters work in place. */
    juce::AudioBuffer<float> pairCopy;

    /** The maps' MIDI feedback, gathered apart so no parameter matches another's feedback. */
    juce::MidiBuffer midiFeedback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VinylAdaptor)
};
