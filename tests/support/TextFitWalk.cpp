/*
 * Walks a component tree and checks, through test expectations, that the text of each visible
 * label, text button and parameter button fits its room. Each kind has its own check, which works
 * out the room from the component's size and compares it with the text's width at the narrowest
 * scale allowed. A check returns false when there is no text to judge, and true once it has judged
 * one, whether or not it fitted; the walk counts the latter.
 */
#include "support/TextFitWalk.h"

#include "base/style/DrawingHelpers.h"
#include "params/model/MidiParam.h"
#include "ui/widgets/NameAndValueLabel.h"
#include "ui/widgets/ParameterIcons.h"
#include "ui/widgets/VL_Button.h"
#include "ui/widgets/ControlNames.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{
    // The look's margins: a label's text stands this far in from each side, a button's this far.
    constexpr int labelMargin = 3;
    constexpr int buttonMargin = 4;

    // Narrower or lower ones draw no text at all.
    constexpr int largestTextless = 11;

    // A button's text may take this many lines.
    constexpr int buttonTextLines = 2;

    // A label scale of 0 means that none was set, so the framework's default applies.
    float narrowestScale (float labelScale)
    {
        return labelScale > 0.0f ? labelScale : juce::Font::getDefaultMinimumHorizontalScaleFactor();
    }

    /** Where a component stands, as a path of names and types from the walk's root. */
    juce::String placeOf (const juce::Component& c, const juce::Component& root)
    {
        juce::String path;

        // Climbs from the component to the root, putting each name in front, so the path reads
        // from the outside in. The root itself gives an empty path.
        for (auto* p = &c; p != nullptr && p != &root; p = p->getParentComponent())
            path = "/" + (p->getName().isNotEmpty() ? p->getName() : juce::String (typeid (*p).name())) + path;

        return path;
    }

    /** One line in the font fitted to it, narrowed at most to the given scale. */
    void expectLineFits (const juce::String& text, juce::Font font, float room, float height, float scale,
                         const juce::Component& c, const juce::String& place)
    {
        // The font is fitted first, then judged twice: text 120 wide at scale 0.7 needs 84 and
        // passes in a room of 90, but the font must not have shrunk below the smallest readable
        // height to get there.
        font = fontToFit (font, text, room, height, smallestTextHeightFor (c));
        EXPECT_LE (font.getStringWidthFloat (text) * scale, room) << '"' << text << "\" at " << place;
        EXPECT_GE (font.getHeight(), smallestTextHeightFor (c)) << '"' << text << "\" at " << place;
    }

    bool checkLabel (juce::Label& label, const juce::String& place)
    {
        const auto text = label.getText();
        const auto w = label.getWidth(), h = label.getHeight();

        // A label being edited is left out, as are those too narrow to draw text.
        if (text.isEmpty() || label.isBeingEdited() || w <= largestTextless)
            return false;

        const auto scale = narrowestScale (label.getMinimumHorizontalScale());

        // Tested before the general case, because this label has its own inset and may stand
        // upright: at 20 wide it counts as upright from a height of 30, and the height, less 3,
        // becomes the room.
        if (dynamic_cast<NameAndValueLabel*> (&label) != nullptr)
        {
            // An upright name reads upwards along the label's height.
            if ((float) h >= 1.5f * (float) w)
                EXPECT_LE (juce::Font (juce::jmin (NameAndValueLabel::tallFontHeight, (float) w)).getStringWidthFloat (text),
                           (float) h - 3.0f) << '"' << text << "\" at " << place;
            else
                expectLineFits (text, label.getFont(), (float) (w - 2 * NameAndValueLabel::textInset), (float) h, scale, label, place);

            return true;
        }

        // As many lines as fit at the label's own font; one line takes a fitted font.
        const auto room = (float) (w - 2 * labelMargin);
        // A label 40 high with a 15 high font gives 34 / 15, so 2 lines. At 18 high the result is
        // 0, which is treated as one line and fitted to the full height.
        const auto lines = (int) ((float) (h - 2 * labelMargin) / label.getFont().getHeight());

        if (lines <= 1)
            expectLineFits (text, label.getFont(), room, (float) h, scale, label, place);
        else
            EXPECT_LE (label.getFont().getStringWidthFloat (text) * scale, room * (float) lines) << '"' << text << "\" at " << place;

        return true;
    }

    /** A parameter's button draws its name where it has no icon. */
    bool checkParameterButton (VL_Button& button, const juce::String& place)
    {
        auto* param = button.getMidiParam();

        // The parameter is tested for null before its value object is asked for; the icons below
        // need that object.
        if (param == nullptr || param->getValueObject() == nullptr || button.getWidth() <= 9 || button.getHeight() <= 9)
            return false;

        juce::DrawablePath off, on;

        // A path in either icon, off or on, means that the button shows a drawing, so there is no
        // name to measure.
        if (! makeOffIcon (*param->getValueObject(), off).getPath().isEmpty()
            || ! makeOnIcon (*param->getValueObject(), on).getPath().isEmpty())
            return false;

        const auto text = param->getName (shownNameLength);
        const auto area = button.getNameArea();
        EXPECT_LE (readableFont (juce::Font (VL_Button::nameFontHeight), button).getStringWidthFloat (text) * juce::Font::getDefaultMinimumHorizontalScaleFactor(),
                   (float) area.getWidth()) << '"' << text << "\" at " << place;
        return true;
    }

    bool checkButton (juce::TextButton& button, const juce::String& place)
    {
        const auto text = button.getButtonText();
        const auto w = button.getWidth(), h = button.getHeight();

        if (text.isEmpty() || w <= largestTextless || h <= largestTextless)
            return false;

        const auto font = button.getLookAndFeel().getTextButtonFont (button, h);
        // With a 15 high font, a height of 40 gives 2 lines, 20 gives 0, raised to 1, and 100
        // gives 6, cut to 2. The room is the inner width times that number: 60 wide with 2 lines
        // makes 104.
        const auto lines = juce::jlimit (1, buttonTextLines, (int) ((float) (h - 2 * buttonMargin) / font.getHeight()));
        const auto room = (float) (w - 2 * buttonMargin) * (float) lines;

        EXPECT_LE (font.getStringWidthFloat (text) * juce::Font::getDefaultMinimumHorizontalScaleFactor(), room)
            << '"' << text << "\" at " << place;
        EXPECT_GE (font.getHeight(), smallestTextHeightFor (button)) << '"' << text << "\" at " << place;
        return true;
    }
}

int expectEveryTextFits (juce::Component& root, const juce::String& where)
{
    int checked = 0;

    // Held in a std::function so that the lambda can call itself by name for the children.
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        // Returning here skips the children too. Only the component's own visible flag is asked,
        // so the tree needn't be on the desktop.
        if (! c.isVisible() || c.getWidth() <= 0 || c.getHeight() <= 0)
            return;

        const auto place = where + placeOf (c, root);

        // The three checks are independent of each other, so a component that passes through two
        // of them counts twice.
        if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && checkLabel (*label, place))
            ++checked;

        if (auto* button = dynamic_cast<juce::TextButton*> (&c); button != nullptr && checkButton (*button, place))
            ++checked;

        if (auto* button = dynamic_cast<VL_Button*> (&c); button != nullptr && checkParameterButton (*button, place))
            ++checked;

        for (auto* child : c.getChildren())
            walk (*child);
    };

    walk (root);
    // A result of 0 means that no text was judged, which a caller can tell apart from a walk where
    // everything fitted.
    return checked;
}
