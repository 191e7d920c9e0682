#pragma once

#include "effects/base/ModulatedDelayEffect.h"
#include "effects/base/ModulatedDelaySweep.h"
#include "dsp/oscillators/RelaxedAtomic.h"
#include "effects/lfo/WaveGenProcessor.h"

#include <memory>

/** The "Chorus": the input delayed by 10 to 40 ms, the delay swept by an inner "LFO" wave
    generator with a tempo-synced rate; "Stereo" runs the right channel's sweep in opposite phase.

    The output is 0.7 × input + 0.7 × wet. While "Enabled" is off the block passes untouched and
    the state stays as it was, the sweep's phase included.
*/
class ChorusProcessor  : public ModulatedDelayEffect,
                         private ParameterValueObject::Listener
{
public:
    enum ParameterIndex
    {
        mixIndex = 0,
        freqIndex,
        delayIndex,
        depthIndex,
        stereoIndex
    };

    static constexpr int effectTypeNumber = 15;

    /** Scales the de-click coefficient: the sweep rate relative to half the sample rate × 8192,
        the same product the flanger uses.
    */
    static constexpr float smoothingFactor = 32.0f;

    ChorusProcessor();
    ~ChorusProcessor() override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void restoreExtraState (juce::ValueTree tree) override;
    void saveExtraState (juce::ValueTree tree) override;

    /** The base delay (l) and the sweep depth (h) in samples at the device rate, h below l. */
    double getDelayInSamples() const noexcept;
    double getDepthInSamples() const noexcept;

    WaveGenProcessor& getLfo() const noexcept        { return *lfoEffect; }

    /** What the last block left, published for the panel's markers: the delay it drifted to,
        channel one's modulation offset and the delay ring's length, all in samples.
    */
    double getShownDelay() const noexcept            { return shownDelay; }
    double getShownModulation() const noexcept       { return shownModulation; }
    int getShownRingLength() const noexcept          { return shownRingLength; }

    bool smoothingOn = true;

private:
    void addParameters();
    void processChunk (juce::AudioBuffer<float>& block);
    void valueObjectChanged (ParameterValueObject& changed) override;
    void publishSweep() noexcept;

    std::unique_ptr<WaveGenProcessor> lfoEffect;
    juce::AudioBuffer<float> delayRing, wetBuffer;
    ModulatedDelaySweep sweep;
    ParameterValueObject::Ptr stereoValue;

    int preparedBlockSize = 0;
    int writePosition = 0;

    RelaxedAtomic<double> shownDelay { 0.0 }, shownModulation { 0.0 };
    RelaxedAtomic<int> shownRingLength { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChorusProcessor)
};
