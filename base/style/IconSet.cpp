/*
 * Builds the program's icons as vector paths with a fill and a stroke, and hands them out by
 * position. The constructor prepares the one shape taken from a font; createIcons then gives the
 * drawables their paths and colours, and getIcon finds them in two arrays that share one run of
 * positions. Each build rewrites the same drawables in place, so a change of scheme needs another
 * createIcons to show. Coordinates are local to each icon, with y growing downwards, and the icons
 * differ in size, so their bounds matter to whoever draws them.
 */
#include "base/style/IconSet.h"

namespace
{
    // Arc angles below are in radians, clockwise from the top: pi / 2 is the right-hand side and
    // pi the bottom.
    constexpr float pi = juce::MathConstants<float>::pi;

    // As a fill it leaves just the stroke of an icon visible.
    const juce::Colour transparent { 0x00000000 };

    // Adds a closed, thin rectangle rather than a bare line, and an icon's stroke then runs round
    // that rectangle. The bar seen is therefore about thickness plus stroke width across: 2 + 5 =
    // 7 for the pause icon.
    void addSegment (juce::Path& p, float x1, float y1, float x2, float y2, float thickness)
    {
        p.addLineSegment ({ x1, y1, x2, y2 }, thickness);
    }

    // Needs at least one point, as the first is read unchecked. It opens a new sub-path, so the
    // line is not joined to shapes already in p; closed adds the edge back to the start and joins
    // the corner there.
    void addPolyline (juce::Path& p, std::initializer_list<juce::Point<float>> points, bool closed = false)
    {
        auto point = points.begin();
        p.startNewSubPath (*point);

        while (++point != points.end())
            p.lineTo (*point);

        if (closed)
            p.closeSubPath();
    }

    /** The outline of a folder: a tab on the top left over a 20 x 17 body. */
    void addFolderOutline (juce::Path& p)
    {
        addPolyline (p, { { 0, 3 }, { 3, 0 }, { 8, 0 }, { 11, 3 }, { 20, 3 }, { 20, 20 }, { 0, 20 }, { 0, 3 } }, true);
    }

    /** An upload/download tray: a bracket open at the top with an arrow above it. */
    juce::Path makeTray (juce::Line<float> arrow)
    {
        // The arrow's head is at the line's end, so the direction of the line passed in decides
        // between upload and download.
        juce::Path p;
        addPolyline (p, { { 0, 7 }, { 0, 10 }, { 10, 10 }, { 10, 7 } });
        p.addArrow (arrow, 1.0f, 2.0f, 1.5f);
        return p;
    }

    // The handle starts at (8, 8), just inside the lens's rim, so no gap shows between them. Each
    // call returns a new path, which lets the zoom icon add to its copy.
    juce::Path makeMagnifier()
    {
        juce::Path p;
        p.addEllipse (0, 0, 10, 10);
        addPolyline (p, { { 8, 8 }, { 15, 15 } });
        return p;
    }
}

//==============================================================================
IconSet::IconSet (juce::Typeface::Ptr glyphTypeface)
{
    // The baseline is at y = 0, so the glyph lies mostly at negative y. Its outline is stored once
    // and reused by every createToolIcons; no icon has its path until createIcons runs.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (glyphTypeface).withHeight (25.0f), "$", 0.0f, 0.0f);
    glyphs.createPath (dollarGlyph);
}

// Transport icons take the first positions and tool icons follow: numTransportIcons itself is the
// first tool icon. Any position outside both ranges gives nullptr, which callers must expect.
juce::DrawablePath* IconSet::getIcon (int position) noexcept
{
    if (position >= 0 && position < numTransportIcons)
        return &transportIcons[position];

    if (position >= numTransportIcons && position < numIcons)
        return &toolIcons[position - numTransportIcons];

    return nullptr;
}

const juce::DrawablePath* IconSet::getIcon (int position) const noexcept
{
    // The other overload changes nothing, so dropping const here merely shares its range checks;
    // the result is const again for the caller.
    return const_cast<IconSet*> (this)->getIcon (position);
}

// Replaces the shape and leaves fill and stroke as they were. The position must be a valid one,
// since the pointer from getIcon is used without a test.
juce::DrawablePath& IconSet::setPath (int position, const juce::Path& path)
{
    auto& icon = *getIcon (position);
    icon.setPath (path);
    return icon;
}

// Sets no fill, so the drawable keeps the one it has. That suits shapes made of lines, which
// enclose little or no area.
juce::DrawablePath& IconSet::setStroke (int position, const juce::Path& path, const juce::FillType& stroke, float strokeWidth)
{
    auto& icon = setPath (position, path);
    icon.setStrokeFill (stroke);
    icon.setStrokeThickness (strokeWidth);
    return icon;
}

void IconSet::setIcon (int position, const juce::Path& path, const juce::FillType& stroke,
                       float strokeWidth, const juce::FillType& fill)
{
    setStroke (position, path, stroke, strokeWidth).setFill (fill);
}

// The three steps do not depend on each other's order. The signal shapes take no scheme colours
// but are rebuilt as well, which renews the noise line.
void IconSet::createIcons (const SchemeColours& scheme)
{
    createTransportIcons (scheme);
    createToolIcons (scheme);
    createSignalShapeIcons();
}

//==============================================================================
void IconSet::createTransportIcons (const SchemeColours& scheme)
{
    namespace C = juce::Colours;
    // One path is reused for shape after shape. The drawables keep their own copies, so it can be
    // cleared, or given to several icons that differ just in colour.
    juce::Path p;

    p.addEllipse (0, 0, 20, 20);
    // The pointer runs from just above the ring's top to near its centre at (10, 10).
    addSegment (p, 10, -1, 10, 8, 1);
    setIcon (knobOff, p, C::grey, 4, transparent);
    setIcon (knobOn, p, C::gold, 4, C::gold.withAlpha ((juce::uint8) 128));

    p.clear();
    addPolyline (p, { { 5, 0 }, { 0, 11 }, { 6, 11 }, { 2, 25 }, { 12, 8 }, { 8, 8 }, { 10, 0 } }, true);
    setIcon (lightning, p, C::lightblue, 2, C::lightblue.withAlpha ((juce::uint8) 76));

    p.clear();
    // One circle serves four rings that differ in stroke, width and fill.
    p.addEllipse (0, 0, 45, 45);
    setIcon (ringDark, p, C::darkred, 6, C::darkred.withAlpha ((juce::uint8) 128));
    setIcon (ringRed, p, C::darkred, 6, C::red);
    setIcon (ringOpen, p, juce::Colour (0xffaa0000), 8, transparent);
    setIcon (ringBlue, p, C::red, 8, C::blue);

    p.clear();
    // A closed diamond with two open chevrons below it, each 5 units further down. Filling treats
    // open lines as closed, so the half-clear red covers the chevrons as well.
    addPolyline (p, { { 10, 0 }, { 0, 5 }, { 10, 10 }, { 20, 5 } }, true);
    addPolyline (p, { { 0, 10 }, { 10, 15 }, { 20, 10 } });
    addPolyline (p, { { 0, 15 }, { 10, 20 }, { 20, 15 } });
    setIcon (layers, p, C::darkred, 2, C::red.withAlpha ((juce::uint8) 128));

    p.clear();
    p.addTriangle (0, 0, 0, 40, 35, 20);
    setIcon (play, p, C::green, 3, C::darkgreen);
    setIcon (playLit, p, C::green, 3, C::lightgreen);
    setIcon (playOff, p, C::lightgrey, 3, transparent);

    p.clear();
    addSegment (p, 5, 0, 5, 20, 2);
    addSegment (p, 15, 0, 15, 20, 2);
    setIcon (pause, p, scheme.text, 5, transparent);

    p.clear();
    // The arrow points down and ends at y = 10, two units above the bar it seems to drop onto.
    p.addArrow ({ 10, 0, 10, 10 }, 2, 4, 4);
    addSegment (p, 5, 12, 15, 12, 2);
    setIcon (save, p, C::darkgoldenrod, 1, C::goldenrod);

    p.clear();
    p.addRectangle (0, 0, 16, 16);
    setIcon (stop, p, C::blue, 3, C::darkblue);
    setIcon (stopLit, p, C::skyblue, 3, C::blue);

    p.clear();
    // Stands at x = 35, the same x as the tip of the play triangle, and has the same height of 40.
    addSegment (p, 35, 0, 35, 40, 2);
    setIcon (endBar, p, C::green, 5, transparent);

    p.clear();
    // The play triangle's counterpart facing left, with its tip 5 units from the bar.
    p.addTriangle (40, 0, 40, 40, 5, 20);
    addSegment (p, 0, 0, 0, 40, 2);
    setIcon (skipBack, p, C::green, 5, transparent);

    setIcon (upload, makeTray ({ 5, 7, 5, 0 }), C::white, 1, transparent);
    setIcon (download, makeTray ({ 5, 0, 5, 7 }), C::white, 1, transparent);
}

//==============================================================================
void IconSet::createToolIcons (const SchemeColours& scheme)
{
    namespace C = juce::Colours;
    juce::Path p;

    addFolderOutline (p);
    // The plus sign is centred on (10, 12), a little below the middle to allow for the tab.
    addSegment (p, 5, 12, 15, 12, 1.5f);
    addSegment (p, 10, 7, 10, 17, 1.5f);
    setIcon (newFolder, p, C::white, 1.5f, transparent);

    p.clear();
    p.addEllipse (0, 10, 5, 5);
    p.addEllipse (20, 0, 5, 5);
    p.addEllipse (20, 20, 5, 5);
    // The line touches the edges of the three circles instead of their centres, so it does not
    // cross them. The fill also covers the triangle between its points.
    addPolyline (p, { { 20, 2.5f }, { 2.5f, 10 }, { 20, 22.5f } });
    setIcon (share, p, scheme.text, 1, scheme.background);

    p.clear();
    // Lines of two points enclose no area, so a fill would have nothing to paint; the stroke alone
    // makes the icon.
    addPolyline (p, { { 0, 0 }, { 25, 25 } }, true);
    addPolyline (p, { { 0, 25 }, { 25, 0 } }, true);
    setStroke (close, p, scheme.text, 6);

    p.clear();
    p.addEllipse (0, 0, 20, 20);
    // The heads point down on the right and up on the left, so both show a clockwise turn.
    p.addTriangle (17, 10, 23, 10, 20, 14);
    p.addTriangle (-3, 10, 3, 10, 0, 6);
    setIcon (loopDark, p, C::darkgreen, 3, transparent);
    setIcon (loop, p, scheme.text, 3, transparent);
    setIcon (loopLit, p, C::yellowgreen, 3, transparent);

    p.clear();
    p.addEllipse (8.5f, 8.5f, 2, 2);
    p.addEllipse (7.5f, 7.5f, 3, 3);
    p.addEllipse (6, 6, 6, 6);
    p.addEllipse (3, 3, 12, 12);
    setIcon (targetWhite, p, C::white, 2, transparent);
    setIcon (target, p, scheme.text, 2, transparent);
    setIcon (targetLit, p, C::yellowgreen, 2, transparent);

    p.clear();
    p.addEllipse (0, 0, 20, 20);
    addSegment (p, 5, 15, 15, 5, 1);
    setIcon (bypass, p, scheme.text, 4, transparent);
    setIcon (bypassRed, p, C::red, 3, transparent);

    p.clear();
    // Three separate bars instead of one triangle: whatever fill the drawable holds cannot cover
    // the inside.
    addSegment (p, 0, 0, 0, 20, 1);
    addSegment (p, 0, 20, 20, 20, 1);
    addSegment (p, 0, 0, 20, 20, 1);
    setStroke (ramp, p, scheme.raised, 4);
    setStroke (rampLit, p, C::goldenrod, 4);

    p.clear();
    // Two half-headed arrows: the upper one points left, the lower one right.
    addSegment (p, 0, 5, 20, 5, 1);
    addSegment (p, 20, 0, 0, 0, 1);
    addSegment (p, 0, 0, 5, -3, 1);
    addSegment (p, 20, 5, 15, 8, 1);
    // The gradient runs over 20 units but the shape ends near y = 8, so the brightness falls from
    // 0.8 to about 0.56 and the darkest part is not reached.
    setStroke (swap, p, juce::ColourGradient (C::grey.withBrightness (0.8f), 0, 0,
                                                  C::grey.withBrightness (0.2f), 0, 20, false), 1);

    p.clear();
    addSegment (p, 10, 0, 20, 10, 1);
    addSegment (p, 20, 10, 10, 20, 1);
    addSegment (p, 2, 0, 12, 10, 1);
    addSegment (p, 12, 10, 2, 20, 1);
    setStroke (forward, p, scheme.text, 3);
    setStroke (forwardLit, p, C::lightblue, 3);

    p.clear();
    addSegment (p, 10, 0, 0, 10, 1);
    addSegment (p, 0, 10, 10, 20, 1);
    addSegment (p, 17, 0, 7, 10, 1);
    addSegment (p, 7, 10, 17, 20, 1);
    setStroke (back, p, scheme.text, 3);
    setStroke (backLit, p, C::lightblue, 3);

    p.clear();
    p.addRectangle (0, 0, 20, 20);
    p.addRectangle (5, 5, 10, 10);
    setIcon (frame, p, scheme.text, 1, transparent);

    p.clear();
    for (float y : { 0.0f, 10.0f, 20.0f })
    {
        // A short mark and a long line in each row make a bulleted list; the menu icon below has
        // full-length bars instead.
        addSegment (p, 0, y, 1, y, 2);
        addSegment (p, 10, y, 25, y, 2);
    }
    setIcon (list, p, C::grey, 4, transparent);
    setIcon (listLit, p, C::gold, 4, transparent);

    p.clear();
    // The bars are 4 thick with a stroke of 1.5 and a clear fill, so they show as hollow outlines.
    for (float y : { 0.0f, 10.0f, 20.0f })
        addSegment (p, 0, y, 25, y, 4);
    setIcon (menu, p, C::lightblue, 1.5f, transparent);

    p.clear();
    p.addRectangle (0, 10, 20, 20);
    // Behind the front square, the top and right edges of two more sheets, each moved 5 units
    // right and 5 up from the one before.
    addSegment (p, 5, 5, 25, 5, 1);
    addSegment (p, 25, 5, 25, 25, 1);
    addSegment (p, 10, 0, 30, 0, 1);
    addSegment (p, 30, 0, 30, 20, 1);
    setIcon (copy, p, C::grey, 2, C::grey.withAlpha ((juce::uint8) 84));
    setIcon (copyLit, p, C::lemonchiffon, 2, C::lemonchiffon.withAlpha ((juce::uint8) 128));

    p.clear();
    addSegment (p, 10, 20, 10, 5, 1);
    // The head's base at y = 6 overlaps the shaft's end at 5, so the two stay joined.
    addPolyline (p, { { 10, 0 }, { 13.5f, 6 }, { 6.5f, 6 } }, true);
    setIcon (arrowUp, p, C::white, 5, transparent);
    setIcon (arrowUpLit, p, C::goldenrod, 5, transparent);

    p.clear();
    addSegment (p, 0, 10, 10, 10, 1);
    addPolyline (p, { { 10, 5 }, { 15, 10 }, { 10, 15 } }, true);
    setIcon (arrowRight, p, C::white, 5, transparent);

    p.clear();
    addSegment (p, 10, 0, 10, 15, 1);
    p.addTriangle (10, 20, 13.5f, 15, 6.5f, 15);
    setIcon (arrowDown, p, C::white, 5, transparent);
    setIcon (arrowDownLit, p, C::goldenrod, 5, transparent);

    p.clear();
    addPolyline (p, { { 10, 0 }, { 4, 6 }, { 5, 6 }, { 5, 15 }, { 15, 15 }, { 15, 6 }, { 16, 6 }, { 10, 0 } });
    setIcon (home, p, C::lightblue, 2, C::lightblue.withAlpha ((juce::uint8) 76));
    setIcon (homeLit, p, C::gold, 5, C::gold.withAlpha ((juce::uint8) 76));

    p.clear();
    // Seven points, with an inner radius of 5 and an outer one of 10; the first points straight
    // up.
    p.addStar ({ 10, 10 }, 7, 5, 10, 0);
    setIcon (star, p, C::lightblue, 2, C::lightblue.withAlpha ((juce::uint8) 128));

    p.clear();
    p.startNewSubPath (0, 0);
    for (float x : { 0.0f, 8.0f, 16.0f })
        p.addRectangle (x, 0, 8, 15);
    // Short bars centred on the borders between the 8-unit keys stand for the black keys.
    addSegment (p, 8, 0, 8, 6, 4);
    addSegment (p, 16, 0, 16, 6, 4);
    setIcon (keyboard, p, C::lightgreen, 1, transparent);

    p.clear();
    addPolyline (p, { { 1, 3 }, { 0, 3 }, { 0, 7 }, { 1, 7 }, { 6, 10 }, { 6, 0 } }, true);
    setIcon (speaker, p, C::salmon, 1.5f, C::salmon.withBrightness (0.5f));

    p.clear();
    p.addRoundedRectangle (0, 0, 15, 15, 2);
    // Lines at 5 and 10 split the 15-unit square into three by three cells; they stop 2 units
    // short of its edge.
    for (float at : { 5.0f, 10.0f })
    {
        addSegment (p, at, 2, at, 13, 0.5f);
        addSegment (p, 2, at, 13, at, 0.5f);
    }
    setIcon (grid, p, scheme.text, 1, transparent);

    // Two bare start points stretch the bounds to 20 x 20 round the small cross. The cross's
    // segments are outlines of width 2, so they are filled: with no stroke, a clear fill drew nothing.
    p.clear();
    p.startNewSubPath (0, 0);
    p.startNewSubPath (20, 20);
    addSegment (p, 10, 5, 10, 15, 2);
    addSegment (p, 5, 10, 15, 10, 2);
    setIcon (plus, p, scheme.accent, 0, scheme.accent);

    p.clear();
    addSegment (p, 0, 0, 10, 10, 2);
    addSegment (p, 0, 10, 10, 0, 2);
    setIcon (cross, p, C::lightblue, 2, transparent);

    p.clear();
    addFolderOutline (p);
    setIcon (folder, p, C::white, 1.5f, transparent);

    p.clear();
    addPolyline (p, { { 0, 0 }, { 6, 0 }, { 6, 4 }, { 10, 4 }, { 10, 12 }, { 0, 12 }, { 0, 0 } }, true);
    // The fold is so thin that the stroke alone gives it its width.
    addSegment (p, 6, 0, 10, 4, 0.0005f);
    setIcon (file, p, C::white, 1, transparent);

    p.clear();
    p.addRectangle (0, 12, 20, 20);
    // The upper half of a circle, from the left over the top to the right. It ends at y = 8, above
    // the body that starts at 12.
    p.addArc (2, 0, 16, 16, -pi / 2, pi / 2);
    setIcon (lock, p, C::gold, 2, C::gold.withAlpha ((juce::uint8) 128));

    p.clear();
    addSegment (p, 0, 5, 5, 10, 2);
    addSegment (p, 5, 10, 10, 0, 2);

    // The price and tick icons keep the stroke width of a new drawable.
    for (auto position : { price, tick })
    {
        // At this point p holds the tick drawn just above, so the loop must stay after it; the
        // price icon uses the stored glyph instead.
        auto& icon = setPath (position, position == price ? dollarGlyph : p);
        icon.setStrokeFill (C::green);
        icon.setFill (C::green);
    }

    setIcon (search, makeMagnifier(), C::white, 1, transparent);

    p = makeMagnifier();
    // A plus sign centred on (5, 5), the middle of the lens.
    addPolyline (p, { { 5, 2 }, { 5, 8 } });
    addPolyline (p, { { 2, 5 }, { 8, 5 } });
    setIcon (zoomIn, p, C::white, 1, transparent);

    p.clear();
    addPolyline (p, { { 0, 0 }, { 0, 30 }, { 50, 30 }, { 50, 0 }, { 40, 0 }, { 35, -10 }, { 15, -10 }, { 10, 0 }, { 0, 0 } });
    // The lens is centred on (25, 15), the middle of the 50 x 30 body without its hump.
    p.addEllipse (15, 5, 20, 20);
    setPath (camera, p).setFill (C::deepskyblue.withSaturation (0.6f));

    p.clear();
    p.startNewSubPath (5, 20);
    // These arcs start no sub-path of their own, so lines join them into one outline. The first
    // starts and the last ends at y = 20, which makes the closing edge a flat base. Angles above 2
    // * pi continue the same clockwise count.
    p.addArc (0, 11, 7, 9, -pi, 0);
    p.addArc (7, 5, 10, 9, -0.6f * pi, pi / 2);
    p.addArc (17, 10, 7, 10, 2.06f * pi, 3 * pi);
    p.closeSubPath();
    setIcon (cloud, p, C::beige, 2, C::beige.withAlpha ((juce::uint8) 153));

    p.clear();
    addPolyline (p, { { 0, 0 }, { 0, 17 }, { 14, 20 }, { 14, 3 }, { 0, 0 } }, true);
    addSegment (p, 3, 0, 18, 3, 1);
    addSegment (p, 18, 3, 18, 17, 1);
    setIcon (book, p, C::white, 1, transparent);

    p.clear();
    p.addEllipse (3, 1, 6, 7);
    // The final true starts a new sub-path, so no line links the shoulders to the head.
    p.addArc (0, 10, 10, 12, -pi / 2, pi / 2, true);
    setIcon (user, p, C::lightgrey, 1, C::grey.withAlpha ((juce::uint8) 128));

    p.clear();
    addPolyline (p, { { 0, 10 }, { 2.5f, 0 }, { 6, 5 }, { 10, 5 }, { 15, 10 } });
    setIcon (graph, p, C::orange, 1, transparent);

    p.clear();
    for (float x : { 5.0f, 12.0f, 19.0f, 26.0f })
        addSegment (p, x, 0, x, 15, 1);
    // The handles are centred on the tracks, 3 to 7 round x = 5 for instance, so moving a track
    // means moving its handle.
    addSegment (p, 3, 5, 7, 5, 4);
    addSegment (p, 10, 13, 14, 13, 4);
    addSegment (p, 17, 8, 21, 8, 4);
    addSegment (p, 24, 10, 28, 10, 4);
    setIcon (faders, p, C::lightgrey, 2, transparent);
}

//==============================================================================
void IconSet::createSignalShapeIcons()
{
    namespace C = juce::Colours;
    juce::Path p;

    // A fresh random line on every build, so no two builds show the same noise.
    auto& random = juce::Random::getSystemRandom();
    p.startNewSubPath (0, 0);
    for (int i = 0; i < 40; ++i)
        p.lineTo ((float) i, random.nextFloat() * 200.0f - 100.0f);
    p.lineTo (41, 0);
    // Stretches the line to exactly 200 x 100 without keeping its proportions, so the icon's
    // bounds are the same whatever peaks the random numbers gave.
    p.scaleToFit (0, 0, 200, 100, false);
    setPath (noise, p);

    p.clear();
    p.startNewSubPath (0, 0);
    // The last point is at 19 * 2.2 * pi / 20 = 2.09 * pi, slightly more than one full wave.
    for (int i = 0; i < 20; ++i)
        p.lineTo ((float) i, 10.0f * std::sin ((float) i * 2.2f * pi / 20.0f));
    setIcon (sine, p, C::white, 1, transparent);

    p.clear();
    p.addRectangle (0, 0, 10, 10);
    // The gradient uses the path's own units, so pure red and pure blue fall on opposite corners
    // of the square.
    const juce::ColourGradient redToBlue (C::red, 0, 0, C::blue, 10, 10, false);
    setIcon (gradientSquare, p, redToBlue, 2, redToBlue);

    p.clear();
    p.startNewSubPath (10, 0);
    // Ten arcs of 36 degrees alternate between radius 10 and 7, and the lines joining them form
    // the sides of five teeth. The start at (10, 0) is where the first arc begins; closing the
    // path adds the last side.
    for (int i = 0; i < 10; ++i)
    {
        const auto radius = (i % 2 == 0) ? 10.0f : 7.0f;
        p.addCentredArc (10, 10, radius, radius, 0, (float) i * 0.2f * pi, (float) (i + 1) * 0.2f * pi);
    }
    p.closeSubPath();
    p.addEllipse (7.5f, 7.5f, 5, 5);
    setIcon (gear, p, C::grey, 1.2f, C::grey.withAlpha ((juce::uint8) 153));

    p.clear();
    // Covers 1.7 * pi, or 306 degrees, and ends at the right-hand side, (20, 10). The arrowhead
    // there points down, the way the clockwise arc is heading.
    p.addArc (0, 0, 20, 20, 0.8f * pi, 2.5f * pi, true);
    p.addTriangle (17, 10, 20, 16, 23, 10);
    setIcon (refresh, p, C::lightgreen, 4, transparent);

    p.clear();
    // All four bars stand on y = 10 and differ in their top ends.
    addSegment (p, 0, 10, 0, 5, 1);
    addSegment (p, 2, 10, 2, 2, 1);
    addSegment (p, 4, 10, 4, 3, 1);
    addSegment (p, 6, 10, 6, 6, 1);
    setPath (levelBars, p);

    p.clear();
    p.startNewSubPath (0, 7);
    p.cubicTo (7.5f, 7, 10, 0, 12.5f, 0);
    p.cubicTo (15, 0, 18, 30, 20, 30);
    p.lineTo (30, 30);
    setPath (curveUp, p);
    // The flip takes y to 20 - y and the half turn negates both coordinates, so (x, y) ends at
    // (-x, y - 20): a left-to-right mirror image. The end point (30, 30) becomes (-30, 10).
    p.applyTransform (juce::AffineTransform::verticalFlip (20).rotated (pi));
    setPath (curveUpMirrored, p);

    p.clear();
    p.startNewSubPath (0, 10);
    p.lineTo (5, 10);
    p.cubicTo (10, 10, 15, 0, 20, 0);
    p.cubicTo (25, 0, 30, 10, 35, 10);
    p.lineTo (40, 10);
    setPath (bump, p);
    // Takes y to 30 - y: the peak at (20, 0) moves to (20, 30) and the base line from 10 to 20, so
    // the bump now hangs down.
    p.applyTransform (juce::AffineTransform::verticalFlip (30));
    setPath (bumpFlipped, p);

    p.clear();
    p.startNewSubPath (0, 0);
    p.lineTo (10, 0);
    // Both control points share x = 11, which gives a steep but smooth change of level within 2
    // units.
    p.cubicTo (11, 0, 11, 10, 12, 10);
    p.lineTo (22, 10);
    setPath (step, p);
    // With y becoming 20 - y, the level goes from 20 to 10 instead of from 0 to 10, a step up on
    // screen.
    p.applyTransform (juce::AffineTransform::verticalFlip (20));
    setPath (stepFlipped, p);

    p.clear();
    p.startNewSubPath (0, 10);
    p.lineTo (10, 10);
    // Rises within 2 units, stays level from x = 12 to 15 and falls back to the base line the same
    // way.
    p.cubicTo (11, 10, 11, 0, 12, 0);
    p.lineTo (15, 0);
    p.cubicTo (16, 0, 16, 10, 17, 10);
    p.lineTo (27, 10);
    setPath (pulse, p);
}
