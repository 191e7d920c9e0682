#include "ui/effects/EffectPanels.h"

#include "effects/base/InternalEffect.h"

#include <map>

namespace
{
    using PanelFactory = juce::Component* (*) (InternalEffect&);

    /** One row per effect type number that has a panel of its own. */
    const std::map<int, PanelFactory>& panelRows()
    {
        static const std::map<int, PanelFactory> rows {};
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
