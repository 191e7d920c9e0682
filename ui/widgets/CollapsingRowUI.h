#pragma once

#include "ui/widgets/DynamicControl.h"

/** A row of dynamic controls, left to right in the order they were added, each at its own
    size. Controls inside it collapse and expand when clicked; the row lays
    itself out again whenever one changes its size. It owns the controls it holds.
*/
class CollapsingRowUI  : public juce::Component
{
public:
    CollapsingRowUI();
    ~CollapsingRowUI() override;

    /** Appends the control (owned from now on) at the right end of the row. */
    DynamicControl& addControl (std::unique_ptr<DynamicControl> control);

    int getNumControls() const noexcept                         { return controls.size(); }
    DynamicControl* getControl (int index) const noexcept       { return controls[index]; }

    /** The width all controls take side by side. */
    int getContentWidth() const;

    void resized() override;
    void childBoundsChanged (juce::Component*) override         { resized(); }

private:
    juce::OwnedArray<DynamicControl> controls;
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CollapsingRowUI)
};
