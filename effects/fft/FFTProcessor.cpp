#include "effects/fft/FFTProcessor.h"

#include "dsp/blocks/AnalysisRoutines.h"
#include "effects/base/InternalEffectFactory.h"

namespace
{
    /** A frame is a tenth of a second of audio: fine enough in frequency for the low end of the
        views, short enough to follow the music.
    */
    constexpr double framesPerSecond = 10.0;
}

FFTProcessor::FFTProcessor()
    : InternalEffect ("FFT Processor", effectTypeNumber)
{
    enabledParam.setUnitValue (1.0f);
    setFFTSize (initialFFTSize);
    registerEffectParameters (*this);
}

void FFTProcessor::setFFTSize (int requestedSize)
{
    const juce::ScopedLock processing (getCallbackLock());
    const juce::ScopedLock readOuts (readOutLock);

    const auto newSize = transformSizeFor (requestedSize, maximumFFTSize);

    if (newSize == fftSize.load())
        return;

    resizeArrays (newSize);
    fftSize = newSize;
    updateWindow();
}

void FFTProcessor::resizeArrays (int newSize)
{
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
    const juce::ScopedLock readOuts (readOutLock);
    window.resize ((size_t) fftSize.load());
    fillAnalysisWindow (window.data(), (int) window.size(), windowType == hannWindow);
}

void FFTProcessor::prepareInternal (double sampleRate, int)
{
    const auto frame = std::isfinite (sampleRate) ? sampleRate / framesPerSecond : 0.0;
    setFFTSize ((int) juce::jlimit (0.0, (double) maximumFFTSize, frame));
}

void FFTProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (enabledParam.getUnitValue() == 0.0f || buffer.getNumChannels() == 0)
        return;

    signalPresent = (double) analysisLevel (buffer) >= presenceLevel;
    lastCaptureTime = juce::Time::getMillisecondCounter();
    captureNewestSamples (captureFifo, buffer.getReadPointer (0), buffer.getNumSamples(), fftSize.load());
}
