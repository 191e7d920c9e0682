#include "sampler/SamplePlayer.h"

namespace
{
    // The layer fades in (out) by this much per written sample.
    constexpr float stackFadeStep = 0.001f;

    // The overview is refreshed over this many times the samples a layer wrote.
    constexpr int overviewSpan = 10;
}

void SamplePlayer::setStacking (bool on) noexcept
{
    // Layering writes into the clip's buffer: never while the clip thread fills it, and never
    // into an empty one (making room would allocate).
    if (on && (clip.isBusy() || clip.isThreadRunning() || clipLength() == 0))
        return;

    if (recording.load())
    {
        stackAfterRecording = on;
        return;
    }

    if (on)
    {
        started = true;
        armed = true;
        shifter.recordWritePosition = shifter.readPosition;
    }

    stacking = on;

    for (auto index : { (int) recordIndex, (int) stackIndex })
        if ((valueOf (index) != 0.0f) != on)
            setValueOf (index, on ? 1.0f : 0.0f);

    post (refreshWork);
}

void SamplePlayer::writeRecordedBlock (juce::AudioBuffer<float>& block) noexcept
{
    const auto n = block.getNumSamples();
    const auto length = clipLength();

    // Recording a new take is not built here: only a layer over the clip is written.
    if (n == 0 || length == 0 || recording.load() || ! (stacking.load() || stackFade > 0.0f))
    {
        block.clear();
        return;
    }

    const auto layering = stacking.load();
    const auto rate = juce::jlimit ((double) BPMShifter::minimumTempoRatio, (double) BPMShifter::maximumTempoRatio,
                                    (double) valueOf (tempoRatioIndex));
    const auto a = (int) std::ceil ((double) n * rate);
    const auto kept = layering ? juce::jlimit (0.0f, 1.0f, valueOf (layerFeedbackIndex)) : 1.0f;
    const auto start = (int) std::floor (shifter.recordWritePosition);

    for (int g = 0; g < a; ++g)
    {
        const auto target = ((start + g) % length + length) % length;
        const auto source = (double) g / (double) a * (double) n;
        const auto i0 = juce::jlimit (0, n - 1, (int) source);
        const auto i1 = juce::jmin (n - 1, i0 + 1);
        const auto t = (float) (source - (double) i0);

        stackFade = juce::jlimit (0.0f, 1.0f, stackFade + (layering ? stackFadeStep : -stackFadeStep));
        const auto oldScale = 1.0f - stackFade * (1.0f - kept);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* in = block.getReadPointer (channel);
            auto* clipSamples = clip.samples.getWritePointer (channel);
            const auto fresh = in[i0] + t * (in[i1] - in[i0]);
            clipSamples[target] = fresh * stackFade + clipSamples[target] * oldScale;
        }
    }

    clip.updateOverview (start, overviewSpan * a);
    shifter.recordWritePosition = (float) (((start + a) % length + length) % length);
    block.clear();
}
