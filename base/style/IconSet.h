#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The program's 83 vector icons: transport symbols, arrows, files, tools and signal shapes.

    Each icon is a juce::DrawablePath (a path with a stroke colour, a stroke width and a fill).
    The style sheet owns one set and rebuilds it whenever its palette changes, so the icons
    drawn in scheme colours follow the scheme. Widgets address an icon by its position in the
    whole set (IconId), draw it scaled to their bounds, copy its path or use it as the image of
    a drawable button.
*/
class IconSet
{
public:
    static constexpr int numTransportIcons = 19;
    static constexpr int numToolIcons = 64;
    static constexpr int numIcons = numTransportIcons + numToolIcons;

    /** Positions of the icons in the whole set: the transport icons first, then the tools. */
    enum IconId
    {
        knobOff = 0, knobOn, lightning, ringDark, ringRed, ringOpen, ringBlue, layers,
        play, pause, playLit, playOff, save, stop, endBar, skipBack, stopLit, upload, download,

        newFolder = numTransportIcons, share, close, loopDark, loop, loopLit, targetWhite, target,
        targetLit, bypass, bypassRed, ramp, rampLit, swap, forward, forwardLit, back, backLit, frame,
        list, listLit, menu, copy, copyLit, arrowUp, arrowRight, arrowUpLit, arrowDown, arrowDownLit,
        home, homeLit, star, keyboard, speaker, grid, plus, cross, folder, file, lock, price, tick,
        search, zoomIn, camera, cloud, book, user, graph, faders, noise, sine, gradientSquare, gear,
        refresh, levelBars, unusedSlot, curveUp, curveUpMirrored, bump, bumpFlipped, step,
        stepFlipped, pulse
    };

    /** The scheme colours some icons are drawn in. */
    struct SchemeColours
    {
        juce::Colour text, background, raised, accent;
    };

    /** Makes 83 empty slots; the "$" of the price icon is set in the given typeface. */
    explicit IconSet (juce::Typeface::Ptr glyphTypeface);

    /** Rebuilds every icon, drawing the scheme-coloured ones in the given colours. */
    void createIcons (const SchemeColours& scheme);

    /** The icon at a position 0 to 82, or nullptr for any other position. */
    juce::DrawablePath* getIcon (int position) noexcept;
    const juce::DrawablePath* getIcon (int position) const noexcept;

    juce::DrawablePath transportIcons[numTransportIcons];
    juce::DrawablePath toolIcons[numToolIcons];

private:
    void createTransportIcons (const SchemeColours& scheme);
    void createToolIcons (const SchemeColours& scheme);
    void createSignalShapeIcons();

    // Icons whose colours or width are not set keep those of a newly constructed drawable.

    /** Gives the path to the icon and leaves its colours and width as they are. */
    juce::DrawablePath& setPath (int position, const juce::Path& path);

    /** Gives the path to the icon and sets its stroke colour and width; the fill stays as it is. */
    juce::DrawablePath& setStroke (int position, const juce::Path& path, const juce::FillType& stroke, float strokeWidth);

    /** Gives the path to the icon and sets its stroke colour, stroke width and fill. */
    void setIcon (int position, const juce::Path& path, const juce::FillType& stroke,
                  float strokeWidth, const juce::FillType& fill);

    // The glyph outline does not depend on the scheme, so the font work is done once.
    juce::Path dollarGlyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconSet)
};
