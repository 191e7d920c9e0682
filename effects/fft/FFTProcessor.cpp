/*
 * Collects audio on the audio thread and turns it into mel bands only when a view asks.
 * `processInternal` pushes channel 0 into `captureFifo`. `getMelSpectrum` takes a frame from there
 * through `scratch`, `transformFrame` and `computeMelBands` into `displayValues`, then copies the
 * bands out. `setFFTSize` rebuilds the arrays behind this path while holding both locks, so
 * neither side meets a half-changed size.
 */
#include "effects/fft/FFTProcessor.h"

#include "dsp/blocks/AnalysisRoutines.h"
#include "effects/base/InternalEffectFactory.h"

namespace
{
    /** A frame is a tenth of a second of audio: fine enough in frequency for the low end of the
        views, short enough to follow the music.
    */
    constexpr double framesPerSecond = 10.0;

    // Inverse of mel = 2595 · log10 (1 + f / 700): 0 mel gives 0 Hz, 2595 mel gives 700 · (10 - 1)
    // = 6300 Hz.
    float hzOf (float mel) noexcept       { return 700.0f * (std::pow (10.0f, mel / 2595.0f) - 1.0f); }

    /** A bin position as a whole number, held where it cannot overflow the conversion. */
    int binIndex (float position, int half) noexcept
    {
        // One step beyond either end is kept on purpose: a range wholly outside 0 … half then
        // stays outside, and the clipped loop in `computeMelBands` runs zero times.
        return (int) juce::jlimit (-1.0f, (float) half + 1.0f, position);
    }
}

FFTProcessor::FFTProcessor()
    : InternalEffect ("FFT Processor", effectTypeNumber)
{
    enabledParam.setUnitValue (1.0f);
    // `fftSize` starts at 0, so this first call cannot return early and builds the arrays.
    setFFTSize (initialFFTSize);
    // The analyser serves inside the filters and equalisers, whose presets hold its settings.
    presetTracking = false;
    registerEffectParameters (*this);
}

void FFTProcessor::setFFTSize (int requestedSize)
{
    // The callback lock comes first, then `readOutLock`; taking them in the opposite order
    // elsewhere could deadlock.
    const juce::ScopedLock processing (getCallbackLock());
    const juce::ScopedLock readOuts (readOutLock);

    const auto newSize = transformSizeFor (requestedSize, maximumFFTSize);

    if (newSize == fftSize.load())
        return;

    resizeArrays (newSize);
    // Must be stored before `updateWindow`, which takes its length from `fftSize`.
    fftSize = newSize;
    updateWindow();
}

void FFTProcessor::resizeArrays (int newSize)
{
    // The engine takes the order, not the size: 2048 samples give 11.
    fft = std::make_unique<juce::dsp::FFT> (juce::roundToInt (std::log2 (newSize)));
    fftWork.assign ((size_t) (2 * newSize), 0.0f);
    spectrum.assign ((size_t) newSize, {});
    displayValues.assign ((size_t) newSize, 0.0f);
    window.assign ((size_t) newSize, 0.0f);
    scratch.setSize (2, newSize);
    scratch.clear();
    captureFifo.setSize (2 * newSize);
}

void FFTProcessor::updateWindow()
{
    // Taken a second time when called from `setFFTSize`; a JUCE CriticalSection is re-entrant, so
    // this does not block.
    const juce::ScopedLock readOuts (readOutLock);
    window.resize ((size_t) fftSize.load());
    fillAnalysisWindow (window.data(), (int) window.size(), windowType == hannWindow);
}

void FFTProcessor::prepareInternal (double sampleRate, int)
{
    const auto frame = std::isfinite (sampleRate) ? sampleRate / framesPerSecond : 0.0;
    // Limited as a double, before the conversion to int could overflow. At 48 kHz the frame is
    // 4800 samples, raised to 8192.
    setFFTSize ((int) juce::jlimit (0.0, (double) maximumFFTSize, frame));
}

void FFTProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Returning here leaves `signalPresent` and `lastCaptureTime` at their last values.
    if (enabledParam.getUnitValue() == 0.0f || buffer.getNumChannels() == 0)
        return;

    signalPresent = (double) analysisLevel (buffer) >= presenceLevel;
    lastCaptureTime = juce::Time::getMillisecondCounter();
    captureNewestSamples (captureFifo, buffer.getReadPointer (0), buffer.getNumSamples(), fftSize.load());
}

//==============================================================================
bool FFTProcessor::getMelSpectrum (int numBands, std::vector<float>& bands)
{
    const juce::ScopedTryLock readOut (readOutLock);

    if (! readOut.isLocked() || numBands < 1)
        return false;

    const auto size = fftSize.load();

    if (displayValues.size() < (size_t) numBands)
        displayValues.resize ((size_t) numBands, 0.0f);

    const auto ready = captureFifo.getNumReady();

    // With fewer samples than a frame nothing is read: they stay in the FIFO and `scratch` still
    // holds the previous frame, which is transformed again below.
    if (ready >= size)
        captureFifo.read (scratch.getWritePointer (0), size);

    if (ready > 0)
    {
        transformFrame (scratch.getReadPointer (0), true);
        computeMelBands (spectrum.data(), (int) spectrum.size(), displayValues.data(), numBands,
                         getSampleRate(), lowestViewMel, highestViewMel);
    }

    bands.assign (displayValues.begin(), displayValues.begin() + numBands);
    return true;
}

void FFTProcessor::transformFrame (const float* frame, bool applyWindow)
{
    const auto size = fftSize.load();
    std::copy (frame, frame + size, fftWork.begin());
    std::fill (fftWork.begin() + size, fftWork.end(), 0.0f);

    if (applyWindow)
        juce::FloatVectorOperations::multiply (fftWork.data(), window.data(), size);

    // The flag asks only for the non-negative frequencies, so rely on bins 0 … size / 2 alone;
    // `computeMelBands` reads no further.
    fft->performRealOnlyForwardTransform (fftWork.data(), true);

    for (int bin = 0; bin < size; ++bin)
        spectrum[(size_t) bin] = { fftWork[(size_t) (2 * bin)], fftWork[(size_t) (2 * bin + 1)] };
}

void FFTProcessor::computeMelBands (const std::complex<float>* bins, int numBins, float* bands, int numBands,
                                    double sampleRate, float melLow, float melHigh) noexcept
{
    const auto nyquist = (float) (sampleRate * 0.5);

    // Written as a negated comparison so that NaN is rejected too.
    if (! (nyquist > 0.0f) || ! std::isfinite (nyquist))
        return;

    const auto half = numBins / 2;

    for (int i = 0; i < numBands; ++i)
    {
        const auto melLo = melLow + ((float) i / (float) numBands) * (melHigh - melLow);
        const auto melHi = melLow + ((float) (i + 1) / (float) numBands) * (melHigh - melLow);
        const auto lo = hzOf (melLo);
        const auto width = hzOf (melHi) - lo;
        // With 100 view bands, band 0 has lo = 20 Hz and width = 24.6 Hz. For 8192 bins at 48 kHz
        // its range of -4.6 … 44.6 Hz gives bins 0 … 7.
        const auto first = binIndex (std::ceil ((lo - width) / nyquist * (float) half), half);
        const auto last = binIndex (std::floor ((lo + width) / nyquist * (float) half), half);

        if (last < first)
            continue;

        auto sum = 0.0f;

        for (int j = juce::jmax (0, first); j <= juce::jmin (half, last); ++j)
        {
            const auto distance = std::abs (lo - ((float) j / (float) half) * nyquist);

            // The weight falls from 1 at the centre to 0 one width away; a bin half a width off
            // counts 0.5.
            if (distance < width && j < numBins)
                sum += std::hypot (bins[j].real(), bins[j].imag()) * (1.0f - distance / width);
        }

        bands[i] = std::log10 (sum + 1.0f);
    }
}
