#include "base/style/StyleSheet.h"

namespace
{
    // The alert window keeps a column this wide left of its text for the icon; the icon stands
    // inside it with this margin, so that it never reaches the box's rounded edge.
    constexpr int iconColumnWidth = 80;
    constexpr int iconMargin = 12;
    constexpr int iconTop = 24;

    // Where the window's text layout begins: beside the icon column, below the top edge.
    constexpr int textTop = 30;
    constexpr int textBottomGap = 20;

    constexpr float boxCornerSize = 4.0f;
    constexpr float boxOutlineThickness = 2.0f;

    // The icons' translucent colours, over the box's background.
    const juce::Colour warningColour { 0x66ff2a00 };
    const juce::Colour questionColour { 0x6600b0b9 };

    constexpr float markFontShare = 0.7f;

    /** The icon's shape in its square and the mark drawn over it. */
    juce::Path iconShape (juce::MessageBoxIconType type, juce::Rectangle<float> square)
    {
        juce::Path shape;

        if (type == juce::MessageBoxIconType::WarningIcon)
            shape.addTriangle (square.getCentreX(), square.getY(), square.getRight(), square.getBottom(),
                               square.getX(), square.getBottom());
        else
            shape.addEllipse (square);

        return shape;
    }

    juce::String iconMark (juce::MessageBoxIconType type)
    {
        switch (type)
        {
            case juce::MessageBoxIconType::WarningIcon:  return "!";
            case juce::MessageBoxIconType::InfoIcon:     return "i";
            default:                                     return "?";
        }
    }
}

//==============================================================================
int StyleSheet::getAlertBoxWindowFlags()
{
    // The program's pages, screens and notices are temporary windows, which stand above every
    // window the window manager places. An alert is one too, so it opens above them: hidden
    // below a page it would still take every click.
    return LookAndFeel_V4::getAlertBoxWindowFlags() | juce::ComponentPeer::windowIsTemporary;
}

void StyleSheet::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                               juce::TextLayout& textLayout)
{
    const auto bounds = alert.getLocalBounds().toFloat();
    const auto background = alert.findColour (juce::AlertWindow::backgroundColourId);

    g.setColour (background);
    g.fillRoundedRectangle (bounds.reduced (1.0f), boxCornerSize);
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (boxOutlineThickness * 0.5f), boxCornerSize, boxOutlineThickness);

    auto textLeft = 1;
    const auto type = alert.getAlertType();

    if (type != juce::MessageBoxIconType::NoIcon)
    {
        const auto side = (float) (iconColumnWidth - 2 * iconMargin);
        const juce::Rectangle<float> square ((float) iconMargin, (float) iconTop, side, side);

        g.setColour (type == juce::MessageBoxIconType::WarningIcon ? warningColour : questionColour);
        g.fillPath (iconShape (type, square));

        // The mark cut out of the shape: the box's background shows through it.
        g.setColour (background);
        g.setFont (juce::Font (side * markFontShare, juce::Font::bold));
        g.drawText (iconMark (type), square.withTrimmedTop (side * 0.15f), juce::Justification::centred, false);

        textLeft += iconColumnWidth;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textLeft, textTop, alert.getWidth() - textLeft,
                                              alert.getHeight() - getAlertWindowButtonHeight() - textBottomGap).toFloat());
}
