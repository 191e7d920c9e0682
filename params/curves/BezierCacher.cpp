#include "params/curves/BezierCacher.h"

#include "params/model/MidiParam.h"

BezierCacher::BezierCacher (MidiParam& bendParameter)
    : param (bendParameter)
{
}

BezierCacher::~BezierCacher() = default;

float BezierCacher::quadraticBezier (float t, float control) noexcept
{
    return ((1.0f - t) * 0.0f + t * control) * (1.0f - t) + ((1.0f - t) * control + t * 1.0f) * t;
}

float BezierCacher::sampleAt (float x)
{
    if (length <= 0.0f)
        return 1.0f;

    auto b = param.getProportion();

    if (inverted)
        b = 1.0f - b;

    const auto t = juce::jlimit (0.0f, 1.0f, juce::jlimit (0.0f, length, x) / length);
    return quadraticBezier (t, b);
}
