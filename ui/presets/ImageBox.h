#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "service/API_Adaptor.h"

/**
    The program's picture view: one picture from a web address or a file, scaled so that its
    shorter side fills the box's shorter side and tiled over the whole box.

    A web picture is taken from the download cache when it is there; otherwise the box downloads
    it into the cache with its own service client and shows it once that download has finished.
    Only the download into the current source's cache file is taken, so a late download of an
    earlier source never replaces the picture. While the box is empty and its client's thread
    runs, it shows loading dots.
*/
class ImageBox  : public ColorShiftingComponent,
                  public juce::ChangeListener
{
public:
    ImageBox();
    ~ImageBox() override;

    /** Shows the picture at a web address or an absolute file path; "" clears the box, and any
        other text keeps the picture. The same source twice does nothing the second time.
    */
    void setSource (const juce::String& newSource);

    /** Loads the picture from the file (a null picture when it is none); `source` stays. */
    void setImageFile (const juce::File& file);

    const juce::String& getSource() const noexcept         { return source; }
    const juce::Image& getImage() const noexcept           { return image; }
    const juce::Image& getScaledImage() const noexcept     { return scaledImage; }

    /** "..", "..." or "...." for the milliseconds past the full second of the time given. */
    static juce::String loadingDotsFor (juce::int64 timeMs);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Darkens the box toward its edges. */
    bool vignette = false;

    /** The box's own service client, which downloads its pictures. */
    API_Adaptor serviceClient;

private:
    void takeFinishedDownload();
    void paintLoadingDots (juce::Graphics& g);
    void paintVignette (juce::Graphics& g);

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::Image image;
    juce::Image scaledImage;
    juce::String source;

    /** The cache file the current web source is downloaded into; empty for other sources. */
    juce::File awaitedFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageBox)
};
