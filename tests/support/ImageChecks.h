#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** No pixel of the image has any alpha. */
inline bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

/** Both images have the same size and every pixel alike. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** Colours equal within tolerance per component (translucent pixels lose precision in storage). */
inline bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

/** The rows of one column where two images of the same size differ beyond tolerance, top down. */
inline std::vector<int> rowsThatDiffer (const juce::Image& a, const juce::Image& b, int column, int tolerance)
{
    std::vector<int> rows;

    for (int y = 0; y < juce::jmin (a.getHeight(), b.getHeight()); ++y)
        if (! near (a.getPixelAt (column, y), b.getPixelAt (column, y), tolerance))
            rows.push_back (y);

    return rows;
}

/** The first row of one column, within rows, where two images differ beyond tolerance; -1 where none does. */
inline int firstRowThatDiffers (const juce::Image& a, const juce::Image& b, int column, juce::Range<int> rows, int tolerance)
{
    for (int y = rows.getStart(); y < rows.getEnd(); ++y)
        if (! near (a.getPixelAt (column, y), b.getPixelAt (column, y), tolerance))
            return y;

    return -1;
}

/** The row of one column, within rows, whose pixel is brightest: where a light line crosses a dark chart. */
inline int brightestRow (const juce::Image& image, int column, juce::Range<int> rows)
{
    int brightest = rows.getStart();

    for (int y = rows.getStart(); y < rows.getEnd(); ++y)
        if (image.getPixelAt (column, y).getPerceivedBrightness() > image.getPixelAt (column, brightest).getPerceivedBrightness())
            brightest = y;

    return brightest;
}

/** The row, within rows, where most pixels of the columns differ from the pixel above them
    beyond tolerance: the top edge of a shape drawn across those columns.
*/
inline int strongestHorizontalEdge (const juce::Image& image, juce::Range<int> columns, juce::Range<int> rows, int tolerance)
{
    int strongest = rows.getStart(), strongestCount = -1;

    for (int y = juce::jmax (1, rows.getStart()); y < rows.getEnd(); ++y)
    {
        int count = 0;

        for (int x = columns.getStart(); x < columns.getEnd(); ++x)
            count += near (image.getPixelAt (x, y), image.getPixelAt (x, y - 1), tolerance) ? 0 : 1;

        if (count > strongestCount)
        {
            strongest = y;
            strongestCount = count;
        }
    }

    return strongest;
}

/** How much a line of one colour covers the pixels of a column round a row, summed over the
    rows from row - 1 to row + 1: each pixel measured against the pixel a few rows above the
    line, so that anti-aliasing and whatever lies under the line count right. About 1 where a
    line of that colour crosses, about 0 where none does.
*/
inline float lineCoverage (const juce::Image& image, juce::Point<int> at, juce::Colour line)
{
    constexpr int rowsAboveTheLine = 4;
    const auto under = image.getPixelAt (at.x, at.y - rowsAboveTheLine);
    const float towards[] = { line.getFloatRed() - under.getFloatRed(), line.getFloatGreen() - under.getFloatGreen(),
                              line.getFloatBlue() - under.getFloatBlue() };
    const auto length = towards[0] * towards[0] + towards[1] * towards[1] + towards[2] * towards[2];

    if (length <= 0.0f)
        return 0.0f;

    float coverage = 0.0f;

    for (int dy = -1; dy <= 1; ++dy)
    {
        const auto pixel = image.getPixelAt (at.x, at.y + dy);
        const auto share = ((pixel.getFloatRed() - under.getFloatRed()) * towards[0]
                            + (pixel.getFloatGreen() - under.getFloatGreen()) * towards[1]
                            + (pixel.getFloatBlue() - under.getFloatBlue()) * towards[2]) / length;
        coverage += juce::jlimit (0.0f, 1.0f, share);
    }

    return coverage;
}
