#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A pop-up menu row that shows an icon, optionally with a text, and can show itself ticked.

    With a text the icon sits in a square at the left and the text follows; without one the icon
    fills the row. A click chooses the row and closes the menu. The menu that takes it owns it.
*/
class CustomMenuItem  : public juce::PopupMenu::CustomComponent
{
public:
    /** The icon is copied and outlined at thickness 1. */
    CustomMenuItem (const juce::DrawablePath& iconToShow, const juce::String& textToShow, bool isTicked);
    ~CustomMenuItem() override;

    void paint (juce::Graphics& g) override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    const juce::DrawablePath& getIcon() const noexcept     { return icon; }

private:
    juce::DrawablePath icon;
    juce::String text;
    bool ticked;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomMenuItem)
};
