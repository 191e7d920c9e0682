/*
 * Creates effects from their type numbers by way of a table that pairs each number with a function
 * building one effect class. A request finds its entry, constructs the effect inside a thin
 * wrapper, registers its parameters with the framework and passes ownership to the caller. The
 * wrapper matters at the other end of the effect's life, when it stops the load-save thread before
 * the effect is taken apart. Registration has to follow construction, since it walks the parameter
 * array that the effect's constructors have filled.
 */
#include "effects/base/InternalEffectFactory.h"

#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/bit_crusher/BitCrusherProcessor.h"
#include "effects/chance_gate/GaterProcessor.h"
#include "effects/chorus/ChorusProcessor.h"
#include "effects/compressor/CompressorProcessor.h"
#include "effects/delay/DelayProcessor.h"
#include "effects/dynamic_filter/DynFilterProcessor.h"
#include "effects/envelopes/EnvFollowerProcessor.h"
#include "effects/fft/FFTProcessor.h"
#include "effects/flanger/FlangerProcessor.h"
#include "effects/gain/GainProcessor.h"
#include "effects/graphic_eq/GraphicEQProcessor.h"
#include "effects/grivelle/GrivelleProcessor.h"
#include "effects/limiter/LimiterProcessor.h"
#include "effects/multiband_compressor/MBandCompressorProcessor.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"
#include "effects/overdrive/OverdriveProcessor.h"
#include "effects/parametric_eq/ParametricEQProcessor.h"
#include "effects/reverb/ReverbProcessor.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "effects/sarvoni/SarvoniProcessor.h"
#include "effects/stutter/StutterProcessor.h"
#include "effects/tolvex/TolvexProcessor.h"
#include "effects/tremolo/TremoloProcessor.h"
#include "effects/vibrato/VibratoProcessor.h"
#include "effects/vocoder/Vocoder.h"
#include "effects/zidorid/GlitchProcessor.h"
#include "plugin/frame/PlugLoadSave.h"

namespace
{
    using Maker = std::unique_ptr<InternalEffect> (*)();

    // One row of the table. To make another effect available, include its header and add a row
    // with its number and its makeEffect instance.
    struct FactoryEntry
    {
        // The lookup takes the first match, so a number used in two rows would only ever reach the
        // earlier one.
        int typeNumber;
        // A plain function pointer without arguments: the number asked for is not passed on, and
        // the effect's own type number comes from its constructor. A Grivelle requested under the
        // legacy number is therefore built exactly like one requested under the current number.
        Maker make;
    };

    /** An effect as the factory hands it out. Its destructor runs before the effect's own and
        ends the load-save thread's job first, so that a state being applied never reaches an
        inner stage, a buffer or any other member of the effect that is already gone.
    */
    template <typename Effect>
    class FactoryEffect final  : public Effect
    {
    public:
        // Runs when the owner deletes the effect through its InternalEffect pointer, because that
        // base's destructor is virtual. The class is final, so no further subclass can have
        // members that are destroyed before this body runs.
        ~FactoryEffect() override
        {
            // The base class is a template parameter, so the inherited member is only found
            // through "this->".
            this->loadSaveThread->close (InternalPlugin::PlugLoadSave::ownerStopTimeoutMs);
        }
    };

    // Each instance is a separate function with the same signature, which is what lets effects of
    // different classes share one table.
    template <typename Effect>
    std::unique_ptr<InternalEffect> makeEffect()
    {
        return std::make_unique<FactoryEffect<Effect>>();
    }

    // The effects of the catalogue that this program builds; the other numbers give none.
    const FactoryEntry factoryEntries[] {
        { AutoFilterProcessor::effectTypeNumber,  &makeEffect<AutoFilterProcessor> },
        { MultiBandEQProcessor::effectTypeNumber, &makeEffect<MultiBandEQProcessor> },
        { ReverbProcessor::effectTypeNumber,      &makeEffect<ReverbProcessor> },
        { FFTProcessor::effectTypeNumber,         &makeEffect<FFTProcessor> },
        { ParametricEQProcessor::effectTypeNumber, &makeEffect<ParametricEQProcessor> },
        { DynFilterProcessor::effectTypeNumber,   &makeEffect<DynFilterProcessor> },
        { TremoloProcessor::typeId,               &makeEffect<TremoloProcessor> },
        { GainProcessor::effectTypeNumber,        &makeEffect<GainProcessor> },
        { CompressorProcessor::effectTypeNumber,  &makeEffect<CompressorProcessor> },
        { MBandCompressorProcessor::effectTypeNumber, &makeEffect<MBandCompressorProcessor> },
        { EnvFollowerProcessor::effectTypeNumber, &makeEffect<EnvFollowerProcessor> },
        { TolvexProcessor::effectTypeNumber,      &makeEffect<TolvexProcessor> },
        { FlangerProcessor::effectTypeNumber,     &makeEffect<FlangerProcessor> },
        { ChorusProcessor::effectTypeNumber,      &makeEffect<ChorusProcessor> },
        { VibratoProcessor::effectTypeNumber,     &makeEffect<VibratoProcessor> },
        { RingModProcessor::effectTypeNumber,     &makeEffect<RingModProcessor> },
        { GraphicEQProcessor::effectTypeNumber,   &makeEffect<GraphicEQProcessor> },
        { LimiterProcessor::effectTypeNumber,     &makeEffect<LimiterProcessor> },
        { SarvoniProcessor::effectTypeNumber,     &makeEffect<SarvoniProcessor> },
        { DelayProcessor::effectTypeNumber,       &makeEffect<DelayProcessor> },
        { BitCrusherProcessor::effectTypeNumber,  &makeEffect<BitCrusherProcessor> },
        { GaterProcessor::effectTypeNumber,       &makeEffect<GaterProcessor> },
        { GlitchProcessor::effectTypeNumber,      &makeEffect<GlitchProcessor> },
        { StutterProcessor::effectTypeNumber,     &makeEffect<StutterProcessor> },
        { Vocoder::effectTypeNumber,              &makeEffect<Vocoder> },
        { OverdriveProcessor::effectTypeNumber,   &makeEffect<OverdriveProcessor> },
        { GrivelleProcessor::effectTypeNumber,    &makeEffect<GrivelleProcessor> },
        // Older sessions stored a Grivelle slot under its convolution's number.
        { GrivelleProcessor::legacyEffectTypeNumber, &makeEffect<GrivelleProcessor> },
    };
}

// Allocates the effect and registers its parameters, so it does not belong on the audio thread. An
// unknown number gives an empty pointer, which callers must check for.
std::unique_ptr<InternalEffect> createInternalEffect (int effectTypeNumber)
{
    for (const auto& entry : factoryEntries)
    {
        if (entry.typeNumber != effectTypeNumber)
            continue;

        auto effect = entry.make();
        // The effect is complete at this point and its array holds what its constructors added; a
        // parameter appended later needs another call to be registered.
        registerEffectParameters (*effect);
        return effect;
    }

    return {};
}

void registerEffectParameters (InternalEffect& effect)
{
    // Starting at the framework's count skips what is already listed: with 3 listed and 5 in the
    // array, only indices 3 and 4 are added. This relies on the framework's list being the start
    // of the array in the same order, as the effect's destructor does too.
    for (auto index = effect.getParameters().size(); index < effect.parameters.size(); ++index)
    {
        auto* parameter = effect.parameters.getUnchecked (index);
        // The qualified name calls the framework's own addParameter, even if a class in between
        // declares one of the same name.
        effect.juce::AudioProcessor::addParameter (parameter);

        // The framework keeps one listener list without duplicate checks; a second registration
        // never reaches here, so the effect is added once.
        parameter->addListener (&effect);
    }
}
