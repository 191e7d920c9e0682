#include "effects/vocoder/Vocoder.h"

#include "effects/base/InternalEffectFactory.h"

#include <cmath>
#include <cstring>
#include <numeric>

namespace
{
    /** The frame holds at least one sample per hop. */
    constexpr int smallestTransformSize = 4;

    /** A frame has four hops: each sample is in four overlapping frames. */
    constexpr int hopsPerFrame = 4;

    /** Bins weaker than this carry no phase worth following. */
    constexpr float silentMagnitude = 1.0e-5f;

    /** 2π in single precision, as the phase arithmetic uses it. */
    constexpr float twoPi = 6.2831855f;

    /** "Pitch Shift" starts at no shift, in the middle of its control. */
    constexpr float centreProportion = 0.5f;

    /** The phase brought into −π … π. */
    float wrapPhase (double phase) noexcept
    {
        return (float) (phase - std::floor ((float) phase / twoPi + 0.5f) * (double) twoPi);
    }

    void zero (std::vector<float>& values) noexcept
    {
        std::fill (values.begin(), values.end(), 0.0f);
    }
}

Vocoder::Vocoder()
    : InternalEffect ("Vocoder", effectTypeNumber)
{
    addParameters();
    registerEffectParameters (*this);
}

void Vocoder::addParameters()
{
    addParameter (std::make_unique<MidiParam> ("Mix", mixParam));

    auto* shift = addParameter (std::make_unique<MidiParam> ("Pitch Shift", juce::NormalisableRange<float> (0.0f, 1.0f)));
    shift->setRange (-largestShiftSemitones, largestShiftSemitones);
    shift->setDefaultValue (centreProportion, true);
    shift->setUnitValue (0.0f);
    shift->setUnits ("semis");
}

void Vocoder::parameterValueChanged (int, float)
{
    if (shared->getCurrentSampleRate() != 0.0)
        announceChange();
}

void Vocoder::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    transform.setPlayHead (newPlayHead);
}

//==============================================================================
void Vocoder::prepareInternal (double sampleRate, int maximumBlockSize)
{
    transform.prepareToPlay (sampleRate, maximumBlockSize);
    transform.setFFTSize (juce::jmax (maximumBlockSize, smallestTransformSize));

    transformSize = transform.fftSize.load();
    hopSize = transformSize / hopsPerFrame;
    preparedBlockSize = juce::jmax (1, maximumBlockSize);
    resizeArrays (transformSize, preparedBlockSize);

    // Blocks that end inside a hop wait for it: by the most any block size of this kind can
    // leave unfinished, none at multiples of the hop.
    const auto latency = hopSize - std::gcd (preparedBlockSize, hopSize);
    setLatencySamples (latency);

    readyCount = latency;
    outputDebt = 0;
    gatheredCount = 0;
}

void Vocoder::resizeArrays (int frameSize, int maximumBlockSize)
{
    for (auto* values : { &analysisFrame, &synthesisFrame, &binMagnitude, &lastPhase, &binFrequency,
                          &shiftedMagnitude, &shiftedFrequency, &phaseSum, &outputAccumulator })
        values->assign ((size_t) frameSize, 0.0f);

    outputSpectrum.assign ((size_t) frameSize, {});

    // A block's worth of output, the hop its end may leave unfinished and the latency.
    outputQueue.assign ((size_t) (maximumBlockSize + 2 * (frameSize / hopsPerFrame)), 0.0f);
}

//==============================================================================
void Vocoder::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = juce::jmin (buffer.getNumChannels(), 2);

    if (numSamples <= 0 || numChannels <= 0 || hopSize <= 0)
        return;

    const auto semitones = getEffectParameter (pitchShiftIndex).getUnitValue();
    const auto ratio = (float) std::pow (2.0, (double) semitones / 12.0);

    // A block longer than prepared goes through in pieces the queues were sized for.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        const auto length = juce::jmin (preparedBlockSize, numSamples - start);
        auto* channel0 = buffer.getWritePointer (0, start);

        analyseAndResynthesise (channel0, length, ratio);
        takeOutput (channel0, length);

        if (numChannels > 1)
            buffer.copyFrom (1, start, channel0, length);
    }
}

void Vocoder::analyseAndResynthesise (const float* input, int numSamples, float ratio) noexcept
{
    for (int done = 0; done < numSamples;)
    {
        const auto count = juce::jmin (hopSize - gatheredCount, numSamples - done);
        std::memcpy (analysisFrame.data() + hopSize + gatheredCount, input + done, sizeof (float) * (size_t) count);
        gatheredCount += count;
        done += count;

        if (gatheredCount == hopSize)
        {
            processHop (ratio);
            gatheredCount = 0;
        }
    }
}

void Vocoder::processHop (float ratio) noexcept
{
    analyse();
    mapPitch (ratio);
    synthesise();
    queueFinishedHop();

    // The hop just analysed is the first half of the next frame.
    std::memcpy (analysisFrame.data(), analysisFrame.data() + hopSize, sizeof (float) * (size_t) hopSize);
}

void Vocoder::analyse() noexcept
{
    const auto n = transformSize;
    const auto half = n / 2;
    const auto delta = twoPi / (float) n;
    auto* work = transform.fftWork.data();

    // Two hops of input under a Hann window of their length (every second value of the frame's).
    std::fill (work, work + 2 * n, 0.0f);

    for (int j = 0; j < half; ++j)
        work[j] = analysisFrame[(size_t) j] * transform.window[(size_t) (2 * j)];

    transform.fft->performRealOnlyForwardTransform (work, true);

    for (int j = 0; j < half; ++j)
    {
        const auto magnitude = std::hypot (work[2 * j], work[2 * j + 1]);
        binMagnitude[(size_t) j] = magnitude;

        if (magnitude < silentMagnitude)
        {
            binFrequency[(size_t) j] = (float) j;
            lastPhase[(size_t) j] = 0.0f;
            continue;
        }

        // The phase advance beyond the bin's own gives its true frequency, in bins.
        const auto phase = std::atan2 (work[2 * j + 1], work[2 * j]);
        const auto advance = (double) phase - (double) lastPhase[(size_t) j] - (double) j * delta * hopSize;
        binFrequency[(size_t) j] = (float) j + (float) ((double) wrapPhase (advance) * n / hopSize / twoPi);
        lastPhase[(size_t) j] = phase;
    }
}

void Vocoder::mapPitch (float ratio) noexcept
{
    zero (shiftedMagnitude);
    zero (shiftedFrequency);
    std::fill (outputSpectrum.begin(), outputSpectrum.end(), std::complex<float>());

    const auto n = transformSize;

    for (int j = 0; j < n / 2; ++j)
    {
        const auto k = (int) std::floor ((double) j * ratio + 0.5);

        if (k >= n || k < 0)
            break;

        auto& magnitude = shiftedMagnitude[(size_t) k];
        magnitude += binMagnitude[(size_t) j];

        if (magnitude < silentMagnitude)
            phaseSum[(size_t) k] = 0.0f;

        shiftedFrequency[(size_t) k] = binFrequency[(size_t) j] * ratio;
    }
}

void Vocoder::synthesise() noexcept
{
    const auto n = transformSize;
    const auto half = n / 2;
    const auto step = twoPi / (float) n * (float) hopSize;
    auto* work = transform.fftWork.data();

    std::fill (work, work + 2 * n, 0.0f);

    for (int j = 0; j < half; ++j)
    {
        const auto magnitude = shiftedMagnitude[(size_t) j];
        auto phase = wrapPhase (phaseSum[(size_t) j] + (shiftedFrequency[(size_t) j] - (float) j) * step + (float) j * step);

        if (magnitude == 0.0f)
            phase = 0.0f;

        outputSpectrum[(size_t) j] = std::polar (magnitude, phase);
        phaseSum[(size_t) j] = phase;
        work[2 * j] = outputSpectrum[(size_t) j].real();
        work[2 * j + 1] = outputSpectrum[(size_t) j].imag();
    }

    transform.fft->performRealOnlyInverseTransform (work);

    for (int i = 0; i < n; ++i)
    {
        synthesisFrame[(size_t) i] = work[i] * transform.window[(size_t) i];
        outputAccumulator[(size_t) i] += synthesisFrame[(size_t) i];
    }
}

void Vocoder::queueFinishedHop() noexcept
{
    // Every later frame starts after this hop, so its first hop of the sum is final. Samples
    // already handed out as silence are dropped, keeping the output in time.
    const auto dropped = juce::jmin (outputDebt, hopSize);
    outputDebt -= dropped;

    const auto count = juce::jmin (hopSize - dropped, (int) outputQueue.size() - readyCount);
    std::memcpy (outputQueue.data() + readyCount, outputAccumulator.data() + dropped, sizeof (float) * (size_t) count);
    readyCount += count;

    std::memmove (outputAccumulator.data(), outputAccumulator.data() + hopSize, sizeof (float) * (size_t) (transformSize - hopSize));
    std::fill (outputAccumulator.end() - hopSize, outputAccumulator.end(), 0.0f);
}

void Vocoder::takeOutput (float* output, int numSamples) noexcept
{
    const auto available = juce::jmin (readyCount, numSamples);
    std::memcpy (output, outputQueue.data(), sizeof (float) * (size_t) available);
    std::fill (output + available, output + numSamples, 0.0f);
    outputDebt += numSamples - available;

    std::memmove (outputQueue.data(), outputQueue.data() + available, sizeof (float) * (size_t) (readyCount - available));
    readyCount -= available;
}
