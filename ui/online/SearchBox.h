#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The one-line text field of the search layout.

    An editable label that starts editing on a single click and shows a placeholder while it
    holds no text of the user's. The first press replaces the placeholder by a single space,
    which shows the search icon and "Search"; while it holds text, the clear mark "X" at its
    right end empties it, and an emptied text returns to the placeholder with a change
    notification. The owner listens to the text; the box starts no search itself.
*/
class SearchBox  : public juce::Label
{
public:
    SearchBox (const juce::String& boxName, const juce::String& placeholderText);
    ~SearchBox() override;

    /** Whether the text draws as the placeholder look (search icon and "Search"): a text of
        spaces only, or one containing "Search".
    */
    bool showsPlaceholderLook() const;

    const juce::String& getPlaceholder() const noexcept    { return placeholder; }

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

protected:
    void textWasChanged() override;
    void editorShown (juce::TextEditor* inPlaceEditor) override;

private:
    void drawLabelText (juce::Graphics& g, juce::Colour colour);
    void drawPlaceholderLook (juce::Graphics& g, juce::Rectangle<int> textArea);
    void drawClearMark (juce::Graphics& g);

    const juce::String placeholder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchBox)
};
