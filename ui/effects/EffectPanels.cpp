#include "ui/effects/EffectPanels.h"

#include "effects/chance_gate/GaterProcessor.h"
#include "effects/compressor/CompressorProcessor.h"
#include "effects/envelopes/EnvFollowerProcessor.h"
#include "effects/fft/FFTProcessor.h"
#include "effects/lfo/WaveGenProcessor.h"
#include "effects/stutter/StutterProcessor.h"
#include "effects/zidorid/GlitchProcessor.h"
#include "ui/effects/editors/CompressorUI.h"
#include "ui/effects/editors/EnvFollowerUI.h"
#include "ui/effects/editors/GaterMachineUI.h"
#include "ui/effects/editors/GlitchMachineUI.h"
#include "ui/effects/editors/LFOUI.h"
#include "ui/effects/editors/StutterUI.h"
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
        auto* processor = dynamic_cast<Processor*> (&effect);
        return processor != nullptr ? new Panel (*processor) : nullptr;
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
            { GlitchProcessor::effectTypeNumber,      panelOf<GlitchProcessor, GlitchMachineUI> },
            { GaterProcessor::effectTypeNumber,       panelOf<GaterProcessor, GaterMachineUI> },
            { StutterProcessor::effectTypeNumber,     panelOf<StutterProcessor, StutterUI> },
        };
        return rows;
    }
}

void installEffectPanels()
{
    setEffectPanelMaker ([] (InternalEffect& effect) -> juce::Component*
    {
        const auto& rows = panelRows();
        const auto row = rows.find (effect.getEffectType());
        return row != rows.end() ? row->second (effect) : nullptr;
    });
}
