/*
 * Draws the store's buy and library button images from vector paths laid out in a 100 × 100 box.
 * Both go through one helper that turns a path into a filled and outlined drawable. Every call
 * builds a new drawable that the caller owns, and nothing is cached.
 */
#include "ui/online/StoreButtonImages.h"

namespace
{
    // The buy coin's green, lighter under the mouse and darker while pressed.
    const juce::Colour coinGreen (0xff2e8b57);
    // Factors on the brightness: the green's 0.55 becomes about 0.71 under the mouse and 0.38
    // while pressed.
    constexpr float overBrightness = 1.3f, downBrightness = 0.7f;

    const juce::Colour basketColour (0xfff5f5f5), shelfColour (0xffd2b48c);

    /** A basket with two wheels in a 100 × 100 box. */
    juce::Path basketPath()
    {
        juce::Path p;
        p.startNewSubPath (18.0f, 30.0f);
        p.lineTo (30.0f, 30.0f);
        p.lineTo (38.0f, 62.0f);
        p.lineTo (74.0f, 62.0f);
        p.lineTo (82.0f, 38.0f);
        // The rim ends almost on the left side, which is at x = 32 at this height, so the basket
        // looks closed although the path stays open.
        p.lineTo (33.0f, 38.0f);
        p.addEllipse (38.0f, 68.0f, 9.0f, 9.0f);
        p.addEllipse (64.0f, 68.0f, 9.0f, 9.0f);
        return p;
    }

    std::unique_ptr<juce::DrawablePath> pathDrawable (const juce::Path& path, juce::Colour fill, juce::Colour stroke, float width)
    {
        auto d = std::make_unique<juce::DrawablePath>();
        d->setPath (path);
        d->setFill (fill);
        d->setStrokeFill (stroke);
        d->setStrokeType (juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return d;
    }
}

std::unique_ptr<juce::Drawable> StoreButtonImages::createBuyImage (Look look)
{
    auto coin = coinGreen;

    if (look == Look::over)
        coin = coin.withMultipliedBrightness (overBrightness);
    else if (look == Look::down)
        coin = coin.withMultipliedBrightness (downBrightness);

    juce::Path disc;
    // Spans 4 to 96. Its outline, 4 wide, adds 2 on each side and so stays inside the box.
    disc.addEllipse (4.0f, 4.0f, 92.0f, 92.0f);

    // The composite deletes the parts it is given.
    auto image = std::make_unique<juce::DrawableComposite>();
    image->addAndMakeVisible (pathDrawable (disc, coin, coin.darker (0.5f), 4.0f).release());
    // Added after the disc so that it is drawn on top. The transparent fill lets the coin show
    // through the basket.
    image->addAndMakeVisible (pathDrawable (basketPath(), juce::Colours::transparentBlack, basketColour, 7.0f).release());
    image->setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f));

    return image;
}

std::unique_ptr<juce::Drawable> StoreButtonImages::createLibraryImage()
{
    juce::Path books;
    books.addRoundedRectangle (12.0f, 20.0f, 14.0f, 62.0f, 2.0f);
    books.addRoundedRectangle (30.0f, 12.0f, 14.0f, 70.0f, 2.0f);
    books.addRoundedRectangle (48.0f, 26.0f, 12.0f, 56.0f, 2.0f);

    juce::Path leaning;
    leaning.addRoundedRectangle (64.0f, 22.0f, 13.0f, 60.0f, 2.0f);
    // Turns the book about the middle of its foot (64 + 13 / 2 = 70.5, 22 + 60 = 82), so it leans
    // right while standing level with the others. It has its own path so that they are not turned
    // with it.
    leaning.applyTransform (juce::AffineTransform::rotation (0.35f, 70.5f, 82.0f));
    books.addPath (leaning);
    books.addRectangle (6.0f, 84.0f, 88.0f, 6.0f);

    return pathDrawable (books, shelfColour, shelfColour.darker (0.6f), 2.0f);
}
