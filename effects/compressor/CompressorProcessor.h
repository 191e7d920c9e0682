#pragma once

#include "dsp/blocks/LinearGainRamp.h"
#include "dsp/blocks/SampleFifo.h"
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/compressor/GainCurve.h"
#include "effects/base/InternalEffect.h"

#include <array>
#include <atomic>
#include <vector>

/** "Compressor": one detector and gain computer for downward and upward compression and
    expansion.

    The detector follows the RMS of a sliding window (or a peak follower) of the detection pair,
    smooths it with attack and release times and turns it into a gain per sample; the gain acts
    on the main pair, which a lookahead ring can delay so that the gain moves before the sound
    that causes it. Around that core: a soft knee, automatic release, a feedback detector, stereo
    link, mid/side operation, an external side-chain pair in channels 2 and 3, a filter in the
    detector path, pre-gain, post-gain or automatic make-up, three output shapers and an
    audition switch that outputs what the detector hears.

    The panel reads the meter values, the six level histories and the transfer curve; it writes
    the mode, the mid/side routing and the audition flag. These are single words, read once per
    block. Blocks longer than the prepared size are processed in pieces, so the audio thread
    never allocates.
*/
class CompressorProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 37;

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        preGainIndex = 0,
        thresholdIndex,
        ratioIndex,
        attackIndex,
        releaseIndex,
        kneeIndex,
        lookaheadIndex,
        windowIndex,
        postGainIndex,
        autoMakeupIndex,
        sidechainIndex,
        midSideModeIndex,
        stereoLinkIndex,
        autoReleaseIndex,
        feedbackModeIndex,
        usePeakIndex,
        softClipIndex,
        saturationIndex,
        tanhSaturationIndex,
        filterEnabledIndex,
        filterFreqIndex,
        filterResIndex,
        mixIndex,
        numParameters
    };

    /** The compressor modes. */
    enum Mode
    {
        downwardCompression = 0,
        upwardCompression,
        downwardExpansion,
        upwardExpansion
    };

    /** What drives the mid or the side gain in mid/side operation. */
    enum Routing
    {
        byMidDetector = 0,
        bySideDetector,
        notCompressed
    };

    /** The range of `historyRate`, values pushed into the level histories per second: the
        panel's zoom spans about 0.2 s to 5 s of its width at these ends.
    */
    static constexpr float slowestHistoryRate = 100.0f;
    static constexpr float fastestHistoryRate = 2000.0f;
    static constexpr float defaultHistoryRate = 1000.0f;

    /** The longest window the rings are reserved for (the top of "Window"). */
    static constexpr int maximumWindow = 1000;

    static constexpr int historyCapacity = 1000;

    CompressorProcessor();
    ~CompressorProcessor() override;

    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** Main buses of 2 to 4 channels, in and out. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Stores the play head and hands it on to the detector filter. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void saveExtraState (juce::ValueTree tree) override;
    void restoreExtraState (juce::ValueTree tree) override;

    void parameterValueChanged (int parameterIndex, float newValue) override;

    /** Stores the mode and marks the transfer curve stale. */
    void setCompressorMode (int mode) noexcept;

    /** The gain reduction in dB for a detector level (positive values reduce the gain). */
    float computeGainReduction (float level) const noexcept;

    /** The gain computer with the settings in force now. */
    GainCurve currentCurve() const noexcept;

    /** The negated reduction: the gain in dB the detector applies at that level. */
    float getGainReductionDb (float level) const noexcept     { return -computeGainReduction (level); }

    /** The lookahead in samples, the delay the main pair goes through. */
    int getLookaheadSamples() const noexcept;

    /** A lookahead time in samples at a rate, rounded down. */
    static int lookaheadSamplesFor (float milliseconds, double sampleRate) noexcept;

    /** Redraws `curvePath` when the curve is stale; refreshes the cached knee. Message thread. */
    void rebuildTransferCurve();

    //==============================================================================
    // Settings the panel writes.
    std::atomic<int> compressorMode { downwardCompression };
    std::atomic<int> midRouting { byMidDetector }, sideRouting { notCompressed };
    std::atomic<bool> midSideMode { false }, audition { false };

    /** Values pushed into the level histories per second (the panel's zoom); read once per
        block and held within slowestHistoryRate … fastestHistoryRate there.
    */
    std::atomic<float> historyRate { defaultHistoryRate };

    // The cache the audio code reads, filled from the parameters.
    std::atomic<float> thresholdDb { -15.0f }, ratio { 0.5f }, knee { 0.0f };
    std::atomic<float> attackMs { 1.0f }, releaseMs { 10.0f }, lookaheadMs { 0.0f }, windowLength { 16.0f };
    std::atomic<bool> feedbackMode { false };

    // Values for the panel.
    juce::Path curvePath;
    std::atomic<bool> curveNeedsRebuild { true };
    std::atomic<float> inputLevel { 0.0f }, outputLevel { 0.0f };
    std::array<std::atomic<float>, 2> detectorLevel {};

    /** The RMS of the detection pair (channels 0 and 1, or 2 and 3 on the side-chain) at the
        end of each block, after all processing: the multiband panel's band levels.
    */
    std::array<std::atomic<float>, 2> channelOutputLevels {};

    /** How much the active output shapers moved the block's peak, as a share of it (0 … 1; 0
        while none acts): the panel's shaper lamp.
    */
    std::atomic<float> shaperLevel { 0.0f };
    std::array<SampleFifo, 2> inputHistoryFifo, outputHistoryFifo, gainHistoryFifo;

    /** The filter in the detector path, held still (no LFO); parameters 19 to 21 are linked
        to its "Enabled", "Freq" and "Res".
    */
    AutoFilterProcessor filterStage;

private:
    struct DetectorChannel
    {
        std::vector<float> window;
        int windowLength = 0, writeIndex = 0;
        float sum = 0.0f, peak = 0.0f, envelope = 0.0f;
        int meterCounter = 0;
        std::vector<float> gains;
    };

    /** The per-block settings, read once from the parameters and the cache. */
    struct BlockSettings
    {
        int detectionChannel;
        bool midSide, sidechain, autoRelease, usePeak, historyRunning;
        float stereoLink, historyRate;
        double attack, release;
        GainCurve curve;
    };

    // Construction (CompressorProcessor.cpp).
    static BusesProperties compressorBuses();
    void addParameters();
    MidiParam* addLevel (const juce::String& name, const juce::String& shortName, float start, float end, float value, const juce::String& units, float skew = 1.0f);
    MidiParam* addToggle (const juce::String& name, const juce::String& shortName, juce::Colour colour);
    MidiParam* addShaper (const juce::String& name, juce::Colour colour);
    void copyCachedSettings();
    void refreshKnee() noexcept;
    void updateLatency();
    float cachedTime (ParameterIndex index) const;

    // The block (CompressorProcessing.cpp).
    void processPiece (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi);
    BlockSettings readBlockSettings (int numChannels) const noexcept;
    void measureInput (const juce::AudioBuffer<float>& block, int d) noexcept;
    void applyPreGain (juce::AudioBuffer<float>& block) noexcept;
    void splitDetection (const juce::AudioBuffer<float>& block, const BlockSettings& settings) noexcept;
    void runDetector (int numSamples, const BlockSettings& settings) noexcept;
    void detectChannel (int channel, const float* samples, int numSamples, const BlockSettings& settings, double& release) noexcept;
    void pushHistory (int channel, float rms, float gain) noexcept;
    void applyLookahead (juce::AudioBuffer<float>& block) noexcept;
    void applyGains (juce::AudioBuffer<float>& block, const BlockSettings& settings) noexcept;
    void applyMidSideGains (juce::AudioBuffer<float>& block) noexcept;
    void applyMakeup (juce::AudioBuffer<float>& block, const BlockSettings& settings) noexcept;
    void applyShapers (juce::AudioBuffer<float>& block) noexcept;
    void recoverIfNotFinite (juce::AudioBuffer<float>& block) noexcept;
    void measureOutput (const juce::AudioBuffer<float>& block, int d) noexcept;
    void resetDetector() noexcept;

    float proportionOf (ParameterIndex index) const noexcept;
    float valueOf (ParameterIndex index) const noexcept;

    std::array<DetectorChannel, 2> detectors;
    std::array<float, 2> inputLevels {};

    juce::AudioBuffer<float> lookaheadRing { 2, 441 };
    int ringWritePosition = 0;
    juce::AudioBuffer<float> detectionBuffer, midSideBuffer, scratchBuffer;

    float lastPreGain = 0.0f;
    std::array<LinearGainRamp, 2> makeupGains;
    int largestPiece = 0;

    JUCE_DECLARE_NON_COPYABLE (CompressorProcessor)
};
