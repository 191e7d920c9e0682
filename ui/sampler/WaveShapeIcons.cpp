/*
 * Traces the outlines in one pass over the columns: each column yields a phase from the
 * oscillator's start phase, tone and warp, and all five shapes are evaluated at that same phase.
 * Mirrored copies for the stereo flag are appended afterwards, because their distance is measured
 * on the finished sine outline.
 */
#include "ui/sampler/WaveShapeIcons.h"

#include "dsp/oscillators/LFO_Generator.h"
#include "dsp/oscillators/SineTable.h"
#include "dsp/oscillators/WaveShapes.h"

#include <cmath>

namespace
{
    using namespace LfoPhase;

    /** Periods of every shape across a picture. */
    constexpr float periodsAcross = 4.0f;

    /** The inverted copy sits this many outline heights below the original. */
    constexpr float copyGap = 1.2f;

    /** The ramps' and the triangle's copies are nudged by this much, so that their vertical
        steps do not fall exactly on the original's.
    */
    constexpr float copyNudge = 0.1f;

    // Any index outside 0 to 3 yields the square, so shape 4 needs no case of its own.
    float shapeValue (int shape, float phase) noexcept
    {
        switch (shape)
        {
            case 0:  return SineTable::lookup (phase);
            case 1:  return WaveShapes::sawDown (phase);
            case 2:  return WaveShapes::sawUp (phase);
            case 3:  return WaveShapes::triangleWave (phase);
            default: return WaveShapes::square (phase);
        }
    }

    // The sine's height sets the distance for every shape. If it spans -50..50, below is 120, and
    // the flipped copy spans 70..170, leaving a gap of 20.
    void appendInvertedCopies (std::array<juce::Path, WaveShapeIcons::numDrawnShapes>& shapes)
    {
        const auto sine = shapes[0].getBounds();
        const auto below = copyGap * (sine.getBottom() - sine.getY());

        for (int shape = 0; shape < WaveShapeIcons::numDrawnShapes; ++shape)
        {
            const bool nudged = shape != 0 && shape != 4;
            const auto nudge = nudged ? copyNudge : 0.0f;

            // The transform is applied to a duplicate, so the original outline stays and the
            // mirrored one joins it in the same path.
            auto copy = shapes[(size_t) shape];
            copy.applyTransform (juce::AffineTransform (1.0f, 0.0f, nudge, 0.0f, -1.0f, below + nudge));
            shapes[(size_t) shape].addPath (copy);
        }
    }
}

std::array<juce::Path, WaveShapeIcons::numDrawnShapes> WaveShapeIcons::drawShapes (const LFO_Generator& shapeSource,
                                                                                     int width, int height)
{
    std::array<juce::Path, numDrawnShapes> shapes;

    if (width < 1 || height < 1)
        return shapes;

    const auto startPhase = shapeSource.getPhaseOffsetTarget();
    // Twelve units of tone double the ratio, and a tone of 0 leaves it at 1.
    const auto ratio = std::exp2 (shapeSource.getTone() / 12.0f);
    const auto h = (float) height;

    for (int column = 0; column < width; ++column)
    {
        const auto x = (float) column;
        const auto cycle = std::fmod (x / (float) width * periodsAcross * twoPi + startPhase, twoPi);
        // The ratio acts on a phase already wrapped to one period, so the pattern restarts with
        // each of the four periods; at ratio 1.5 each shows one and a half cycles before the
        // restart.
        const auto phase = shapeSource.warpPhase (std::fmod (cycle * ratio, twoPi));

        for (int shape = 0; shape < numDrawnShapes; ++shape)
        {
            const auto y = -h * shapeValue (shape, phase);
            auto& path = shapes[(size_t) shape];

            if (column == 0)
                path.startNewSubPath (x, y);
            else
                path.lineTo (x, y);
        }
    }

    if (shapeSource.stereo.get())
        appendInvertedCopies (shapes);

    return shapes;
}
