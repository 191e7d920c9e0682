/*
 * Gives accessibility clients a label's text in the form it is drawn. getShownText lets the style
 * sheet decide from the label's name and text whether to mask, and the handler's title, value and
 * text all read it afresh on each call. A press goes back to the label and opens its editor.
 */
#include "ui/online/PasswordField.h"

#include "base/style/StyleSheet.h"

namespace
{
    /** The field's text for accessibility clients: the shown text, protected and read-only. */
    class MaskedText  : public juce::AccessibilityTextValueInterface,
                        public juce::AccessibilityTextInterface
    {
    public:
        explicit MaskedText (const PasswordField& f) : field (f) {}

        // As a value.
        bool isReadOnly() const override                                { return true; }
        juce::String getCurrentValueAsString() const override          { return field.getShownText(); }
        // Nothing is written back from here or from setText: the text changes through the label's
        // own editor, which a press opens.
        void setValueAsString (const juce::String&) override           {}

        // As text.
        bool isDisplayingProtectedText() const override                 { return true; }
        int getTotalNumCharacters() const override                      { return field.getShownText().length(); }
        juce::Range<int> getSelection() const override                  { return {}; }
        void setSelection (juce::Range<int>) override                   {}
        int getTextInsertionOffset() const override                     { return 0; }
        void setText (const juce::String&) override                     {}
        juce::RectangleList<int> getTextBounds (juce::Range<int>) const override { return {}; }
        int getOffsetAtPoint (juce::Point<int>) const override          { return 0; }

        juce::String getText (juce::Range<int> range) const override
        {
            // Cuts from the masked text, so the range counts the same characters as
            // getTotalNumCharacters. An end beyond the text stops at its last character.
            return field.getShownText().substring (range.getStart(), range.getEnd());
        }

    private:
        // The component owns its handler and the handler owns this object, so the field outlives
        // the reference.
        const PasswordField& field;
    };

    /** An editable text whose title, value and text are the masked text; a press opens the
        (masked) editor, as on any editable label.
    */
    class PasswordFieldHandler  : public juce::AccessibilityHandler
    {
    public:
        // The four slots are value, text, table and cell. Value and text are separate objects
        // because each slot owns what it holds.
        explicit PasswordFieldHandler (PasswordField& f)
            : juce::AccessibilityHandler (f, juce::AccessibilityRole::editableText,
                                          juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                                                  [&f] { f.showEditor(); }),
                                          { std::make_unique<MaskedText> (f), std::make_unique<MaskedText> (f), nullptr, nullptr }),
              field (f)
        {
        }

        juce::String getTitle() const override      { return field.getShownText(); }
        juce::String getHelp() const override       { return field.getTooltip(); }

        // The empty state drops the base handler's flags, the focusable one among them, until
        // editing ends.
        juce::AccessibleState getCurrentState() const override
        {
            // While the masked editor is open it takes the focus.
            return field.isBeingEdited() ? juce::AccessibleState() : juce::AccessibilityHandler::getCurrentState();
        }

    private:
        PasswordField& field;
    };
}

PasswordField::PasswordField (const juce::String& componentName)
    : juce::Label (componentName)
{
}

juce::String PasswordField::getShownText() const
{
    const auto text = getText();
    // One "*" stands for each character, so a masked text of 8 characters is still reported as 8
    // long and character ranges fit both forms.
    return StyleSheet::masksLabelText (getName(), text) ? juce::String::repeatedString ("*", text.length()) : text;
}

std::unique_ptr<juce::AccessibilityHandler> PasswordField::createAccessibilityHandler()
{
    return std::make_unique<PasswordFieldHandler> (*this);
}
