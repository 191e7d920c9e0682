/*
 * Renders an audio-rate square from LFO_Generator in two step modes and compares the spectral
 * energy that lies away from the square's harmonics. That energy is summed per mode, and its ratio
 * in decibels must show the band-limited mode at least 10 dB lower.
 */
#include "LfoTestSupport.h"

#include <juce_dsp/juce_dsp.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace LfoTestSupport;

namespace
{
    constexpr double sampleRate = 48000.0;
    // 48000 / 1975 is about 24.3, not a whole number, so folded harmonics fall between the true
    // ones. The 13th, at 25675 Hz, folds to 22325 Hz, about 11.3 times the fundamental.
    constexpr double squareHz = 1975.0;
    constexpr int fftOrder = 14;
    constexpr int fftSize = 1 << fftOrder;

    /** Bins on each side of a harmonic that its own (windowed) energy occupies. */
    constexpr int harmonicHalfWidth = 12;

    /** Energy of the spectrum outside the harmonics of the square: what aliasing puts there. */
    double energyBetweenHarmonics (LfoStepMode mode)
    {
        LFO_Generator lfo;
        configure (lfo, LfoShape::Square, mode, squareHz, sampleRate);

        // Skip the first block, whose output ramps up from silence.
        const auto waveform = renderWaveform (lfo, fftSize + 512, 512);

        // The transform works in place and needs twice its size as room.
        std::vector<float> data ((size_t) fftSize * 2, 0.0f);
        std::copy (waveform.end() - fftSize, waveform.end(), data.begin());

        juce::dsp::WindowingFunction<float> window ((size_t) fftSize, juce::dsp::WindowingFunction<float>::blackmanHarris, false);
        window.multiplyWithWindowingTable (data.data(), (size_t) fftSize);

        juce::dsp::FFT fft (fftOrder);
        fft.performFrequencyOnlyForwardTransform (data.data());

        const double binHz = sampleRate / fftSize;
        double energy = 0.0;

        // Starting at 12 leaves out the energy around 0 Hz.
        for (int bin = harmonicHalfWidth; bin < fftSize / 2; ++bin)
        {
            const double harmonics = bin * binHz / squareHz;
            // Distance in bins to the nearest harmonic. The first lies at bin 674.1, so bin 1000
            // is 325.9 away and counts, while bin 680 is 5.9 away and doesn't.
            const double distance = std::abs (harmonics - std::round (harmonics)) * squareHz / binHz;

            if (distance > harmonicHalfWidth)
                energy += (double) data[(size_t) bin] * (double) data[(size_t) bin];
        }

        return energy;
    }
}

TEST (LfoSpectrum, BandLimitedSquareHasFarLessAliasingThanRaw)
{
    const double raw = energyBetweenHarmonics (LfoStepMode::Raw);
    const double bandLimited = energyBetweenHarmonics (LfoStepMode::BandLimited);

    const double improvementDecibels = 10.0 * std::log10 (raw / bandLimited);
    RecordProperty ("improvementDecibels", juce::String (improvementDecibels, 1).toStdString());
    std::cout << "inter-harmonic energy, band-limited against raw: -" << improvementDecibels << " dB\n";

    EXPECT_GE (improvementDecibels, 10.0);
}
