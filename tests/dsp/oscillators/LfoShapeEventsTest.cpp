#include "LfoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace LfoTestSupport;

namespace
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 512;

    /** Single-precision phase steps drift from the exact rate by up to about 0.05 %. */
    double timingTolerance (double samples)     { return 1.0 + samples * 0.0006; }

    /** Samples from the start until the unwarped phase (starting at 0.01) first reaches `target`. */
    double crossingTime (double target, double hz)
    {
        const double increment = juce::MathConstants<double>::twoPi * hz / sampleRate;
        return (target - 0.01) / increment - 1.0;
    }
}

TEST (LfoShapeEvents, SquareQueuesOneStepPerJump)
{
    LFO_Generator lfo;
    configure (lfo, LfoShape::Square, LfoStepMode::BandLimited, 1.0, sampleRate);

    const auto events = renderAndCollectEvents (lfo, (int) (1.8 * sampleRate), blockSize);

    // Falls at π (half a second in), rises at 0 (one second), falls at π again.
    ASSERT_EQ (events.size(), 3u);

    const double pi = juce::MathConstants<double>::pi;
    const double expectedTimes[] = { crossingTime (pi, 1.0), crossingTime (2.0 * pi, 1.0), crossingTime (3.0 * pi, 1.0) };
    const float expectedHeights[] = { 2.0f, -2.0f, 2.0f };

    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_EQ (events[i].event.stepHeight, expectedHeights[i]);
        EXPECT_EQ (events[i].event.slopeHeight, 0.0f);
        EXPECT_NEAR (events[i].time, expectedTimes[i], timingTolerance (expectedTimes[i]));
    }
}

TEST (LfoShapeEvents, SquareOutputLeavesTheOldLevelSmoothlyAndSettlesOnTheNew)
{
    LFO_Generator lfo;
    configure (lfo, LfoShape::Square, LfoStepMode::BandLimited, 1.0, sampleRate);

    const auto waveform = renderWaveform (lfo, (int) sampleRate, blockSize);

    // Until the fall at π the output is exactly +1.
    size_t jump = 0;
    while (jump < waveform.size() && waveform[jump] == 1.0f)
        ++jump;

    ASSERT_NEAR ((double) jump, crossingTime (juce::MathConstants<double>::pi, 1.0), timingTolerance (sampleRate / 2));

    // Just after the fall the output is still near +1, then moves away from it gradually.
    EXPECT_GT (waveform[jump], 0.99f);
    EXPECT_GT (waveform[jump + 1], 0.99f);

    float largestStep = 0.0f;
    for (size_t i = jump; i < jump + 4000; ++i)
        largestStep = juce::jmax (largestStep, std::abs (waveform[i + 1] - waveform[i]));

    EXPECT_LT (largestStep, 0.01f);

    // Once the correction has run out (about 3500 samples at this rate) the level is -1.
    for (size_t i = jump + 4000; i < jump + 4100; ++i)
        EXPECT_NEAR (waveform[i], -1.0f, 1.0e-6f);
}

TEST (LfoShapeEvents, SawUpStepsOnlyAtPi)
{
    LFO_Generator lfo;
    configure (lfo, LfoShape::SawUp, LfoStepMode::BandLimited, 1.0, sampleRate);

    const auto events = renderAndCollectEvents (lfo, (int) (1.8 * sampleRate), blockSize);

    ASSERT_EQ (events.size(), 2u);

    for (const auto& e : events)
        EXPECT_EQ (e.event.stepHeight, 2.0f);

    EXPECT_NEAR (events[1].time - events[0].time, sampleRate, timingTolerance (sampleRate));
}

TEST (LfoShapeEvents, TriangleCornersQueueSlopeEventsOnlyWhileTheOffsetIsSteady)
{
    constexpr double hz = 5.0;
    LFO_Generator lfo;
    configure (lfo, LfoShape::Triangle, LfoStepMode::BandLimited, hz, sampleRate);

    // The offset glides for 50 ms, during which the phase passes the corner at π/2.
    lfo.setPhaseOffsetTarget (1.0f);
    const int glide = (int) (sampleRate * 0.05);
    const auto gliding = renderAndCollectEvents (lfo, glide, glide);

    EXPECT_TRUE (gliding.empty());
    EXPECT_GT (lfo.phase, juce::MathConstants<float>::halfPi);

    // Two steady cycles: four corners, the top ones bending down, the bottom ones up.
    const auto steady = renderAndCollectEvents (lfo, (int) (2.0 * sampleRate / hz), blockSize);
    ASSERT_EQ (steady.size(), 4u);

    for (const auto& e : steady)
    {
        EXPECT_EQ (e.event.stepHeight, 0.0f);
        EXPECT_NE (e.event.slopeHeight, 0.0f);
    }

    EXPECT_NE (std::signbit (steady[0].event.slopeHeight), std::signbit (steady[1].event.slopeHeight));
    EXPECT_NEAR (steady[2].time - steady[0].time, sampleRate / hz, timingTolerance (sampleRate / hz));
}

TEST (LfoShapeEvents, HardSyncRestartsAreTheOnlyEventsOfASine)
{
    struct Case { float toneSemitones; bool hardSync; LfoStepMode mode; size_t expectedEvents; };

    constexpr double masterHz = 100.0;
    constexpr int total = 4400; // the master wraps every 441 samples: nine times in these

    const Case cases[] = {
        { 7.0f, true,  LfoStepMode::BandLimited, 9 },
        { 7.0f, true,  LfoStepMode::EventsOnly,  9 },
        { 7.0f, false, LfoStepMode::BandLimited, 0 },
        { 0.0f, true,  LfoStepMode::BandLimited, 0 },  // "Tone" 0: master and tone run together
        { 7.0f, true,  LfoStepMode::Raw,         0 },  // nothing would consume them
    };

    for (const auto& c : cases)
    {
        LFO_Generator lfo;
        configure (lfo, LfoShape::Sine, c.mode, masterHz, sampleRate);
        lfo.hardSync = c.hardSync;

        const auto base = (float) (juce::MathConstants<double>::twoPi * masterHz / sampleRate);
        lfo.toneIncrement = base * lfo.setTone (c.toneSemitones);

        auto events = renderAndCollectEvents (lfo, total, 400);

        // The master starts on its wrap point; depending on rounding that counts as a restart
        // within the first sample. Only the wraps after it are counted.
        events.erase (std::remove_if (events.begin(), events.end(), [] (const auto& e) { return e.time < 0.0; }),
                      events.end());

        EXPECT_EQ (events.size(), c.expectedEvents) << "tone " << c.toneSemitones << " mode " << (int) c.mode;

        for (const auto& e : events)
            EXPECT_NE (e.event.stepHeight, 0.0f);
    }
}

TEST (LfoShapeEvents, ToneZeroSquareHasOnlyItsOwnSteps)
{
    LFO_Generator lfo;
    configure (lfo, LfoShape::Square, LfoStepMode::BandLimited, 100.0, sampleRate);
    lfo.setTone (0.0f);

    const auto events = renderAndCollectEvents (lfo, (int) (sampleRate * 0.1), 441);

    EXPECT_NEAR ((double) events.size(), 20.0, 1.0);

    for (const auto& e : events)
        EXPECT_EQ (std::abs (e.event.stepHeight), 2.0f);
}

TEST (LfoShapeEvents, ShapeChangeDropsQueuedEvents)
{
    LFO_Generator lfo;
    configure (lfo, LfoShape::Square, LfoStepMode::EventsOnly, 1000.0, sampleRate);

    juce::AudioBuffer<float> out (2, blockSize);
    lfo.renderBlock (out, blockSize);
    ASSERT_GT (lfo.getNumEvents(), 0);

    // The square's steps are gone by the next block; the triangle queues corners, never steps.
    lfo.setShape ((int) LfoShape::Triangle);
    lfo.renderBlock (out, blockSize);

    for (int i = 0; i < lfo.getNumEvents(); ++i)
        EXPECT_EQ (lfo.getEvent (i).stepHeight, 0.0f) << i;
}

// The offset gliding down by π in 50 ms runs the phase backwards; that must not read as a step
// in every sample, whose corrections would pile up far beyond the wave's range.
TEST (LfoShapeEvents, ABackwardGlideQueuesNoBurstOfSteps)
{
    for (const auto shape : { LfoShape::Square, LfoShape::SawDown, LfoShape::SawUp })
    {
        SCOPED_TRACE ((int) shape);

        LFO_Generator counted;
        configure (counted, shape, LfoStepMode::BandLimited, 1.0, sampleRate);
        renderWaveform (counted, blockSize * 4, blockSize);
        counted.setPhaseOffsetTarget (-juce::MathConstants<float>::pi);
        EXPECT_LE (renderAndCollectEvents (counted, (int) (0.05 * sampleRate), blockSize).size(), 2u);

        LFO_Generator heard;
        configure (heard, shape, LfoStepMode::BandLimited, 1.0, sampleRate);
        renderWaveform (heard, blockSize * 4, blockSize);
        heard.setPhaseOffsetTarget (-juce::MathConstants<float>::pi);
        const auto wave = renderWaveform (heard, (int) (0.5 * sampleRate), blockSize);
        const auto peak = std::max_element (wave.begin(), wave.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
        EXPECT_LE (std::abs (*peak), 1.5f);
    }
}
