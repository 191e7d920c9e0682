#include "ui/effects/graphs/CircleScopeDrift.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
    // How far one step may move each setting (half of it either way).
    constexpr double fadeStep = 0.01, hueStep = 0.015, saturationStep = 0.1, zoomAndTurnStep = 0.01;
    constexpr double angleStepStep = 0.001;

    // How strongly y pulls the saturation's walk.
    constexpr double saturationBias = 0.25;

    // A step that lands too near 0 is turned round by this factor.
    constexpr float angleFlip = -10.0f;

    void walk (float& value, double step, float lowest, float highest)
    {
        value = (float) juce::jlimit ((double) lowest, (double) highest, value + step);
    }
}

CircleScopeDrift::CircleScopeDrift (RandomSource source)
    : random (std::move (source))
{
}

double CircleScopeDrift::next() const
{
    return (double) random();
}

void CircleScopeDrift::walkSlowSettings (float y)
{
    walk (fade, (0.5 - next()) * fadeStep, minimumFade, maximumFade);
    walk (hueSpeed, (0.5 - next()) * hueStep, -largestHueSpeed, largestHueSpeed);
    walk (saturation, (((double) y - 0.5) * saturationBias + 0.5 - next()) * saturationStep, 0.0f, 1.0f);
    walk (zoomStep, zoomAndTurnStep * (0.5 - next()), minimumZoomStep, maximumZoomStep);
    walk (rotation, zoomAndTurnStep * (0.5 - next()), -largestRotation, largestRotation);
}

void CircleScopeDrift::stepAngle()
{
    walk (angleStep, angleStepStep * (0.5 - next()), -largestAngleStep, largestAngleStep);

    if (std::abs (angleStep) <= smallestAngleStep)
        angleStep *= angleFlip;

    // Only a step within ±0.00001 is still too small after the flip; it takes the flip's
    // smallest result instead.
    if (std::abs (angleStep) <= smallestAngleStep)
        angleStep = std::copysign (-angleFlip * smallestAngleStep, angleStep);
}
