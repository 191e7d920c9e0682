/*
 * Paints a preset's title, tag pills and comments, or a welcome text, over a gradient card, and
 * places the author box and the pictures as child components. showPreset stores the tree and asks
 * for a repaint; the paint methods then read their texts from that stored tree. The font set in
 * paintDetails carries over into paintTags, so the order of drawing there matters. Visibility is
 * set in two places: showPreset reveals the author box and hides the pictures, and paintWelcome
 * hides the author box again.
 */
#include "ui/presets/PropertiesBox.h"

#include "base/style/StyleSheet.h"

#include <cmath>

namespace
{
    constexpr float titlePoints = 22.0f, commentPoints = 14.0f, welcomePoints = 16.0f;
    constexpr float cornerSize = 4.0f, pillCorner = 2.0f;

    // The pane brightens under the pointer, and more when it stands on the desktop by itself.
    constexpr float hoverBrightening = 1.3f, desktopBrightening = 1.5f;

    // Tag pills: rows start at this height and this margin, one row below the other.
    constexpr int margin = 10, firstTagRow = 38, tagRowStep = 12, tagTextHeight = 12, pillHeight = 15;
    constexpr int tagGapMeasured = 10, tagGapDrawn = 5;
    constexpr juce::uint8 pillAlpha = 128;

    constexpr int commentsTop = 100, welcomeTop = 45, maximumLines = 10;

    juce::Colour brightened (juce::Colour c, float factor)
    {
        // The cap keeps brightness within 1: 0.5 times 1.3 gives 0.65, while 0.8 times 1.3 would
        // be 1.04 and becomes 1.
        return c.withBrightness (juce::jmin (1.0f, c.getBrightness() * factor));
    }

    int tagWidth (const juce::Font& font, const juce::String& tag)
    {
        // Rounded up so the text area is never narrower than the text: 20.2 becomes 21.
        return (int) std::ceil (font.getStringWidthFloat (tag));
    }

    /** Where the first pill starts: centred when all tags fit one row, else at the margin. */
    int firstTagX (const juce::Font& font, const juce::StringArray& tags, int width)
    {
        int sum = 0, start = margin;

        for (const auto& tag : tags)
        {
            sum += tagWidth (font, tag) + tagGapMeasured;

            // One overflow settles it: paintTags will wrap, and wrapped rows begin at the margin.
            if (sum > width - 2 * margin)
                return margin;

            // Recomputed for each tag, so the last one decides. At width 200, two tags of 30 give
            // sums of 40 and 80, hence starts of 80 and then 60. Without tags the margin stands.
            start = width / 2 - sum / 2;
        }

        return start;
    }
}

const juce::String PropertiesBox::welcomeText ("Welcome to the Preset Browser! \n\n Search for the latest presets from Velmora users worldwide!\n\n");

PropertiesBox::PropertiesBox (const juce::ValueTree& preset)
{
    addAndMakeVisible (authorBox);
    // With the default, invalid tree this returns at once; the stored tree stays invalid and the
    // first paint shows the welcome.
    showPreset (preset);

    for (auto& pictures : imageBoxes)
        addChildComponent (pictures);
}

PropertiesBox::~PropertiesBox() = default;

void PropertiesBox::showPreset (const juce::ValueTree& preset)
{
    if (! preset.isValid())
        return;

    // A ValueTree refers to shared data, so later edits to the preset appear at the next paint,
    // but nothing here listens for them to trigger one.
    tree = preset;

    // A text "id" that is no number reads as 0; the client ignores 0 and below.
    const auto authorId = (int) tree["id"];

    if (authorId >= 0)
        authorBox.requestUserInfo (authorId);

    // Needed after a welcome, which hid the box.
    authorBox.setVisible (true);

    for (auto& pictures : imageBoxes)
        pictures.setVisible (false);

    repaint();
}

juce::StringArray PropertiesBox::splitTags (const juce::String& tags)
{
    juce::StringArray pieces;
    pieces.addTokens (tags, " \n\r\t", "\"");
    // Two blanks in a row produce an empty piece, which would otherwise become an empty pill.
    pieces.removeEmptyStrings (false);
    return pieces;
}

void PropertiesBox::resized()
{
    // At 300 × 300 the author box starts at 220 and is 72 high; the pictures are 144 wide and 116
    // high, with gaps of 4 beside and between them.
    const auto top = (2 * getHeight()) / 3 + 20;
    authorBox.setBounds (4, top, getWidth() - 8, getHeight() - top - 8);

    // The two pictures share the band above the author box.
    const auto half = (getWidth() - 12) / 2;
    imageBoxes[0].setBounds (4, commentsTop, half, top - commentsTop - 4);
    imageBoxes[1].setBounds (8 + half, commentsTop, half, top - commentsTop - 4);
}

void PropertiesBox::paint (juce::Graphics& g)
{
    updateShiftedColours();
    paintBackground (g);

    // A valid tree without properties counts as no preset too.
    if (tree.isValid() && tree.getNumProperties() > 0)
        paintDetails (g);
    else
        paintWelcome (g);
}

void PropertiesBox::paintBackground (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Hue is measured in full turns, so a 300 × 300 pane shifts by 0.04 of the colour wheel from
    // corner to corner.
    const auto hueOffset = (w + h) / 15000.0f;

    auto c1 = findColour (StyleSheet::schemePanelId);
    auto c2 = findColour (StyleSheet::schemeOutlineId);
    const auto c1s = c1.withRotatedHue (hueOffset);
    auto c2s = c2.withRotatedHue (hueOffset);

    // The argument counts child components as well, so pointing at the author box also brightens
    // the pane.
    if (isMouseOverOrDragging (true))
    {
        c1 = brightened (c1, hoverBrightening);
        c2 = brightened (c2, hoverBrightening);
    }

    if (isOnDesktop())
    {
        // Works on top of the hover factor: a brightness of 0.4 becomes 0.52 under the pointer and
        // then 0.78.
        c1 = brightened (c1, desktopBrightening);
        c2 = brightened (c2, desktopBrightening);
        c2s = brightened (c2s, desktopBrightening);
    }

    g.setGradientFill (juce::ColourGradient (c1, 0.0f, 0.0f, c1s, w, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);

    g.setGradientFill (juce::ColourGradient (c2, 0.0f, 0.0f, c2s, w, h, false));
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, cornerSize, 1.0f);
}

void PropertiesBox::paintDetails (juce::Graphics& g)
{
    const auto text = findColour (StyleSheet::schemeTextId);
    g.setColour (text);
    g.setFont (juce::Font (titlePoints));

    auto title = tree["preset_name"].toString();

    if (title.isEmpty())
        title = tree["name"].toString();

    g.drawText (title, juce::Rectangle<float> ((float) margin, 8.0f, (float) (getWidth() - 2 * margin), 20.0f),
                juce::Justification::centred, true);

    // Must come before the comment font is set, because paintTags takes over the graphics
    // context's current font.
    paintTags (g, splitTags (tree["tags"].toString()));

    const auto comments = tree["comments"].toString();

    // The browser stores the placeholder "comments" for a preset without any.
    if (comments != "comments")
    {
        g.setColour (text);
        g.setFont (juce::Font (commentPoints));
        g.drawFittedText (comments, margin, commentsTop, getWidth() - 2 * margin, getHeight(),
                          juce::Justification::centredTop, maximumLines, 0.0f);
    }
}

void PropertiesBox::paintTags (juce::Graphics& g, const juce::StringArray& tags)
{
    // Tags are measured and drawn in the title's font.
    const auto font = g.getCurrentFont();
    const auto text = findColour (StyleSheet::schemeTextId);
    auto x = firstTagX (font, tags, getWidth());
    auto y = firstTagRow;

    for (const auto& tag : tags)
    {
        const auto w = tagWidth (font, tag);

        // At width 200, a tag 45 wide at x 150 would end at 195, past the limit of 190, so it
        // moves to x 10 in the next row.
        if (x + w >= getWidth() - margin)
        {
            x = margin;
            y += tagRowStep;
        }

        g.setColour (text.withAlpha (pillAlpha));
        // Filled before the text is drawn so the text lies on top; the pill reaches one pixel past
        // the text at the left and right.
        g.fillRoundedRectangle ((float) (x - 1), (float) (y - 1), (float) (w + 2), (float) pillHeight, pillCorner);
        g.setColour (text);
        g.drawText (tag, juce::Rectangle<float> ((float) x, (float) y, (float) w, (float) tagTextHeight),
                    juce::Justification::centred, true);
        x += w + tagGapDrawn;
    }
}

void PropertiesBox::paintWelcome (juce::Graphics& g)
{
    authorBox.setVisible (false);
    g.setColour (findColour (StyleSheet::schemeTextId));
    g.setFont (juce::Font (welcomePoints));
    g.drawFittedText (welcomeText, margin, welcomeTop, getWidth() - 2 * margin, getHeight(),
                      juce::Justification::centredTop, maximumLines, 0.0f);
}
