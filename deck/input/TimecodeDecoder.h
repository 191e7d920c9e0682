#pragma once

#include "deck/input/PrecisionBiquad.h"
#include "deck/input/TimecodeEvent.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

/** Turns the stereo signal of a timecode record into a playback speed for every sample.

    A timecode record carries a sine on both channels, a quarter period apart. The decoder times
    the crossings of the left channel through its running mean, derives the carrier frequency and
    so the speed (1 nominal, 0 standing still, negative backwards), takes the direction from the
    right channel at each crossing, rejects implausible readings and smooths the result. It also
    measures the signal level, for the input meter and to tell a signal from its absence.

    The owner serialises every call: construct, `prepare`, then `process` once per block, with
    settings changed between blocks. The decoder has no lock and reads no parameters itself.
*/
class TimecodeDecoder
{
public:
    TimecodeDecoder();

    /** The block size storage is reserved for when the owner names none (or a smaller one). */
    static constexpr int defaultMaximumBlockSize = 1544;

    /** Readies the decoder for a sample rate; 0 is taken as 44100. Storage for blocks of up to
        maximumBlockSize samples is reserved here, so that decoding them allocates nothing.
        The control filter restarts at 10 Hz; every other setting is kept.
    */
    void prepare (double sampleRate, int maximumBlockSize = defaultMaximumBlockSize);

    /** Decodes one block. Both channels are band filtered in place when the noise filter is on.
        Afterwards the speed output holds one value per sample and the level outputs the level
        at the last sample. An idle or unprepared decoder leaves its outputs as they were.
    */
    void process (float* left, float* right, int numSamples);

    //==============================================================================
    /** Selects a timecode type by its number (0 "none" … 7 "mixvibes CDJ"); any other number
        selects no carrier, so nothing is decoded.
    */
    void setTimecodeType (int type);

    /** The signed nominal carrier of a timecode type in Hz; 0 for "none" and unknown types. */
    static float carrierForType (int type) noexcept;

    /** Recomputes the band filters around the carrier; does nothing before `prepare`. */
    void updateBandFilters();

    /** Low-pass over the speed output, at a corner in Hz with a bandwidth of 0..1 (which sets its
        damping). Does nothing before `prepare`.
    */
    void setControlFilter (float frequencyHz, float bandwidth);

    /** Width of the band filter, 0 (three octaves each side of the carrier) to 1 (on it). */
    void setSharpness (float newSharpness);

    /** Half width of the hysteresis band around each channel's running mean. */
    void setThreshold (float newThreshold) noexcept              { threshold = newThreshold; }
    void setActive (bool shouldBeActive) noexcept                 { active = shouldBeActive; }

    /** Length of the running means ("Avg Size"), kept in milliseconds and converted to samples
        at every `prepare` and change, never below one sample.
    */
    void setAverageLengthMs (float milliseconds);

    /** Length of the level window ("RMS Size"); like `setAverageLengthMs`. A new length resizes
        and clears the window at the next sample processed.
    */
    void setLevelWindowMs (float milliseconds);

    void setCutoffLevel (float decibels) noexcept                 { cutoffLevel = decibels; }
    void setInputGain (float decibels) noexcept                   { inputGain = decibels; }
    void setNoiseFilterOn (bool shouldBeOn) noexcept              { noiseFilterOn = shouldBeOn; }
    void setControlFilterOn (bool shouldBeOn) noexcept            { controlFilterOn = shouldBeOn; }

    //==============================================================================
    /** The speed of every sample of the last decoded block. */
    const std::vector<float>& getSpeedOutput() const noexcept     { return speedOutput; }

    /** Both sides carry the same combined RMS level of the last sample decoded. */
    float getLeftLevel() const noexcept                           { return leftLevel; }
    float getRightLevel() const noexcept                          { return rightLevel; }

    /** The current speed estimate, before the output ramp and control filter. */
    float getSpeed() const noexcept                               { return speed; }

    /** False while searching for a signal, true while tracking one. */
    bool isArmed() const noexcept                                 { return armed; }

    int getTimecodeType() const noexcept                          { return timecodeType; }
    float getCarrier() const noexcept                             { return carrier; }
    int getSampleRate() const noexcept                            { return sampleRate; }
    int getMeanLength() const noexcept                            { return meanLength; }
    int getWindowLength() const noexcept                          { return windowLength; }
    float getControlFilterFrequency() const noexcept              { return controlFilterFrequency; }
    float getThreshold() const noexcept                           { return threshold; }
    float getSharpness() const noexcept                           { return sharpness; }
    float getCutoffLevel() const noexcept                         { return cutoffLevel; }
    float getInputGain() const noexcept                           { return inputGain; }
    bool isNoiseFilterOn() const noexcept                         { return noiseFilterOn; }
    bool isControlFilterOn() const noexcept                       { return controlFilterOn; }
    bool isActive() const noexcept                                { return active; }

private:
    //==============================================================================
    bool isDecoding() const noexcept;
    int lengthInSamples (std::optional<float> milliseconds, int currentLength) const noexcept;
    void clearLevelWindow() noexcept;
    void resumLevelWindow() noexcept;
    void resetSignalState() noexcept;
    static bool replaceBadSamples (float* samples, int numSamples) noexcept;

    void decodeSample (int index, float left, float right, float cutoff, int numSamples);
    float measureLevel (float left, float right);
    void updateMeans (float left, float right) noexcept;
    bool isCrossing (float left) const noexcept;
    void takeReading (int index, float left, float level);
    void loseSignal (int index, float level);
    void decayWithoutCrossings (int index, float level, int numSamples);
    void updateHysteresis (float left, float right) noexcept;
    double makePlausible (double reading, double prediction) noexcept;
    void addEvent (int index, float level);
    void renderSpeedOutput (int numSamples);
    void setRampTarget (float newTarget) noexcept;

    //==============================================================================
    std::vector<float> speedOutput;
    std::vector<TimecodeEvent> events;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputRamp { 0.0f };
    float slope = 0.0f;
    float previousLeft = 0.0f;

    std::vector<float> levelWindow;
    int windowPosition = 0;
    float windowSum = 0.0f;

    int meanLength, windowLength;
    std::optional<float> meanLengthMs, windowLengthMs;
    float threshold = 0.01f;
    bool leftHigh = false, rightHigh = false;
    float leftMean = 0.0f, rightMean = 0.0f;

    int sampleRate = 0;
    float speed = 1.0f;
    float samplesSinceCrossing = 0.0f;
    bool armed = false;
    bool lastReadingFlipped = false;
    float lastSlowStartReading = 0.0f;
    float cutoffLevel = -30.0f;
    float inputGain = 0.0f;
    float leftLevel = 0.0f, rightLevel = 0.0f;

    int timecodeType = 0;
    float carrier = 0.0f;
    bool noiseFilterOn = true;
    PrecisionBiquad lowPassFilters[2], highPassFilters[2];
    float sharpness = 0.5f;
    bool controlFilterOn = true;
    PrecisionBiquad controlFilter;
    float controlFilterFrequency = 10.0f;
    bool active = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimecodeDecoder)
};
