/*
 * Drives filters with a 1 kHz sine or single parameter writes and checks how quickly a changed
 * frequency takes effect. The helper measures, in samples, how long the output level needs to
 * settle after a jump, and the first test compares that time for a smoothed filter and a direct
 * one. The second test follows one glide from its start through its middle to its end, comparing
 * responses at each point. Parameters are set before processing, because the jump has to act on a
 * filter that already holds settled state.
 */
#include "platform/dsp_filters/Butterworth.h"
#include "platform/dsp_filters/RBJ.h"
#include "platform/dsp_filters/SmoothedFilterDesign.h"
#include "FilterMeasurement.h"

#include <gtest/gtest.h>

using namespace FilterMeasurement;

namespace
{
    constexpr int transition = 1024;
    constexpr double toneHz = 1000.0;

    /** Two cycles of the tone: the window of the level envelope. */
    constexpr int window = 96;

    /** Feeds a steady tone, jumps the centre frequency after it has settled, and returns the
        number of samples after the jump until the output's level stays within 0.5 dB of
        where it ends up.
    */
    int samplesToNewLevel (Dsp::Filter& filter)
    {
        filter.setParamById (Dsp::idSampleRate, testRate);
        filter.setParamById (Dsp::idFrequency, toneHz);
        filter.reset();

        const int before = 9600, after = 9600;
        std::vector<float> left ((size_t) (before + after)), right (left.size());

        // The input for both parts is made in one run, so the sine has no phase break at the jump
        // and a change in level comes from the filter alone.
        for (size_t i = 0; i < left.size(); ++i)
            left[i] = right[i] = (float) std::sin (2.0 * pi * toneHz * (double) i / testRate);

        float* channels[] { left.data(), right.data() };
        filter.process (before, channels);
        filter.setParamById (Dsp::idFrequency, 4.0 * toneHz);
        float* later[] { left.data() + before, right.data() + before };
        filter.process (after, later);

        // Twice the mean square of a sine is its squared amplitude, so a full-scale tone reads 0
        // dB. The window covers whole cycles, which keeps the reading independent of where in the
        // cycle it starts.
        const auto levelAt = [&] (int start)
        {
            double sum = 0.0;

            for (int i = start; i < start + window; ++i)
                sum += (double) left[(size_t) i] * left[(size_t) i];

            return toDecibels (std::sqrt (2.0 * sum / window));
        };

        const auto finalLevel = levelAt (before + after - window);
        const auto startLevel = levelAt (before - window);
        EXPECT_LT (finalLevel, startLevel - 10.0) << "the jump moves the tone into the skirt";

        int reached = 0;

        // Windows overlap by three quarters. The result is overwritten by each window still off by
        // more than 0.5 dB, so it ends as the end of the last such window, and a level that passes
        // through the final value and leaves again is not taken as settled.
        for (int start = before; start + window <= before + after; start += window / 4)
            if (std::abs (levelAt (start) - finalLevel) > 0.5)
                reached = start + window - before;

        return reached;
    }
}

TEST (SmoothedFilterDesign, FrequencyJumpsGlideOverTheTransition)
{
    Dsp::SmoothedFilterDesign<Dsp::RBJ::Design::BandPass2, 2> smoothed (transition);
    Dsp::FilterDesign<Dsp::RBJ::Design::BandPass2, 2, Dsp::DirectFormII> direct;

    const auto glide = samplesToNewLevel (smoothed);
    const auto jump = samplesToNewLevel (direct);

    // With a transition of 1024 the glide must settle after more than 768 and fewer than 1536
    // samples, while the direct filter needs fewer than 341.
    EXPECT_GT (glide, transition * 3 / 4);
    EXPECT_LT (glide, transition * 3 / 2);
    EXPECT_LT (jump, transition / 3);
}

TEST (SmoothedFilterDesign, FirstParameterSetAppliesAtOnce)
{
    Dsp::FilterDesign<Dsp::Butterworth::Design::LowPass<50>, 1> reference;
    reference.setParamById (Dsp::idSampleRate, testRate);
    reference.setParamById (Dsp::idFrequency, 300.0);
    reference.setParamById (Dsp::idOrder, 6.0);

    Dsp::SmoothedFilterDesign<Dsp::Butterworth::Design::LowPass<50>, 2> smoothed (transition);
    // This is the first write to the filter, so there is no earlier sound to glide from and the
    // response must equal the reference exactly.
    smoothed.setParams (reference.getParams());
    EXPECT_FALSE (smoothed.isGliding());
    EXPECT_EQ (smoothed.response (0.01), reference.response (0.01));

    smoothed.setParamById (Dsp::idFrequency, 3000.0);
    EXPECT_TRUE (smoothed.isGliding());
    EXPECT_EQ (smoothed.response (0.01), reference.response (0.01)) << "a later write glides from where it stands";

    // Half the transition: the frequency has moved about half its way in octaves.
    std::vector<float> left ((size_t) transition / 2), right (left.size());
    float* channels[] { left.data(), right.data() };
    smoothed.process ((int) left.size(), channels);
    EXPECT_NEAR (responseDb (smoothed, 950.0), -3.01, 0.5) << "sqrt (300 × 3000) ≈ 950 Hz";

    // Half of the transition is left, so a full one runs past its end and the frequency must rest
    // on 3000 Hz, hence the tighter tolerance.
    std::vector<float> rest ((size_t) transition), restRight (rest.size());
    float* restChannels[] { rest.data(), restRight.data() };
    smoothed.process ((int) rest.size(), restChannels);
    EXPECT_FALSE (smoothed.isGliding());
    EXPECT_NEAR (responseDb (smoothed, 3000.0), -3.01, 0.01);
}
