#include "ui/effects/EffectPanels.h"

#include "effects/base/InternalEffect.h"
#include "effects/compressor/CompressorProcessor.h"
#include "effects/fft/FFTProcessor.h"
#include "ui/effects/editors/CompressorUI.h"
#include "ui/effects/graphs/FFTGraphView.h"

#include <map>

namespace
{
    using PanelFactory = juce::Component* (*) (InternalEffect&);

    /** A panel of type Panel on the effect, or none when the effect is not an Effect. */
    template <typename Effect, typename Panel>
    juce::Component* makePanel (InternalEffect& effect)
    {
        auto* typed = dynamic_cast<Effect*> (&effect);
        return typed != nullptr ? new Panel (*typed) : nullptr;
    }

    /** One row per effect type number that has a panel of its own. */
    const std::map<int, PanelFactory>& panelRows()
    {
        static const std::map<int, PanelFactory> rows {
            { FFTProcessor::effectTypeNumber,        &makePanel<FFTProcessor, FFTGraphView> },
            { CompressorProcessor::effectTypeNumber, &makePanel<CompressorProcessor, CompressorUI> },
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
