/*
 * Opens and closes a gain by chance as the song position moves from step to step. Each block first
 * compares its step with that of the previous block and, on a change, rolls it to trigger or
 * release the envelope; it then advances the envelope and applies the resulting level to the
 * audio. Because the roll comes first, a new step already acts on the block that finds it.
 */
#include "effects/chance_gate/GaterProcessor.h"

#include "dsp/blocks/BlockChecks.h"
#include "effects/base/InternalEffectFactory.h"

namespace
{
    constexpr int gateChannels = 2;

    /** Long enough for the envelope's parameter names. */
    constexpr int maximumNameLength = 64;
}

GaterProcessor::GaterProcessor()
    : InternalEffect ("Chance Gate", effectTypeNumber)
{
    // Without a decay stage the attack ends in the sustain level, held until the release.
    envelope.setDecayEnabled (false);

    // Attack before release, as ParameterIndex expects.
    for (auto* source : { &envelope.attackParam, &envelope.releaseParam })
        addParameter (std::make_unique<MidiParam> (*source))->setName (source->getName (maximumNameLength));

    mixParam.setNormalisedValue (1.0f, false, 0.0);
    registerEffectParameters (*this);
}

void GaterProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    setPlayConfigDetails (gateChannels, gateChannels, sampleRate, maximumBlockSize);
    envelope.setSampleRate ((int) sampleRate);
    gainNode.reserveWorkBuffer (juce::jmax (maximumBlockSize, shared->deviceSetup.bufferSize));
}

void GaterProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Repeated for each block, so that a mix changed by a control or a loaded state does not last.
    mixParam.setNormalisedValue (1.0f, false, 0.0);

    // Without a usable position the gate stays at step 0.
    const auto position = shared->getCurrentPosition().getPpqPosition().orFallback (0.0);
    rollStepAt (std::isfinite (position) ? position : 0.0);

    const auto level = envelope.advance (buffer.getNumSamples());
    gainNode.volumeParam->setNormalisedValue (level, false, 0.0);

    // A block that is not finite is silenced; the gate keeps no audio of its own to reset.
    if (! isBlockFinite (buffer, buffer.getNumChannels()))
        buffer.clear();

    gainNode.updateGains();
    gainNode.applyGains (buffer);
}

void GaterProcessor::rollStepAt (double quarterNotes) noexcept
{
    const auto step = ChanceSequence::stepAtPosition (quarterNotes);
    // Has to be read before previousPosition is overwritten. Moving from 0.9 to 1.0 quarter notes
    // goes from step 3 to step 4 and rolls; a stopped transport stays in its step and does not
    // roll again.
    const auto previousStep = ChanceSequence::stepAtPosition (previousPosition);
    previousPosition = quarterNotes;

    if (step == previousStep)
        return;

    if (chances.rollStep (step))
        envelope.trigger (true);
    else
        envelope.release (true);
}

void GaterProcessor::saveExtraState (juce::ValueTree tree)
{
    chances.saveChances (tree);
}

void GaterProcessor::restoreExtraState (juce::ValueTree tree)
{
    chances.loadChances (tree);
    envelope.release (false);
    previousPosition = 0.0;
}
