/*
 * Builds each processor, asks it for its panel and compares the panel's size with a fixed one. The
 * helper template does the building and cast for one processor and panel type, and the single test
 * calls it once per effect.
 */
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/dynamic_filter/DynFilterProcessor.h"
#include "effects/graphic_eq/GraphicEQProcessor.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"
#include "effects/parametric_eq/ParametricEQProcessor.h"
#include "effects/reverb/ReverbProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/editors/AutoFilterUI.h"
#include "ui/effects/editors/DynAutoFilterUI.h"
#include "ui/effects/editors/GraphicEQUI.h"
#include "ui/effects/editors/MultiBandEQ_UI.h"
#include "ui/effects/editors/ParaEQControls.h"
#include "ui/effects/editors/Reverb_Editor.h"

namespace
{
    using FilterPanelMakers = InstalledStyleSheet;

    /** The size of the panel the effect's own `createPanel` gives, when it is a Panel. */
    template <typename Processor, typename Panel>
    juce::Point<int> panelSize()
    {
        Processor processor;
        std::unique_ptr<juce::Component> panel (processor.createPanel());

        // A panel of another type, or none at all, gives (-1, -1). No expected size is negative,
        // so a wrong type fails the same comparison as a wrong size.
        if (dynamic_cast<Panel*> (panel.get()) == nullptr)
            return { -1, -1 };

        return { panel->getWidth(), panel->getHeight() };
    }
}

TEST_F (FilterPanelMakers, EachEffectGivesItsPanelAtItsDefaultSize)
{
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ ((panelSize<DynFilterProcessor, DynAutoFilterUI>()), juce::Point<int> (400, 200));
    EXPECT_EQ ((panelSize<AutoFilterProcessor, AutoFilterUI>()), juce::Point<int> (500, 312));
    EXPECT_EQ ((panelSize<ReverbProcessor, Reverb_Editor>()), juce::Point<int> (400, 200));
    EXPECT_EQ ((panelSize<MultiBandEQProcessor, MultiBandEQ_UI>()), juce::Point<int> (350, 100));
    EXPECT_EQ ((panelSize<GraphicEQProcessor, GraphicEQUI>()), juce::Point<int> (450, 150));
    EXPECT_EQ ((panelSize<ParametricEQProcessor, ParaEQControls>()), juce::Point<int> (300, 200));
}
