/*
 * Chooses the editor panel for an internal effect at run time. The installed function looks the
 * effect's type number up in a fixed table and calls the factory found there, which checks the
 * effect's real class before it builds anything. So the number picks a row and the cast decides
 * whether the row applies; either step can end in null, meaning no panel. No record is kept of the
 * panels made: the only state is the table, built at the first lookup and constant from then on.
 */
#include "ui/effects/EffectPanels.h"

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
#include "effects/impulse_tester/ConvolutionProcessor.h"
#include "effects/lfo/WaveGenProcessor.h"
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
#include "ui/effects/editors/AutoFilterUI.h"
#include "ui/effects/editors/BitCrusherUI.h"
#include "ui/effects/editors/ChorusUI.h"
#include "ui/effects/editors/CompressorUI.h"
#include "ui/effects/editors/DelayUI.h"
#include "ui/effects/editors/DynAutoFilterUI.h"
#include "ui/effects/editors/EnvFollowerUI.h"
#include "ui/effects/editors/FIRImpulseFilterUI.h"
#include "ui/effects/editors/FlangerUI.h"
#include "ui/effects/editors/GainUI.h"
#include "ui/effects/editors/GaterMachineUI.h"
#include "ui/effects/editors/GlitchMachineUI.h"
#include "ui/effects/editors/GraphicEQUI.h"
#include "ui/effects/editors/GrivelleUI.h"
#include "ui/effects/editors/LFOUI.h"
#include "ui/effects/editors/LimiterUI.h"
#include "ui/effects/editors/MBandCompressorUI.h"
#include "ui/effects/editors/MultiBandEQ_UI.h"
#include "ui/effects/editors/OverdriveUI.h"
#include "ui/effects/editors/ParaEQControls.h"
#include "ui/effects/editors/Reverb_Editor.h"
#include "ui/effects/editors/RingModUI.h"
#include "ui/effects/editors/SarvoniProcessorUI.h"
#include "ui/effects/editors/StutterUI.h"
#include "ui/effects/editors/TolvexUI.h"
#include "ui/effects/editors/TremoloUI.h"
#include "ui/effects/editors/VibratoUI.h"
#include "ui/effects/editors/VocoderUI.h"
#include "ui/effects/graphs/FFTGraphView.h"

#include <map>

namespace
{
    using PanelFactory = juce::Component* (*) (InternalEffect&);

    /** A factory of panels built on one processor class; none for an effect of another class
        that happens to share the type number.
    */
    template <typename Processor, typename Panel>
    juce::Component* panelOf (InternalEffect& effect)
    {
        // The cast is made on a pointer, so a mismatch gives null; on a reference it would throw.
        // Classes derived from Processor pass too and get its panel.
        auto* processor = dynamic_cast<Processor*> (&effect);
        // The new panel leaves as a plain pointer that nothing here keeps, so deleting it falls to
        // the receiving side. It is built on the effect itself, not a copy: AutoFilterUI, for one,
        // keeps the reference and listens to the effect until its destructor runs, so the effect
        // must outlive the panel.
        return processor != nullptr ? new Panel (*processor) : nullptr;
    }

    /** The vocoder's panel at the size the rack gives it, smaller than the panel's own. */
    juce::Component* vocoderPanel (InternalEffect& effect)
    {
        auto* panel = panelOf<Vocoder, VocoderUI> (effect);

        // Null means that the effect is not a Vocoder. The size is set once the constructor has
        // finished, so it replaces the size the panel gave itself, and a change of size runs the
        // panel's resized() at once.
        if (panel != nullptr)
            panel->setSize (VocoderUI::rackWidth, VocoderUI::rackHeight);

        return panel;
    }

    /** One row per effect type number that has a panel of its own. */
    const std::map<int, PanelFactory>& panelRows()
    {
        // The "LFO" row also serves the wave generators inside the modulating effects, and the
        // analyser's row every analyser embedded in another effect.
        static const std::map<int, PanelFactory> rows {
            { EnvFollowerProcessor::effectTypeNumber, panelOf<EnvFollowerProcessor, EnvFollowerUI> },
            { WaveGenProcessor::typeId,               panelOf<WaveGenProcessor, LFOUI> },
            { FFTProcessor::effectTypeNumber,         panelOf<FFTProcessor, FFTGraphView> },
            { CompressorProcessor::effectTypeNumber,  panelOf<CompressorProcessor, CompressorUI> },
            { DynFilterProcessor::effectTypeNumber,   panelOf<DynFilterProcessor, DynAutoFilterUI> },
            { AutoFilterProcessor::effectTypeNumber,  panelOf<AutoFilterProcessor, AutoFilterUI> },
            { ReverbProcessor::effectTypeNumber,      panelOf<ReverbProcessor, Reverb_Editor> },
            { MultiBandEQProcessor::effectTypeNumber, panelOf<MultiBandEQProcessor, MultiBandEQ_UI> },
            { GraphicEQProcessor::effectTypeNumber,   panelOf<GraphicEQProcessor, GraphicEQUI> },
            { ParametricEQProcessor::effectTypeNumber, panelOf<ParametricEQProcessor, ParaEQControls> },
            { FlangerProcessor::effectTypeNumber,     panelOf<FlangerProcessor, FlangerUI> },
            { VibratoProcessor::effectTypeNumber,     panelOf<VibratoProcessor, VibratoUI> },
            { TremoloProcessor::typeId,               panelOf<TremoloProcessor, TremoloUI> },
            { ChorusProcessor::effectTypeNumber,      panelOf<ChorusProcessor, ChorusUI> },
            { RingModProcessor::effectTypeNumber,     panelOf<RingModProcessor, RingModUI> },
            { BitCrusherProcessor::effectTypeNumber,  panelOf<BitCrusherProcessor, BitCrusherUI> },
            { TolvexProcessor::effectTypeNumber,      panelOf<TolvexProcessor, TolvexUI> },
            { GlitchProcessor::effectTypeNumber,      panelOf<GlitchProcessor, GlitchMachineUI> },
            { GaterProcessor::effectTypeNumber,       panelOf<GaterProcessor, GaterMachineUI> },
            { StutterProcessor::effectTypeNumber,     panelOf<StutterProcessor, StutterUI> },
            { LimiterProcessor::effectTypeNumber,     panelOf<LimiterProcessor, LimiterUI> },
            { MBandCompressorProcessor::effectTypeNumber, panelOf<MBandCompressorProcessor, MBandCompressorUI> },
            { OverdriveProcessor::effectTypeNumber,   panelOf<OverdriveProcessor, OverdriveUI> },
            { SarvoniProcessor::effectTypeNumber,     panelOf<SarvoniProcessor, SarvoniProcessorUI> },
            { GainProcessor::effectTypeNumber,        panelOf<GainProcessor, GainUI> },
            { DelayProcessor::effectTypeNumber,       panelOf<DelayProcessor, DelayUI> },
            { Vocoder::effectTypeNumber,              vocoderPanel },
            { ConvolutionProcessor::effectTypeNumber, panelOf<ConvolutionProcessor, FIRImpulseFilterUI> },
            { GrivelleProcessor::effectTypeNumber,    panelOf<GrivelleProcessor, GrivelleUI> },
        };
        // The local static is filled once, by the first caller, and the reference stays good until
        // the program ends. Type numbers must differ between rows: a std::map keeps one entry per
        // key, so one of two rows with the same number would be dropped without an error, and its
        // effects would then fail the other row's class check.
        return rows;
    }
}

// This only registers the lookup; the table and the panels are made when the maker is called. A
// further panel needs just its own row in panelRows.
void installEffectPanels()
{
    // The lambda captures nothing, so it depends on no object that could be gone by the time it is
    // called.
    setEffectPanelMaker ([] (InternalEffect& effect) -> juce::Component*
    {
        const auto& rows = panelRows();
        const auto row = rows.find (effect.getEffectType());
        // The test comes first because end() has no factory to call. A number without a row gives
        // null here, while an effect that carries GainProcessor's number without being a
        // GainProcessor finds a row and gets its null from panelOf.
        return row != rows.end() ? row->second (effect) : nullptr;
    });
}
