#pragma once

#include "platform/dsp_filters/Cascade.h"
#include "platform/dsp_filters/DesignInput.h"
#include "platform/dsp_filters/DirectFormII.h"
#include "platform/dsp_filters/Filter.h"
#include "platform/dsp_filters/StateVariableForm.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace Dsp
{

/** A design D run over a fixed number of channels with the given section state form; every
    parameter write redesigns its sections at once.

    A state form names the `Coefficients` it runs on and makes them from a section with
    `coefficientsOf`, and takes its state over to new coefficients with `retune`; the design
    keeps its sections as biquads for the response and converts them at each redesign.

    D names its parameter rows (`rows`), its maximum order and section count (`maxOrder`,
    `maxStages`), its catalogue ids (`familyId`, `typeId`) and computes its sections with
    `design` (DesignInput, Cascade&).
*/
template <class D, int Channels, class State = DirectFormII>
class FilterDesign  : public Filter
{
public:
    static_assert (Channels > 0, "a filter has at least one channel");

    FilterDesign() noexcept
        : Filter (D::rows.data(), (int) D::rows.size(), D::maxOrder, D::familyId, D::typeId)
    {
        FilterDesign::applyParams (getParams());
    }

    using Filter::process;

    void process (int numSamples, float* const* channels, int numChannels) noexcept override
    {
        const juce::ScopedNoDenormals noDenormals;
        processRange (numSamples, channels, numChannels, 0);
    }

    void reset() noexcept override
    {
        for (auto& channel : states)
            for (auto& state : channel)
                state.reset();
    }

    int getNumChannels() const noexcept override    { return Channels; }

    Complex response (double normalisedFrequency) const noexcept override
    {
        return cascade.response (2.0 * juce::MathConstants<double>::pi * normalisedFrequency);
    }

    double getMaxPoleRadius() const noexcept override   { return cascade.getMaxPoleRadius(); }

protected:
    void applyParams (const Params& values) noexcept override
    {
        redesign (values);
    }

    /** Recomputes the sections for a set of values. */
    void redesign (const Params& values) noexcept
    {
        D::design (DesignInput::gather (getParamInfos(), values, getNumParams()), cascade);

        for (int s = 0; s < cascade.getNumStages(); ++s)
        {
            const auto next = State::coefficientsOf (cascade.getStage (s));

            for (auto& channel : states)
                channel[(size_t) s].retune (sections[(size_t) s], next);

            sections[(size_t) s] = next;
        }
    }

    /** Filters samples [offset, offset + numSamples) of the channels in place. */
    void processRange (int numSamples, float* const* channels, int numChannels, int offset) noexcept
    {
        const auto count = juce::jmin (numChannels, Channels);
        int c = 0;

        if constexpr (Channels >= 2)
        {
            for (; c + 1 < count; c += 2)
                if (channels[c] != nullptr && channels[c + 1] != nullptr)
                    processPair (channels[c] + offset, channels[c + 1] + offset, numSamples,
                                 states[(size_t) c], states[(size_t) c + 1]);
                else
                    break;
        }

        for (; c < count; ++c)
            if (channels[c] != nullptr)
                processChannel (channels[c] + offset, numSamples, states[(size_t) c]);
    }

private:
    using ChannelState = std::array<State, (size_t) D::maxStages>;

    /** One channel through every section, sample by sample. */
    void processChannel (float* samples, int numSamples, ChannelState& state) noexcept
    {
        const auto numStages = cascade.getNumStages();

        for (int i = 0; i < numSamples; ++i)
        {
            double x = samples[i];

            for (int s = 0; s < numStages; ++s)
                x = state[(size_t) s].process (x, sections[(size_t) s]);

            samples[i] = (float) x;
        }
    }

    /** Two channels side by side: their recursions are independent, so the processor overlaps
        them instead of waiting on one chain.
    */
    void processPair (float* left, float* right, int numSamples, ChannelState& leftState, ChannelState& rightState) noexcept
    {
        const auto numStages = cascade.getNumStages();

        for (int i = 0; i < numSamples; ++i)
        {
            double l = left[i], r = right[i];

            for (int s = 0; s < numStages; ++s)
            {
                const auto& section = sections[(size_t) s];
                l = leftState[(size_t) s].process (l, section);
                r = rightState[(size_t) s].process (r, section);
            }

            left[i] = (float) l;
            right[i] = (float) r;
        }
    }

    std::array<Biquad, (size_t) D::maxStages> stages {};
    Cascade cascade { stages.data(), D::maxStages };
    std::array<typename State::Coefficients, (size_t) D::maxStages> sections {};
    std::array<ChannelState, (size_t) Channels> states {};
};

} // namespace Dsp
