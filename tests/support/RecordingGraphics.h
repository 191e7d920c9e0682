#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** A software renderer that also records the glyphs and filled paths drawn through it, in
    the coordinates the painter used, so a test can check what text was drawn and where shapes
    landed.
*/
class RecordingContext  : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        int number;
        float x, y, fontHeight;
    };

    explicit RecordingContext (const juce::Image& target)  : juce::LowLevelGraphicsSoftwareRenderer (target) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        glyphs.push_back ({ glyphNumber, t.getTranslationX(), t.getTranslationY(), getFont().getHeight() });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        filledPaths.push_back (path.getBoundsTransformed (t));
        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
    }

    /** The glyph numbers drawn, in order. */
    std::vector<int> glyphNumbers() const
    {
        std::vector<int> numbers;

        for (const auto& g : glyphs)
            numbers.push_back (g.number);

        return numbers;
    }

    std::vector<Glyph> glyphs;
    std::vector<juce::Rectangle<float>> filledPaths;
};

/** The glyphs a font draws for the text's visible characters, in order. */
inline std::vector<int> visibleGlyphsOf (const juce::Font& font, const juce::String& text)
{
    std::vector<int> numbers;

    for (auto c : text)
    {
        if (juce::CharacterFunctions::isWhitespace (c))
            continue;

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

        for (auto g : glyphs)
            numbers.push_back (g);
    }

    return numbers;
}
