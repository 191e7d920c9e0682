/*
 * Places its controls edge to edge from their current widths, starting again from x = 0 whenever
 * the row or a child changes its bounds.
 */
#include "ui/widgets/CollapsingRowUI.h"

CollapsingRowUI::CollapsingRowUI()
{
    // The row itself lets clicks through, while its controls still receive them.
    setInterceptsMouseClicks (false, true);
}

CollapsingRowUI::~CollapsingRowUI()
{
    controls.clear();
}

DynamicControl& CollapsingRowUI::addControl (std::unique_ptr<DynamicControl> control)
{
    // release() hands the control to the owning array, which deletes it with the row.
    auto& added = *controls.add (control.release());
    addAndMakeVisible (added);
    resized();
    return added;
}

int CollapsingRowUI::getContentWidth() const
{
    auto width = 0;

    for (auto* control : controls)
        width += control->getWidth();

    return width;
}

void CollapsingRowUI::resized()
{
    // Placing a control moves it, which reports back here.
    if (layingOut)
        return;

    const juce::ScopedValueSetter<bool> guard (layingOut, true);
    auto x = 0;

    for (auto* control : controls)
    {
        control->setTopLeftPosition (x, 0);
        x += control->getWidth();
    }
}
