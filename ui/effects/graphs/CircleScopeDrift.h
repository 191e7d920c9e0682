#pragma once

#include <functional>

/**
    The settings of the circle scope that wander at random: how fast the trace colour's hue
    turns, its saturation, the fade, zoom and turn of the afterglow, and the angle between two
    points of the trace. Each is walked by small random steps within its bounds.

    The random source gives values in 0..1; the scope passes the system generator's, a test its
    own.
*/
class CircleScopeDrift
{
public:
    using RandomSource = std::function<float()>;

    explicit CircleScopeDrift (RandomSource source);

    /** One step of the five slow settings; y (0..1) biases the saturation upwards above 0.5. */
    void walkSlowSettings (float y);

    /** One step of the angle between points, which is kept away from 0 so the trace never
        collapses onto a line: a step that ends within ±0.0001 is flipped and made ten times larger.
    */
    void stepAngle();

    float fade = 0.75f;
    float hueSpeed = 0.0f;
    float saturation = 0.3f;
    float zoomStep = 0.03f;
    float rotation = 0.03f;   // quarter turns per paint
    float angleStep = 0.2f;

    static constexpr float minimumFade = 0.6f, maximumFade = 0.9f;
    static constexpr float largestHueSpeed = 0.025f;
    static constexpr float minimumZoomStep = -0.02f, maximumZoomStep = 0.1f;
    static constexpr float largestRotation = 0.04f;
    static constexpr float largestAngleStep = 0.005f, smallestAngleStep = 0.0001f;

private:
    double next() const;

    RandomSource random;
};
