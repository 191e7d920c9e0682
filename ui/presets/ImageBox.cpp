/*
 * Loads a picture from a file, the download cache or the web, and paints it as tiles scaled to the
 * box. Whichever way a picture arrives, it is stored in `image`, and resized() then derives
 * `scaledImage`, the only one paint() draws. A web picture that is not cached takes a detour:
 * setSource() notes the awaited cache file and starts the download, and the client's change
 * message later leads to takeFinishedDownload(), which looks for that file among the responses.
 */
#include "ui/presets/ImageBox.h"

#include "base/pictures/PictureReader.h"
#include "base/shell/ProgramConstants.h"
#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

#include <cmath>

namespace
{
    // A fresh box holds a transparent picture of this size, so it shows nothing.
    constexpr int emptyWidth = 400, emptyHeight = 80;

    // The client keeps at least this many answers before the box purges the stale ones.
    constexpr int responsesBeforePurge = 10;

    // One more dot every third of a second (0, 1 or 2 extra dots).
    constexpr int dotStepMs = 334;
    constexpr float dotPoints = 20.0f;

    // Vignette: how dark its colour is, and how opaque its centre.
    constexpr float vignetteBrightness = 0.1f;
    constexpr juce::uint8 vignetteCentreAlpha = 64;

    // Judges by the file's extension alone; the contents are not looked at.
    bool isPictureFile (const juce::File& file)
    {
        return imageFileExtensions.contains (file.getFileExtension());
    }
}

ImageBox::ImageBox()
    : image (juce::Image::ARGB, emptyWidth, emptyHeight, true)
{
    setInterceptsMouseClicks (false, false);
    serviceClient.addChangeListener (this);
}

ImageBox::~ImageBox()
{
    // Done while the client, a member, still exists, so that it cannot call back into a box that
    // is being destroyed.
    serviceClient.removeChangeListener (this);
}

void ImageBox::setSource (const juce::String& newSource)
{
    // Compares with the last source, not with the picture shown: after setImageFile() the same
    // source does not bring its own picture back.
    if (newSource == source)
        return;

    source = newSource;
    awaitedFile = juce::File();

    if (source.isEmpty())
    {
        image = {};
    }
    else if (juce::URL::isProbablyAWebsiteURL (source))
    {
        const juce::URL address (source);
        const auto cached = API_Adaptor::localFileForUrl (address);

        if (cached != juce::File() && cached.existsAsFile())
        {
            image = PictureReader::readFile (cached);
        }
        else
        {
            // Set before the download starts, so that its answer can be matched. The picture is
            // cleared below, which makes room for the loading dots.
            awaitedFile = cached;
            serviceClient.signalThreadShouldExit();
            serviceClient.downloadMedia (address);
            image = {};
        }
    }
    else if (juce::File::isAbsolutePath (source))
    {
        image = PictureReader::readFile (juce::File (source));
    }

    // Called directly because the box's size has not changed, so nothing else would rebuild the
    // scaled picture.
    resized();
    repaint();
}

void ImageBox::setImageFile (const juce::File& file)
{
    image = PictureReader::readFile (file);
    resized();
    repaint();
}

void ImageBox::changeListenerCallback (juce::ChangeBroadcaster* changed)
{
    if (changed == &serviceClient)
        takeFinishedDownload();

    resized();
    repaint();
}

void ImageBox::takeFinishedDownload()
{
    if (serviceClient.snapshotResponses().size() >= responsesBeforePurge)
        serviceClient.purgeOldResponses();

    // An answer with empty text makes an empty file, which would equal an empty awaited file in
    // the comparison below.
    if (awaitedFile == juce::File())
        return;

    for (const auto& response : serviceClient.snapshotResponses())
    {
        if (! response.request.toString (false).startsWith ("file"))
            continue;

        const juce::File file (response.text);

        if (file == awaitedFile && isPictureFile (file))
        {
            image = PictureReader::readFile (file);
            serviceClient.removeResponsesFor (response);
        }
    }
}

void ImageBox::resized()
{
    const auto w = getWidth(), h = getHeight();

    // Also keeps zero sizes out of the divisions below.
    if (! image.isValid() || w <= 0 || h <= 0)
    {
        scaledImage = {};
        return;
    }

    // A 400 × 400 picture in a 200 × 100 box gets scale 0.25, becomes 100 × 100 and is tiled twice
    // across.
    const auto scale = (double) juce::jmin (w, h) / (double) juce::jmin (image.getWidth(), image.getHeight());

    // Only the part of the picture that lands inside the box is scaled, so an extreme shape
    // (a 1 × 4000 strip) costs no more than the box shows. Where nothing is cut the picture
    // keeps its full size and tiles as it is.
    const auto shownWidth = juce::jmin (image.getWidth(), (int) std::ceil (w / scale));
    const auto shownHeight = juce::jmin (image.getHeight(), (int) std::ceil (h / scale));
    const auto shown = image.getClippedImage ({ shownWidth, shownHeight });

    // A side that was cut takes the box's exact length, since the rounded-up pixel count times the
    // scale could overshoot it.
    const auto scaledWidth = shownWidth < image.getWidth() ? w : (int) (image.getWidth() * scale);
    const auto scaledHeight = shownHeight < image.getHeight() ? h : (int) (image.getHeight() * scale);
    scaledImage = shown.rescaled (juce::jmax (1, scaledWidth), juce::jmax (1, scaledHeight));
}

juce::String ImageBox::loadingDotsFor (juce::int64 timeMs)
{
    // 0 to 333 ms give no extra dot, 334 to 667 one and 668 to 999 two. A step of 333 would add a
    // third at 999.
    const auto extraDots = (int) ((timeMs % 1000) / dotStepMs);
    return juce::String ("..") + juce::String::repeatedString (".", extraDots);
}

void ImageBox::paint (juce::Graphics& g)
{
    if (scaledImage.isValid())
    {
        g.setTiledImageFill (scaledImage, 0, 0, 1.0f);
        g.fillAll();
    }
    else if (serviceClient.isThreadRunning())
    {
        paintLoadingDots (g);
    }

    if (vignette)
        paintVignette (g);

    drawCornerSheen (g, *this);
}

void ImageBox::paintLoadingDots (juce::Graphics& g)
{
    const auto dots = loadingDotsFor (juce::Time::currentTimeMillis());
    // The length beyond the two fixed dots also sets the brightness: 0.7 of the text colour's
    // without extra dots, about 0.83 with two.
    const auto extraDots = dots.length() - 2;
    const auto text = findColour (StyleSheet::schemeTextId);

    g.setColour (text.withBrightness (juce::jmin (1.0f, text.getBrightness() * (0.7f + (float) extraDots * 0.2f / 3.0f))));
    g.setFont (juce::Font (dotPoints));
    g.drawText (dots, juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), (float) (2 * getHeight() / 3)),
                juce::Justification::centred, true);
}

void ImageBox::paintVignette (juce::Graphics& g)
{
    const auto c0 = findColour (StyleSheet::schemeTextId).withRotatedHue (0.5f);
    const auto c1 = c0.withBrightness (vignetteBrightness);

    // The second point sets the radius: in an 80 × 80 box it runs from (40, 40) to (70, 70), about
    // 42 pixels, so the corners lie beyond it and take the full outer colour.
    g.setGradientFill (juce::ColourGradient (c1.withAlpha (vignetteCentreAlpha),
                                             (float) (getWidth() / 2), (float) (getHeight() / 2),
                                             c1.withAlpha (c0.getAlpha()),
                                             (float) (getWidth() * 7 / 8), (float) (getHeight() * 7 / 8), true));
    g.fillAll();
}
