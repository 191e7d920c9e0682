/*
 * Paints combo boxes, popup menus, tree arrows, table headers, scrollbars and window frames, and
 * measures tabs. JUCE calls these overrides while it paints or lays out a widget, and they keep no
 * state between calls: sizes come from the arguments or the widget, and scheme colours are looked
 * up each time. A combo box takes three of them: one makes its label, one places it and one paints
 * the box itself. Painting is layered, so the order of the fills inside a method matters.
 */
#include "base/style/StyleSheet.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/TitleBarButton.h"

namespace
{
    // Hue turn per pixel of size or position, as the program's widgets turn theirs.
    constexpr float huePerPixel = 1.0f / 15000.0f;

    constexpr juce::uint8 comboBoxAlpha = 168;
    constexpr float menuCornerSize = 4.0f;
    constexpr float menuHeaderTextHeight = 0.8f;

    constexpr juce::uint8 treeArrowOverAlpha = 204;
    constexpr juce::uint8 treeArrowAlpha = 128;

    constexpr float tableTitleHeight = 13.0f;
    constexpr float tabFontFactor = 0.6f;
    constexpr int tabPadding = 20;

    // The scrollbar's shading and outline, in black at these strengths.
    const juce::Colour slotShade { 0x44000000 };
    const juce::Colour faintShade { 0x19000000 };
    const juce::Colour thumbShade { 0x10000000 };
    const juce::Colour thumbOutline { 0x4c000000 };
    constexpr float thumbOutlineThickness = 0.4f;
}

//==============================================================================
void StyleSheet::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    // This fill has to come first, as it covers the whole box. At 168 of 255 it is about two
    // thirds opaque, so what lies behind the box shows through.
    g.fillAll (box.findColour (schemeDeepBackgroundId).withAlpha (comboBoxAlpha));
    drawSpinnerArrows (g, box);
    drawInsetFrame (g, box);
    drawCornerSheen (g, box);
}

juce::Label* StyleSheet::createComboBoxTextBox (juce::ComboBox& box)
{
    // A box is often narrower than its longest item (controller and device names).
    auto* label = LookAndFeel_V4::createComboBoxTextBox (box);
    // StyleSheet::drawLabel reads this scale back from the label as the limit for narrowing its
    // text. The caller takes ownership of the label.
    label->setMinimumHorizontalScale (narrowestTextScale);
    return label;
}

void StyleSheet::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The text reaches up to the box's own arrows, which are narrower than the framework's.
    label.setBounds (0, 1, (int) spinnerArrowsLeft (box), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void StyleSheet::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // A menu of 200 by 300 gives 550 / 15000, a hue turn of about 0.037; larger menus turn
    // further.
    const auto k = (float) (width + height) * 1.1f * huePerPixel;
    const auto w = (float) width;
    const auto h = (float) height;

    // The gradient is radial: its centre is the top left corner and its radius reaches the bottom
    // right one, where the darker colour is met in full.
    juce::ColourGradient gradient (findColour (schemePanelId), 0.0f, 0.0f,
                                   findColour (schemeBackgroundId).darker (0.4f).withRotatedHue (k), w, h, true);
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, menuCornerSize);

    const auto frame = findColour (schemeOutlineId);
    // Only the two colour stops are replaced, so the frame keeps the centre and radius of the
    // fill.
    gradient.setColour (0, frame);
    gradient.setColour (1, frame.withRotatedHue (k));
    g.setGradientFill (gradient);
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, menuCornerSize, 1.0f);
}

void StyleSheet::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    const auto k = (float) (area.getX() / 2 + area.getY() / 2) * huePerPixel;

    g.setColour (findColour (schemePanelId).withRotatedHue (k));
    g.fillRect (area);

    g.setFont (getPopupMenuFont().boldened());
    g.setColour (findColour (juce::PopupMenu::headerTextColourId).withRotatedHue (k));
    g.drawFittedText (sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16,
                      (int) ((float) area.getHeight() * menuHeaderTextHeight), juce::Justification::bottomLeft, 1);
}

void StyleSheet::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                           bool isOpen, bool isMouseOver)
{
    // Pointing right when closed, down when open.
    juce::Path arrow;
    arrow.addTriangle (0.0f, 0.0f, 1.0f, isOpen ? 0.0f : 0.5f, isOpen ? 0.5f : 0.0f, 1.0f);

    const auto box = area.reduced (2.0f, area.getHeight() / 4.0f);
    // contrasting() gives black or white, and half brightness turns either into the same mid grey,
    // so only the opacity marks the mouse being over it.
    g.setColour (backgroundColour.contrasting().withBrightness (0.5f).withAlpha (isMouseOver ? treeArrowOverAlpha : treeArrowAlpha));
    g.fillPath (arrow, arrow.getTransformToScaleToFit (box, true));
}

//==============================================================================
void StyleSheet::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    const auto w = (float) header.getWidth();
    const auto h = (float) header.getHeight();
    const auto panelColour = header.findColour (schemePanelId);

    g.setGradientFill (juce::ColourGradient (panelColour, 0.0f, 0.0f, header.findColour (schemeRaisedId), 0.0f, h, false));
    g.fillAll();

    g.setColour (panelColour);
    g.drawLine (0.0f, h, w, h, 1.0f);
}

juce::String StyleSheet::tableColumnTitle (const juce::String& columnName)
{
    const auto title = capitaliseFirstLetter (columnName);
    return title == "User_Name" ? juce::String ("User") : title;
}

void StyleSheet::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header, const juce::String& columnName,
                                        int, int width, int height, bool, bool, int columnFlags)
{
    g.setFont (juce::Font (tableTitleHeight, juce::Font::italic));
    g.setColour (text.withMultipliedAlpha (0.5f));
    g.drawText (tableColumnTitle (columnName), 4, 4, width - 8, height - 8, juce::Justification::centredLeft, false);

    const auto forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const auto backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;

    if (forwards || backwards)
    {
        // Pointing up when sorted forwards, down when backwards.
        const auto t = (float) (width - height);
        const auto h = (float) height;
        // The arrow stands in the last square of the column. At 100 by 20 it spans x 80 to 90;
        // sorted forwards, u is 7, so the base lies at y 13 and the tip at 7. Backwards, u is 13
        // and the two swap.
        const auto u = h * (forwards ? 0.35f : 0.65f);

        juce::Path triangle;
        triangle.addTriangle (t, h - u, t + h / 4.0f, u, t + h / 2.0f, h - u);
        g.setColour (accent);
        g.fillPath (triangle);
    }

    // The divider is height - 6 tall, so a header of 6 pixels or less gets none.
    if (height - 3 > 3)
    {
        g.setColour (header.findColour (schemePanelId));
        g.fillRect (width - 1, 3, 1, height - 6);
    }
}

int StyleSheet::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    const juce::Font font ((float) tabDepth * tabFontFactor);
    const auto w = (int) std::ceil (font.getStringWidthFloat (button.getButtonText().trim()))
                 + 2 * getTabButtonOverlap (tabDepth);

    // The padding is added after the limits: a depth of 30 allows 60 to 240, so its tabs come out
    // 80 to 260 wide.
    return juce::jlimit (2 * tabDepth, 8 * tabDepth, w) + tabPadding;
}

//==============================================================================
void StyleSheet::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    g.fillAll (scrollbar.findColour (juce::ScrollBar::backgroundColourId));

    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto fw = (float) width;
    const auto fh = (float) height;

    // With a thumb size of zero the thumb path stays empty, and the fills and the stroke below
    // draw nothing for it.
    juce::Path slot, thumb;
    // The gradients run across the bar, not along it. The first pair of points spans the first 70
    // percent of the thickness and the far pair the last 40, so the two shades overlap between 60
    // and 70.
    juce::Point<float> shadeStart, shadeEnd, farStart, farEnd;

    if (isScrollbarVertical)
    {
        slot.addRoundedRectangle (fx + 1.0f, fy + 1.0f, fw - 2.0f, fh - 2.0f, (fw - 2.0f) * 0.5f);

        if (thumbSize > 0)
            thumb.addRoundedRectangle (fx + 2.0f, (float) thumbStartPosition + 2.0f, fw - 4.0f, (float) thumbSize - 4.0f, (fw - 4.0f) * 0.5f);

        shadeStart = { fx, 0.0f };
        shadeEnd = { fx + fw * 0.7f, 0.0f };
        farStart = { fx + fw * 0.6f, 0.0f };
        farEnd = { fx + fw, 0.0f };
    }
    else
    {
        slot.addRoundedRectangle (fx + 1.0f, fy + 1.0f, fw - 2.0f, fh - 2.0f, (fh - 2.0f) * 0.5f);

        if (thumbSize > 0)
            thumb.addRoundedRectangle ((float) thumbStartPosition + 2.0f, fy + 2.0f, (float) thumbSize - 4.0f, fh - 4.0f, (fh - 4.0f) * 0.5f);

        shadeStart = { 0.0f, fy };
        shadeEnd = { 0.0f, fy + fh * 0.7f };
        farStart = { 0.0f, fy + fh * 0.6f };
        farEnd = { 0.0f, fy + fh };
    }

    const auto thumbColour = scrollbar.findColour (juce::ScrollBar::thumbColourId);
    // The style sheet's own colour table is asked here, not the scrollbar. With a track colour
    // both ends are equal and this fill is flat; otherwise it is the thumb's colour darkened, more
    // strongly on the near side.
    const auto hasTrack = isColourSpecified (juce::ScrollBar::trackColourId);
    const auto track = scrollbar.findColour (juce::ScrollBar::trackColourId);
    const auto slotStart = hasTrack ? track : thumbColour.overlaidWith (slotShade);
    const auto slotEnd = hasTrack ? track : thumbColour.overlaidWith (faintShade);

    g.setGradientFill (juce::ColourGradient (slotStart, shadeStart, slotEnd, shadeEnd, false));
    g.fillPath (slot);

    g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, farStart, faintShade, farEnd, false));
    g.fillPath (slot);

    g.setColour (thumbColour);
    g.fillPath (thumb);

    {
        // A gradient holds its first colour before its start point, so without a clip this shade
        // would cover the near half too. A vertical bar 15 wide is clipped from 7 in, for 8
        // pixels, which reaches the far edge. Leaving the block restores the clip, so the outline
        // below is stroked whole.
        const juce::Graphics::ScopedSaveState state (g);

        if (isScrollbarVertical)
            g.reduceClipRegion (x + width / 2, y, width - width / 2, height);
        else
            g.reduceClipRegion (x, y + height / 2, width, height - height / 2);

        g.setGradientFill (juce::ColourGradient (thumbShade, farStart, juce::Colours::transparentBlack, farEnd, false));
        g.fillPath (thumb);
    }

    g.setColour (thumbOutline);
    g.strokePath (thumb, juce::PathStrokeType (thumbOutlineThickness));
}

void StyleSheet::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    g.setColour (findColour (schemeTextId));
    // Both lines stop 2 pixels short of the centre: at 16 by 16 they run from the edge to 6, with
    // the centre at 8.
    g.drawLine ((float) (w / 2), 0.0f, (float) (w / 2), (float) (h / 2 - 2), 0.5f);
    g.drawLine (0.0f, (float) (h / 2), (float) (w / 2 - 2), (float) (h / 2), 0.5f);
}

void StyleSheet::drawResizableFrame (juce::Graphics& g, int w, int h, const juce::BorderSize<int>& border)
{
    if (border.isEmpty())
        return;

    // The content's size stops at zero when the window is smaller than its borders.
    const juce::Rectangle<int> content (border.getLeft(), border.getTop(),
                                        juce::jmax (0, w - border.getLeftAndRight()),
                                        juce::jmax (0, h - border.getTopAndBottom()));

    const juce::Graphics::ScopedSaveState state (g);
    g.excludeClipRegion (content);
    g.setColour (findColour (schemeBackgroundId));
    g.drawRect (content.getX() - 1, content.getY() - 1, content.getWidth() + 2, content.getHeight() + 2, 1);
}

// The result is null for a type that TitleBarButton::create does not know; otherwise the caller
// owns the new button.
juce::Button* StyleSheet::createDocumentWindowButton (int buttonType)
{
    return TitleBarButton::create (buttonType);
}
