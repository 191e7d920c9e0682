#pragma once

#include "dsp/blocks/SampleFifo.h"
#include "effects/base/InternalEffect.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <complex>
#include <vector>

/** "FFT Processor": a pass-through analyser that the filter and equaliser effects embed to feed
    their spectrum views (and an effect of its own, type 12, that is never offered in the rack).

    Each block it measures the level, notes when it ran, and hands the newest samples of channel 0
    to `captureFifo`; the audio leaves untouched. The views transform those samples on the message
    thread with the transform engine, window and arrays held here, sized for one frame of
    `fftSize` samples (a tenth of a second at the device rate, raised to a power of two).

    Threads: `processInternal` (audio) writes only `captureFifo`, `signalPresent` and
    `lastCaptureTime`. `setFFTSize` runs under the callback lock and `readOutLock`; the views'
    read-outs hold `readOutLock` while they use the arrays. The audio thread never takes it.
*/
class FFTProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 12;

    /** The frame a new analyser starts with, before the first preparation. */
    static constexpr int initialFFTSize = 2048;

    /** The largest frame: 1.4 s at 48 kHz, more than any view asks for (a tenth of a second at
        the device rate), and what keeps the arrays of a mistaken request bounded.
    */
    static constexpr int maximumFFTSize = 65536;

    /** `windowType` of the Hann window; any other value gives a rectangular one. */
    static constexpr int hannWindow = 1;

    FFTProcessor();

    void releaseResources() override {}

    /** Sizes the transform and every array for frames of requestedSize samples raised to the
        next power of two (1 … maximumFFTSize). A change empties `captureFifo` and zeroes the
        display values, so the views start again from silence.
    */
    void setFFTSize (int requestedSize);

    /** Fills `window` for the current `fftSize` and `windowType`. */
    void updateWindow();

    //==============================================================================
    /** The mel values of 20 Hz and 20 kHz, the span of every spectrum view. */
    static constexpr float lowestViewMel = 31.748415f;
    static constexpr float highestViewMel = 3816.9136f;

    /** The spectrum a view shows: the newest frame of `captureFifo` (or the previous one again,
        until a whole new frame has arrived), windowed, transformed and reduced to numBands mel
        bands from 20 Hz to 20 kHz (each log10 (1 + weighted magnitude): 0 for silence), copied
        into bands. With nothing captured since the last query the previous bands come back.

        Returns false, leaving bands as they are, while a size change holds the arrays: the
        caller shows its previous frame. Message thread; the audio thread never waits for it.
    */
    bool getMelSpectrum (int numBands, std::vector<float>& bands);

    /** The forward transform of one frame of fftSize samples (windowed when asked) into
        `spectrum`. The caller holds `readOutLock`.
    */
    void transformFrame (const float* frame, bool applyWindow);

    /** Reduces the non-negative half of a spectrum of numBins bins at sampleRate to numBands
        mel bands between melLow and melHigh: each a triangle of bin magnitudes centred on the
        band's lower edge and reaching one band width either side, written as log10 (1 + sum).
        A band whose triangle holds no bin keeps its value; nothing is written at a sample rate
        that is not positive.
    */
    static void computeMelBands (const std::complex<float>* spectrum, int numBins, float* bands, int numBands,
                                 double sampleRate, float melLow, float melHigh) noexcept;

    /** Frames of a tenth of a second at the new rate. */
    void prepareInternal (double sampleRate, int blockSize) override;

    /** Measures and captures the block while "Enabled" is on; the audio passes unchanged. */
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    //==============================================================================
    std::unique_ptr<juce::dsp::FFT> fft;

    /** Work area of the real-only transforms: 2 × fftSize. */
    std::vector<float> fftWork;

    /** The latest forward transform: fftSize bins. */
    std::vector<std::complex<float>> spectrum;

    /** Values handed to the views; fftSize entries, zeroed with every size change. */
    std::vector<float> displayValues;

    std::vector<float> window;
    int windowType = hannWindow;

    /** The newest samples of channel 0, room for two frames. */
    SampleFifo captureFifo;

    /** One frame read out of `captureFifo` (two channels, channel 0 used). */
    juce::AudioBuffer<float> scratch;

    /** The current frame size, always a power of two. */
    std::atomic<int> fftSize { 0 };

    /** True when the last block's level was at least `presenceLevel`. */
    std::atomic<bool> signalPresent { false };

    /** `juce::Time::getMillisecondCounter` at the last block measured. */
    std::atomic<juce::uint32> lastCaptureTime { 0 };

    juce::CriticalSection readOutLock;

    /** The level from which a block counts as signal: −100 dB. */
    static constexpr double presenceLevel = 1.0e-5;

private:
    void resizeArrays (int newSize);

    JUCE_DECLARE_NON_COPYABLE (FFTProcessor)
};
