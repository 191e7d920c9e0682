#pragma once

#include "base/style/ColorShiftingComponent.h"

/**
    A combo box whose choices are vector icons: it shows the chosen icon, and a click opens a
    pop-up menu with one icon per row. It is never taller than half its width.

    Owners add icons, listen for change messages and read getSelectedIndex; an index outside the
    icons means nothing is chosen (the start) and is never used to index them. Message thread.
*/
class VL_IconComboBox  : public ColorShiftingComponent,
                         public juce::ChangeBroadcaster
{
public:
    explicit VL_IconComboBox (const juce::String& name);
    ~VL_IconComboBox() override;

    /** Appends a copy of the icon, outlined at thickness 2 in the seed tint at brightness 0.8,
        unfilled.
    */
    void addIcon (const juce::DrawablePath& icon);

    /** Removes every icon; the selected index stays as it is. */
    void clearIcons();

    /** Stores the index, repaints and sends a change message, unless the index is the current one. */
    void setSelectedIndex (int index);
    int getSelectedIndex() const noexcept                   { return selectedIndex; }

    int getNumIcons() const noexcept                        { return icons.size(); }
    const juce::DrawablePath* getIcon (int index) const     { return icons[index]; }

    /** The menu a click opens: one icon row per choice, result ids from 1. */
    juce::PopupMenu buildMenu() const;

    /** The menu's completion: 0 (dismissed) does nothing, r selects r - 1; nothing without a box. */
    static void menuCallback (int result, VL_IconComboBox* box);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void colourChanged() override;

private:
    int selectedIndex = -1;
    juce::OwnedArray<juce::DrawablePath> icons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VL_IconComboBox)
};
