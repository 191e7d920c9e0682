#include "sampler/streaming/LoopFinisher.h"

#include "params/model/MeasureLength.h"

namespace
{
    // The job takes a few milliseconds; a stop request only has to wait for its end.
    constexpr int stopTimeoutMs = 4000;
}

LoopFinisher::LoopFinisher (Owner& ownerToFinishFor, const TransportSource* transport)
    : juce::Thread ("Loop finisher"), owner (ownerToFinishFor), sharedData (transport)
{
}

LoopFinisher::~LoopFinisher()
{
    stopThread (stopTimeoutMs);
}

void LoopFinisher::run()
{
    finishLoop();
}

void LoopFinisher::fadeRegion (juce::AudioBuffer<float>& recording, int start, int end) const
{
    const auto fadeLength = juce::jmin (MeasureLength::getSamplesPerMeasure (sharedData) / fadesPerMeasure, end - start);

    if (fadeLength <= 0)
        return;

    for (int channel = 0; channel < juce::jmin (2, recording.getNumChannels()); ++channel)
    {
        recording.applyGainRamp (channel, start, fadeLength, 0.0f, 1.0f);
        recording.applyGainRamp (channel, end - fadeLength, fadeLength, 1.0f, 0.0f);
    }
}

void LoopFinisher::foldOverrun (juce::AudioBuffer<float>& recording, int end, int length) const
{
    // The overrun starts at the loop's last sample; it is never folded further than the loop is
    // long, nor read past the recording.
    const auto from = length - 1;
    const auto overrun = juce::jmin (end - length, length, recording.getNumSamples() - from);

    if (overrun <= 0)
        return;

    for (int channel = 0; channel < juce::jmin (2, recording.getNumChannels()); ++channel)
    {
        // Ascending, so every sample is read before the fold writes over it (the two ranges meet
        // when the overrun is as long as the loop).
        auto* samples = recording.getWritePointer (channel);

        for (int i = 0; i < overrun; ++i)
            samples[i] += samples[from + i];
    }
}

void LoopFinisher::finishLoop()
{
    if (auto* recording = owner.getRecordingBuffer(); recording != nullptr && recording->getNumChannels() > 0)
    {
        const auto recorded = recording->getNumSamples();
        const auto start = juce::jlimit (0, recorded, regionStart);
        const auto end = juce::jlimit (start, recorded, regionEnd);
        const auto length = juce::jlimit (0, recorded, loopLength);

        fadeRegion (*recording, start, end);
        foldOverrun (*recording, end, length);
        recording->setSize (2, length, true, true, true);
        owner.updateOverview (0, length);
    }

    sendChangeMessage();
}
