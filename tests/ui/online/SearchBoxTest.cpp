/*
 * Tests the search box, a label that falls back to a placeholder text, by setting its text or
 * handing it mouse events made by hand and then reading its text, look and notifications. A
 * listener logs the text at each change, which shows which steps are announced and in what order.
 * Whether the clear mark is painted is read from the recorded glyphs by their font height.
 */
#include "ui/online/SearchBox.h"

#include "base/style/StyleSheet.h"
#include "support/MessagePump.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
    /** Records the text at each change notification. */
    struct TextLog  : public juce::Label::Listener
    {
        // The text is read when the call arrives, so an entry shows what the box held at that
        // moment and not what was first set.
        void labelTextChanged (juce::Label* label) override  { texts.add (label->getText()); }
        juce::StringArray texts;
    };

    class SearchBoxTest  : public ::testing::Test
    {
    protected:
        SearchBoxTest()
        {
            box.setBounds (0, 0, 200, 24);
            box.addListener (&log);
        }

        void pressAt (float x)
        {
            const auto now = juce::Time::getCurrentTime();
            // Only x varies: 12 is the middle of the box's height of 24. The event goes straight
            // to mouseDown, so the box needs no window.
            const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), { x, 12.0f },
                                          juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                          &box, &box, now, { x, 12.0f }, now, 1, false);
            box.mouseDown (event);
        }

        /** The glyphs painted in the clear mark's font (the box's height less 4). */
        int clearMarkGlyphs()
        {
            juce::Image canvas (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
            RecordingContext recorder (canvas);
            {
                juce::Graphics g (recorder);
                box.paint (g);
            }

            // With a box 24 high the mark's font height is 20. The comparison is exact, so a
            // change to the mark's size makes this count 0.
            return (int) std::count_if (recorder.glyphs.begin(), recorder.glyphs.end(),
                                        [this] (const auto& glyph) { return glyph.fontHeight == (float) box.getHeight() - 4.0f; });
        }

        // The program installs its style sheet before it builds any view.
        StyleSheet& styleSheet = StyleSheet::getInstalled();
        // Members are built in the order they are declared, so styleSheet has to stay above the
        // box.
        SearchBox box { "search", "search" };
        TextLog log;
    };
}

TEST_F (SearchBoxTest, FirstPressShowsTheSearchLookAndTheClearMarkBringsThePlaceholderBack)
{
    // "search" is no placeholder look: the fresh box shows its text with the clear mark.
    EXPECT_EQ (box.getText(), "search");
    EXPECT_FALSE (box.showsPlaceholderLook());
    EXPECT_EQ (clearMarkGlyphs(), 1);

    pressAt (10.0f);
    EXPECT_EQ (box.getText(), " ");
    EXPECT_TRUE (box.showsPlaceholderLook());
    EXPECT_EQ (clearMarkGlyphs(), 0);
    // The first press replaces "search" with a single space without telling the listener, since
    // the user has not entered anything yet.
    EXPECT_TRUE (log.texts.isEmpty());

    box.setText ("deep house", juce::sendNotification);
    // A press on entered text, away from the clear mark, must leave the text as it is.
    pressAt (40.0f);
    EXPECT_EQ (box.getText(), "deep house");

    // The clear mark: emptied, then the placeholder again, each step told.
    pressAt (190.0f);
    EXPECT_EQ (box.getText(), "search");
    // The step that empties the box is logged as "search" as well, because the placeholder is
    // already back when the listener reads the text.
    EXPECT_EQ (log.texts, juce::StringArray ({ "deep house", "search", "search" }));
}

TEST_F (SearchBoxTest, SpacesOrTheWordSearchShowThePlaceholderLook)
{
    // The capital S matters: "Search" anywhere in the text gives the placeholder look, while
    // "search" does not. Spaces count only when there is nothing else, so " a " is an ordinary
    // text.
    const std::pair<const char*, bool> cases[] = {
        { " ", true }, { "    ", true }, { "Search", true }, { "my Search term", true },
        { "search", false }, { "kick", false }, { " a ", false }
    };

    for (const auto& [text, placeholderLook] : cases)
    {
        box.setText (text, juce::dontSendNotification);
        EXPECT_EQ (box.showsPlaceholderLook(), placeholderLook) << text;
        EXPECT_EQ (clearMarkGlyphs(), placeholderLook ? 0 : 1) << text;
    }

    // An empty text does not stay: the placeholder comes back.
    box.setText ({}, juce::dontSendNotification);
    EXPECT_EQ (box.getText(), "search");
}

TEST_F (SearchBoxTest, ASingleClickEditsInTheBoxColourAndAnEmptiedTextReturnsToThePlaceholder)
{
    // The in-place editor needs a window to take the keyboard focus.
    box.addToDesktop (0);
    box.setVisible (true);

    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 12.0f },
                                  juce::ModifierKeys(), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &box, &box, now, { 10.0f, 12.0f }, now, 2, false);

    // The handlers are called through Component, where they are public. A double click must not
    // open the editor; the mouse-up that follows does.
    static_cast<juce::Component&> (box).mouseDoubleClick (event);
    EXPECT_FALSE (box.isBeingEdited());

    static_cast<juce::Component&> (box).mouseUp (event);
    ASSERT_TRUE (box.isBeingEdited());

    auto* editor = box.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId),
               styleSheet.findColour (StyleSheet::schemeBackgroundId));

    editor->setText ({});
    // Return ends the editing and hands the empty text to the box, which puts the placeholder
    // back.
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (20);
    EXPECT_EQ (box.getText(), "search");
    // There are two entries for the same reason as with the clear mark: the emptying and the
    // return of the placeholder are both announced.
    EXPECT_EQ (log.texts.joinIntoString ("|"), "search|search");
}
