#pragma once

#include "appdata/MySharedData.h"
#include "deck/input/PrecisionBiquad.h"
#include "params/model/MidiParam.h"
#include "platform/RealtimeAsyncUpdater.h"

#include <atomic>
#include <functional>
#include <vector>

class Turntable;

/** Lets a MIDI controller's jog wheel or platter scratch a deck.

    While the platter is touched, the wheel's messages set the platter speed; once it is released
    the platter speed glides back to the deck's own speed at a rate set by the deck's "Friction".
    Each block the adaptor produces, per sample, the platter speed minus the deck's play speed;
    the deck adds it to its speeds while it is touched.

    Two readings exist. Position: one controller (the one mapped to the deck's "Touch") counts up
    or down by one per step of the wheel, and the time between steps gives the speed; the deck
    counts as touched while this mode is on. Velocity: separate forward and back tick messages,
    learned here, drive the platter while "Touch" is on; the time between ticks and the size of
    each step give the speed.

    `processMidi` runs on the audio thread and allocates nothing at a steady block size: the
    output and the pending speed events are reserved in `prepare`. A tick learn runs in
    `processMidi` too, but the mapping it makes and the notices it shows are handed over to the
    message thread. The mode and the learn flags are written by the editor on the message thread.
*/
class TurntableMidiAdaptor  : public juce::ChangeListener,
                              private RealtimeAsyncUpdater
{
public:
    enum Mode { velocityMode = 0, positionMode = 1 };

    explicit TurntableMidiAdaptor (Turntable& owningDeck);
    ~TurntableMidiAdaptor() override;

    /** Readies the platter ramp (5 ms) and the control filter; the block storage grows to the
        block size.
    */
    void prepare (double sampleRate, int blockSize);

    /** Reads one block's MIDI and fills the output. Audio thread. */
    void processMidi (const juce::MidiBuffer& midi, int numSamples) noexcept;

    /** Platter speed minus the deck's play speed, per sample of the last block. */
    const std::vector<float>& getOutput() const noexcept         { return output; }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Sets the control filter from "Freq" and "BW"; nothing without a sample rate. */
    void updateControlFilter();

    //==============================================================================
    /** The editor's "Learn" buttons: the next forward (back) wheel tick becomes the mapping of
        "Tick Forward" ("Tick Back"). A learn without a usable message ends after 5 s.
    */
    void startLearningForward()                                 { startLearning (learningForward); }
    void startLearningBack()                                    { startLearning (learningBack); }
    bool isLearning() const noexcept                            { return learningForward.load() || learningBack.load(); }

    int getMode() const noexcept                                { return mode.load(); }
    void setMode (int newMode) noexcept                         { mode = newMode; }

    bool isControlFilterOn() const noexcept                     { return controlFilterOn.load(); }
    void setControlFilterOn (bool shouldBeOn) noexcept          { controlFilterOn = shouldBeOn; }

    /** The platter speed the ramp heads for. */
    float getPlatterTarget() const noexcept                     { return platter.getTargetValue(); }

    //==============================================================================
    /** Listens to the MIDI input device of that name, or to all of them for "all". Outside the
        standalone program the devices are switched on the message thread, later.
    */
    void listenToDevice (const juce::String& deviceName);
    juce::String getPreferredDevice() const                     { return preferredDevice; }

    /** Switches each of the devices on when the name selects it ("all", or its own name), and
        off otherwise. Message thread.
    */
    using DeviceSwitch = std::function<void (const juce::String& identifier, bool enabled)>;
    static void enableDevices (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& deviceName,
                               const DeviceSwitch& setEnabled);

    /** The "QL_MIDIAdaptor" child of the deck's settings, created when missing. */
    void saveSettings (juce::ValueTree deckSettings);
    void loadSettings (juce::ValueTree deckSettings);

    //==============================================================================
    /** Control filter frequency (10..50 Hz) and bandwidth (0..100 %). */
    MidiParam freq { "Freq", juce::NormalisableRange<float> (0.0f, 1.0f) };
    MidiParam bandwidth { "BW", juce::NormalisableRange<float> (0.0f, 1.0f) };

    /** The learn's clock in milliseconds; tests replace it. */
    std::function<juce::uint32()> getMilliseconds { [] { return juce::Time::getMillisecondCounter(); } };

    /** The MIDI inputs `listenToDevice` walks; tests replace it. */
    std::function<juce::Array<juce::MidiDeviceInfo>()> getMidiInputs { [] { return juce::MidiInput::getAvailableDevices(); } };

private:
    struct SpeedEvent
    {
        double time;
        float speed;
    };

    /** A learned tick mapping or a timeout waiting for the message thread. */
    struct LearnResult
    {
        juce::MidiMessage message, mapped;
        bool forward = false, mappingPending = false, timeoutPending = false;
    };

    void startLearning (std::atomic<bool>& flag);
    void learnTicks (const juce::MidiBuffer& midi) noexcept;
    bool learnTick (const juce::MidiMessage& message) noexcept;
    void readPositions (const juce::MidiBuffer& midi, int numSamples) noexcept;
    void readVelocities (const juce::MidiBuffer& midi, int numSamples) noexcept;
    void readTick (const juce::MidiMessage& message, int samplePosition) noexcept;
    bool matchesCandidate (MidiParam& tick, const juce::MidiMessage& message, int direction, int& multiplier) noexcept;
    void addSpeedEvent (double time, float speed) noexcept;
    void renderSpeed (int numSamples) noexcept;
    void takePendingCoefficients() noexcept;
    float deckPlaySpeed() const noexcept;
    void handleAsyncUpdate() override;

    std::atomic<int> mode { velocityMode };
    float lastControllerValue = 0.0f;
    float timeSinceStep = 0.0f;
    juce::SharedResourcePointer<MySharedData> shared;
    Turntable& deck;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> platter { 0.0f };
    double lastTickTime = -1.0;
    std::atomic<double> sampleRate { 0.0 };
    std::vector<SpeedEvent> speedEvents;
    std::vector<float> output;
    std::atomic<bool> learningForward { false }, learningBack { false };
    std::atomic<juce::uint32> learnStart { 0 };
    juce::String preferredDevice { "all" };
    std::atomic<bool> controlFilterOn { true };
    PrecisionBiquad controlFilter;

    // New filter coefficients from the message thread, taken up at the start of a block.
    PrecisionBiquad::Coefficients pendingCoefficients;
    bool coefficientsPending = false;
    juce::SpinLock coefficientsLock;

    LearnResult learnResult;
    juce::SpinLock learnResultLock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TurntableMidiAdaptor)
    JUCE_DECLARE_NON_COPYABLE (TurntableMidiAdaptor)
};
