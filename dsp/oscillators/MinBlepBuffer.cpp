#include "dsp/oscillators/MinBlepBuffer.h"

#include <cmath>

namespace
{
    /** Linear interpolation into a correction table; past the last entry the last one repeats. */
    float readTable (const std::vector<float>& table, float position) noexcept
    {
        const auto index = (int) position;
        const auto fraction = position - (float) index;
        const auto next = index + 1 < (int) table.size() ? index + 1 : index;
        return table[(size_t) index] + (table[(size_t) next] - table[(size_t) index]) * fraction;
    }

    /** A re-measured step smaller than this is measuring noise, not a step worth correcting. */
    constexpr float smallestRebasedStep = 0.0001f;
}

MinBlepBuffer::MinBlepBuffer (int eventCapacity)
    : events (eventCapacity)
{
    buildTables();
}

void MinBlepBuffer::buildTables()
{
    MinBlepTables::getShared();
}

void MinBlepBuffer::setStepScale (float newScale) noexcept
{
    stepScale = newScale < 0.001f ? 0.001f : juce::jmin (newScale, 1.0f);
}

void MinBlepBuffer::addEvent (BlepEvent event) noexcept
{
    event.tableStep = stepScale * oversampling;

    events.add (event);
}

//==============================================================================
void MinBlepBuffer::mixOneEvent (const BlepEvent& event, float* block, int n) const noexcept
{
    const auto& steps = getStepTable();
    const auto& ramps = getRampTable();
    const auto stepLength = (float) steps.size();
    const auto rampLength = (float) ramps.size();

    const bool hasStep = std::abs (event.stepHeight) > 0.0f;
    const bool hasSlope = std::abs (event.slopeHeight) > 0.0f;

    // Ramps are read at the current scale, steps at the one the event was made with.
    const float rampStep = stepScale * oversampling;

    // Samples that lie before the event get nothing, so start just short of it.
    const auto first = (int) juce::jlimit (0.0f, (float) n, std::floor (-event.startOffset));

    for (int f = first; f < n; ++f)
    {
        const float t = (float) f + event.startOffset;
        const float g = t * event.tableStep;
        const float h = hasSlope ? rampStep * t : 0.0f;

        if ((! hasStep || g >= stepLength) && (! hasSlope || h >= rampLength))
            break;

        if (g < 0.0f)
            continue;

        if (hasStep && g < stepLength)
            block[f] += readTable (steps, g) * event.stepHeight;

        if (hasSlope && h >= 0.0f && h < rampLength)
            block[f] += readTable (ramps, h) * event.slopeHeight;
    }
}

void MinBlepBuffer::mixEvents (float* block, int n) noexcept
{
    const auto tableLength = (float) getStepTable().size();

    // Newest first, so that removing an event leaves the ones still to visit in place.
    for (int index = events.size(); --index >= 0;)
    {
        auto event = events[index];

        if (n > 0)
            mixOneEvent (event, block, n);

        event.startOffset += (float) n;

        if (event.startOffset * event.tableStep > tableLength)
            events.remove (index);
        else
            events[index] = event;
    }
}

void MinBlepBuffer::mixEventsWithTail (float* block, int n) noexcept
{
    if (n <= 0)
        return;

    const auto newest = getEvent (getNumEvents() - 1);

    // A step in the block's last sample would spoil the slope there, so it is taken one sample
    // earlier; blocks too short for either pair of samples leave a slope of 0.
    const bool stepInLastSample = (int) newest.startOffset == 1 - n;
    float slope = 0.0f;

    if (n >= 3 && stepInLastSample)
        slope = block[n - 2] - block[n - 3];
    else if (n >= 2 && ! stepInLastSample)
        slope = block[n - 1] - block[n - 2];

    tailValue.store (block[n - 1]);
    tailSlope.store (slope);

    mixEvents (block, n);
}

//==============================================================================
bool MinBlepBuffer::rebaseOneEvent (BlepEvent& event, const float* block, int n, float offset) noexcept
{
    const float d = offset - event.startOffset;

    if (! (d >= 0.0f)) // still ahead of this block
        return true;

    const auto w = (int) juce::jmin (d, (float) n);

    if (w >= n)
    {
        // The event lies beyond this block (or exactly at its end): nothing to measure yet.
        event.startOffset = d - (float) n;
        event.tableStep = stepScale * oversampling;
        return true;
    }

    const float r = d - (float) w;

    if (w > 0)
        tailValue.store (block[w - 1]);

    if (w >= 2)
        tailSlope.store (block[w - 1] - block[w - 2]);
    else if (w == 1)
        tailSlope.store (0.0f);

    const float slopeAfter = w + 1 < n ? block[w + 1] - block[w] : 0.0f;

    // The jump between the value extrapolated forward from before the step and the value
    // extrapolated back from after it.
    const float jump = tailSlope.load() * r + tailValue.load() - (block[w] - (1.0f - r) * slopeAfter);

    if (std::abs (jump) < smallestRebasedStep)
        return false;

    event = { event.startOffset - offset, stepScale * oversampling, jump, 0.0f };
    return true;
}

void MinBlepBuffer::rebaseEvents (const float* block, int n, float offset) noexcept
{

    for (int index = events.size(); --index >= 0;)
    {
        auto event = events[index];

        if (rebaseOneEvent (event, block, n, offset))
            events[index] = event;
        else
            events.remove (index);
    }
}

//==============================================================================
void MinBlepBuffer::takeEvents (BlepEventList& destination) noexcept
{

    destination.clear();

    for (const auto& event : events)
        destination.add (event);

    events.clear();
}

void MinBlepBuffer::appendEvents (BlepEventList& source) noexcept
{

    for (const auto& event : source)
        events.add (event);

    source.clear();
}

void MinBlepBuffer::removeEvent (int index) noexcept
{
    events.remove (index);
}

void MinBlepBuffer::clearEvents() noexcept
{
    events.clear();
    tailValue.store (0.0f);
    tailSlope.store (0.0f);
}

int MinBlepBuffer::getNumEvents() const noexcept
{
    return events.size();
}

BlepEvent MinBlepBuffer::getEvent (int index) const noexcept
{
    return index >= 0 && index < events.size() ? events[index] : BlepEvent {};
}
