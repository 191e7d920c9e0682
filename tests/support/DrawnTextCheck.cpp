#include "support/DrawnTextCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <typeinfo>

namespace
{
    // A glyph may stand this far over its clip region, rounding of the outline's bounds.
    constexpr float clipTolerance = 0.75f;

    // How far from one glyph's origin, in font heights, the next glyph of the same text starts
    // (a wide letter and a space).
    constexpr float nextGlyphDistance = 1.6f;

    // A gap between glyphs wider than this share of the font's height holds a space.
    constexpr float spaceWidth = 0.2f;

    /** The printable ASCII characters of a typeface by glyph number, to read runs back. */
    class GlyphNames
    {
    public:
        juce::juce_wchar characterOf (juce::Typeface& typeface, int glyph)
        {
            auto& names = tables[&typeface];

            if (names.empty())
            {
                juce::String ascii;

                for (juce::juce_wchar c = 32; c < 127; ++c)
                    ascii += juce::String::charToString (c);

                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                typeface.getGlyphPositions (ascii, glyphs, offsets);

                for (int i = glyphs.size(); --i >= 0;)
                    names[glyphs[i]] = (juce::juce_wchar) (32 + i);
            }

            const auto found = names.find (glyph);
            return found != names.end() ? found->second : (juce::juce_wchar) '?';
        }

    private:
        std::map<juce::Typeface*, std::map<int, juce::juce_wchar>> tables;
    };

    /** A software renderer that also notes every glyph it draws, in device pixels. */
    class RecordingRenderer  : public juce::LowLevelGraphicsSoftwareRenderer
    {
    public:
        explicit RecordingRenderer (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

        void drawGlyph (int glyph, const juce::AffineTransform& t) override
        {
            note (glyph, t);
            juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
        }

        std::vector<DrawnText> texts;

    private:
        void note (int glyph, const juce::AffineTransform& t)
        {
            if (stack->clip == nullptr)
                return;

            const auto& font = stack->font;
            auto* typeface = font.getTypefacePtr().get();
            juce::Path outline;

            if (typeface == nullptr || ! typeface->getOutlineForGlyph (glyph, outline) || outline.isEmpty())
                return;

            const auto h = font.getHeight();
            const auto toDevice = stack->transform.getTransformWith (t);
            const auto bounds = outline.getBoundsTransformed (juce::AffineTransform::scale (h * font.getHorizontalScale(), h)
                                                                  .followedBy (toDevice));
            const auto clip = stack->clip->getClipBounds().toFloat();

            // Nothing of it shows: no text a user reads.
            if (! clip.intersects (bounds))
                return;

            const auto height = h * std::hypot (toDevice.mat01, toDevice.mat11);
            const juce::Point<float> origin (toDevice.getTranslationX(), toDevice.getTranslationY());
            const auto c = names.characterOf (*typeface, glyph);

            if (texts.empty() || ! continues (texts.back(), height, origin))
                texts.push_back ({ {}, height, bounds, false, false, {} });
            else if (bounds.getX() - lastRight > spaceWidth * height && std::abs (origin.y - lastOrigin.y) < 0.5f)
                texts.back().text += " ";    // a space draws no glyph of its own

            auto& run = texts.back();
            run.text += juce::String::charToString (c);
            lastRight = bounds.getRight();
            run.bounds = run.bounds.getUnion (bounds);
            run.clipped = run.clipped || ! clip.expanded (clipTolerance).contains (bounds);
            lastOrigin = origin;
        }

        bool continues (const DrawnText& run, float height, juce::Point<float> origin) const
        {
            // The next glyph of a text stands within about an em of the last one, along its line
            // whichever way the line runs; a wider gap starts another text.
            return std::abs (run.fontHeight - height) < 0.01f && origin.getDistanceFrom (lastOrigin) < nextGlyphDistance * height;
        }

        GlyphNames names;
        juce::Point<float> lastOrigin;
        float lastRight = 0.0f;
    };

    juce::String placeOf (juce::Component* c, const juce::Component& root)
    {
        juce::String path;

        for (auto* p = c; p != nullptr && p != &root; p = p->getParentComponent())
            path = "/" + (p->getName().isNotEmpty() ? p->getName() : juce::String (typeid (*p).name())) + path;

        return path.isEmpty() ? "/" : path;
    }
}

std::vector<DrawnText> drawnTextsOf (juce::Component& view)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, view.getWidth()), juce::jmax (1, view.getHeight()), true);
    RecordingRenderer renderer (image);

    {
        juce::Graphics g (renderer);
        view.paintEntireComponent (g, false);
    }

    for (auto& text : renderer.texts)
    {
        text.shortened = text.text.endsWith ("...");
        text.place = placeOf (view.getComponentAt (text.bounds.getCentre().roundToInt()), view);
    }

    return std::move (renderer.texts);
}

int expectEveryDrawnTextReadable (juce::Component& view, const juce::String& where, float smallestHeight)
{
    const auto texts = drawnTextsOf (view);

    for (const auto& t : texts)
    {
        const auto what = "\"" + t.text + "\" (" + juce::String (t.fontHeight, 1) + " px) at " + where + t.place
                        + " " + t.bounds.toString();
        EXPECT_GE (t.fontHeight, smallestHeight - 0.01f) << what;
        EXPECT_FALSE (t.clipped) << what << " is cut by its clip region";
        EXPECT_FALSE (t.shortened) << what << " is shortened";
    }

    return (int) texts.size();
}
