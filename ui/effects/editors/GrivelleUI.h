#pragma once

#include "appdata/MySharedData.h"
#include "plugin/presets/CaptureImport.h"
#include "service/API_Adaptor.h"
#include "ui/online/SearchLayout.h"
#include "ui/presets/ImageBox.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/VL_Slider.h"

#include <memory>
#include <optional>

class GrivelleProcessor;
class ObjectWithParamArray;

/**
    The "Grivelle" panel, built around the space the echo was recorded in: the space's picture
    fills the panel; "Show Controls" opens a column of knobs and the output meter, whose fader is
    "Out"; "Show Browser" opens the library's search of impulse responses and the button that
    loads one of the user's own files. Overlays tell of an impulse file that has gone and of
    runaway feedback, which a click on the alert clears.

    The picture comes from the store's information about the preset's clip ("thumb_link",
    downloaded once into the downloads cache), else from the media folder by the preset's name.
    At construction and on every change message of the effect the panel shows at once what it
    has (a thumbnail the store named lately, else the built-in picture) and asks the store in
    the background, one question per clip at a time; the answer replaces the picture when it
    comes, and an answer for a panel that has gone is dropped with the panel's client. A privileged account in developer mode also gets a button that sets
    the space's picture (and sends it to the store for an online clip) and views of the inner
    compressor and equaliser.

    Message thread only. The effect must outlive the panel.
*/
class GrivelleUI  : public ColorShiftingComponent,
                    public juce::Button::Listener,
                    public juce::ChangeListener
{
public:
    /** The column of knobs: one per parameter but the last ("Out", which the meter's fader
        carries), three tall knobs over four shorter ones for the Grivelle's eight.
    */
    class ParamPanel  : public ColorShiftingComponent
    {
    public:
        explicit ParamPanel (const ObjectWithParamArray& parameters);

        void paint (juce::Graphics& g) override;
        void resized() override;

        VL_Slider* getSlider (int index) const noexcept     { return sliders[index]; }
        int getNumSliders() const noexcept                  { return sliders.size(); }

        /** The sliders that make the tall knobs at the top of the column. */
        static constexpr int numTallKnobs = 3;

    private:
        juce::OwnedArray<VL_Slider> sliders;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamPanel)
    };

    /** The full-size alert over the panel while the effect reports runaway feedback; a click
        clears the report, which lets the effect sound again.
    */
    class FeedbackAlert  : public juce::Component,
                           private juce::Timer
    {
    public:
        explicit FeedbackAlert (GrivelleProcessor& processorToWatch);
        ~FeedbackAlert() override;

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& e) override;

        static constexpr int checkIntervalMs = 333;

    private:
        void timerCallback() override;

        GrivelleProcessor& processor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FeedbackAlert)
    };

    explicit GrivelleUI (GrivelleProcessor& processorToEdit);
    ~GrivelleUI() override;

    //==============================================================================
    /** What the impulse chooser does with its result: imports the file as the effect's capture
        and, when that worked, clears the old space's picture.
    */
    CaptureImport::Outcome loadImpulseResponse (const juce::String& path);

    /** What the picture chooser does with its result: a PNG or JPEG file becomes the space's
        picture and, for an online clip, is sent to the store as the clip's thumbnail. Anything
        else (another kind, a folder, a damaged file) is ignored, and so is every choice outside
        the developer view.
    */
    void setSpaceImageFile (const juce::String& path);

    /** Chooses the space's picture for the current preset from what the panel has, and asks the
        store for the clip's thumbnail unless a question for that clip is on its way.
    */
    void refreshSpaceImage();

    /** Whether the developer items show: a privileged account with developer mode on. */
    bool isDeveloperView() const;

    /** The picture of a space by the preset's name in the media folder, the first that exists
        of the name without spaces with ".png", ".jpeg", ".jpg" or ".JPG"; none when there is none.
    */
    static juce::File localSpacePicture (const juce::String& presetName);

    //==============================================================================
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;
    void paintOverChildren (juce::Graphics& g) override;

    juce::DrawableButton& getLoadButton() noexcept          { return loadButton; }
    juce::DrawableButton& getImageButton() noexcept         { return imageButton; }
    juce::DrawableButton& getShowControlsButton() noexcept  { return showControlsButton; }
    juce::DrawableButton& getShowBrowserButton() noexcept   { return showBrowserButton; }
    AudioLevelIndicator& getLevelMeter() noexcept           { return levelMeter; }
    ImageBox& getSpaceImage() noexcept                      { return spaceImage; }
    SearchLayout& getBrowser() noexcept                     { return browser; }
    ParamPanel& getParamPanel() noexcept                    { return paramPanel; }
    FeedbackAlert& getFeedbackAlert() noexcept              { return feedbackAlert; }
    API_Adaptor& getServiceClient() noexcept                { return apiAdaptor; }
    juce::Component* getCompressorGraph() const noexcept    { return compressorGraph.get(); }
    juce::Component* getEqEditor() const noexcept           { return eqEditor.get(); }

    static constexpr int defaultWidth = 920, defaultHeight = 460;

    /** The pack folder below the media folder's "30" that holds the built-in pictures. */
    static constexpr const char* pictureFolderName = "Grivelle";

private:
    void setUpButton (juce::DrawableButton& button, int icon, juce::Colour colour, const juce::String& tooltip);
    void openImpulseChooser();
    void openPictureChooser();
    void layOutDeveloperItems (bool shown);

    /** The "thumb_link" of the kept answer about the clip; none without an answer that has one. */
    std::optional<juce::String> keptThumbnailLink (int clipId) const;
    void askForThumbnailLink (int clipId);

    /** The client's change message: an answer about the clip asked for shows its thumbnail. */
    void takeAudioInfoAnswer();
    void showThumbnail (const juce::String& link);
    void showBuiltInPicture();
    void clearPicture();

    bool isImpulseMissing() const;
    void paintMissingImpulse (juce::Graphics& g);
    void paintFeedbackWarning (juce::Graphics& g);

    GrivelleProcessor& processor;
    juce::DrawableButton loadButton { "Load IR", juce::DrawableButton::ImageFitted };
    juce::DrawableButton imageButton { "Image", juce::DrawableButton::ImageFitted };
    AudioLevelIndicator levelMeter;
    juce::DrawableButton showControlsButton { "Show Controls", juce::DrawableButton::ImageFitted };
    juce::DrawableButton showBrowserButton { "Show Browser", juce::DrawableButton::ImageFitted };
    ImageBox spaceImage;
    API_Adaptor apiAdaptor;

    // The clip whose information the client is asking for, -1 while no question is on its way.
    int clipAsked = -1;
    SearchLayout browser;
    juce::SharedResourcePointer<MySharedData> sharedData;
    std::unique_ptr<juce::Component> compressorGraph;
    std::unique_ptr<juce::Component> eqEditor;
    FeedbackAlert feedbackAlert;
    ParamPanel paramPanel;
    juce::GlowEffect meterGlow;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrivelleUI)
};
