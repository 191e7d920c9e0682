#pragma once

#include "platform/dsp_filters/FilterDesign.h"

namespace Dsp
{

/** A design whose parameter changes glide: after a write, every parameter moves from where it
    stands toward the new set over the transition length, linearly in control position (so a
    frequency glides evenly in octaves). The sections are redesigned every `glideStep` samples
    on the way. The order (a whole number) and the sample rate (a fact, not a setting) jump at the
    start of a glide.

    The first parameter set written after construction applies at once. The sections run in
    state-variable form unless told otherwise: swept fast, direct forms ring far past the
    sections' gain.
*/
template <class D, int Channels, class State = StateVariableForm>
class SmoothedFilterDesign  : public FilterDesign<D, Channels, State>
{
public:
    /** Samples between redesigns during a glide. */
    static constexpr int glideStep = 32;

    explicit SmoothedFilterDesign (int transitionSamples) noexcept
        : transitionLength (juce::jmax (1, transitionSamples)),
          current (this->getParams())
    {
    }

    int getTransitionLength() const noexcept    { return transitionLength; }

    /** True while the sections are still moving toward the last parameter set. */
    bool isGliding() const noexcept             { return remaining > 0; }

    using Filter::process;

    void process (int numSamples, float* const* channels, int numChannels) noexcept override
    {
        const juce::ScopedNoDenormals noDenormals;

        for (int done = 0; done < numSamples;)
        {
            const auto chunk = remaining > 0 ? juce::jmin (numSamples - done, glideStep, remaining)
                                             : numSamples - done;

            if (remaining > 0)
                advanceGlide (chunk);

            this->processRange (chunk, channels, numChannels, done);
            done += chunk;
        }
    }

protected:
    void applyParams (const Params& values) noexcept override
    {
        if (! hasParams)
        {
            hasParams = true;
            jumpTo (values);
            return;
        }

        remaining = transitionLength;

        for (int i = 0; i < this->getNumParams(); ++i)
            if (jumps (this->getParamInfo (i).getId()))
                current[(size_t) i] = values[(size_t) i];
    }

private:
    static bool jumps (int paramId) noexcept     { return paramId == idOrder || paramId == idSampleRate; }

    void jumpTo (const Params& values) noexcept
    {
        current = values;
        remaining = 0;
        this->redesign (current);
    }

    /** Moves every parameter the share `chunk / remaining` of its way to the target, in control
        position, and redesigns.
    */
    void advanceGlide (int chunk) noexcept
    {
        const auto fraction = (double) chunk / (double) remaining;
        const auto& target = this->getParams();

        for (int i = 0; i < this->getNumParams(); ++i)
        {
            const auto& info = this->getParamInfo (i);
            const auto from = info.toControlValue (current[(size_t) i]);
            const auto to = info.toControlValue (target[(size_t) i]);
            current[(size_t) i] = info.toNativeValue (from + (to - from) * fraction);
        }

        remaining -= chunk;

        if (remaining == 0)
            current = target;

        this->redesign (current);
    }

    const int transitionLength;
    Params current;
    int remaining = 0;
    bool hasParams = false;
};

} // namespace Dsp
