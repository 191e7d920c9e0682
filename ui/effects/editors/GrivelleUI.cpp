/*
 * Lays a space's picture behind the reverb-style controls of the processor: a knob column with a
 * level meter on the left and a browser on the right. The toggle states of the two show buttons
 * decide what is visible, and resized applies them, so a click simply runs the layout again. File
 * dialogs pass their result to the panel's load methods, while change messages from the processor
 * and the API adaptor refresh the picture or collect an answer. The notices for a missing impulse
 * file and for feedback have no event of their own: each repaint checks the current state.
 */
#include "ui/effects/editors/GrivelleUI.h"

#include "base/style/IconSet.h"
#include "base/style/StyleSheet.h"
#include "effects/grivelle/GrivelleProcessor.h"
#include "ui/effects/graphs/DynamicsCurveGraph.h"

namespace
{
    // The buttons' colours.
    const juce::Colour loadColour { 0xff000000 }, imageColour { 0xff008000 },
                       controlsColour { 0xff008000 }, browserColour { 0xffffa500 };

    // The knob column and the browser let the picture show through a little.
    constexpr float paramPanelAlpha = 0.85f, browserAlpha = 0.9f;

    // The share of the width the browser leaves to the picture, and the knob column's share.
    constexpr float browserStart = 0.7f, browserShare = 0.3f;
    constexpr int paramPanelDivisor = 8;

    // Gaps, the show buttons' sizes, and the meter's width.
    constexpr int gap = 4, controlsButtonSize = 25, browserButtonSize = 20, meterWidth = 25;

    // The developer items: the picture button left of the centre at the bottom, the compressor's
    // curve in the bottom left corner, the equaliser's panel near the top.
    constexpr int imageButtonSize = 30, imageButtonLeftOfCentre = 140, imageButtonRise = 34;
    constexpr int compressorGraphSize = 100, compressorGraphX = 100;
    const juce::Rectangle<int> eqEditorBounds { 300, 50, 300, 300 };

    // The overlays: their veil, the box of the missing-impulse notice, the text beside the meter.
    constexpr float veilAlpha = 0.7f, overlayFontHeight = 22.0f;
    constexpr int noticeWidth = 400, noticeHeight = 40, warningWidth = 100, warningHeight = 20, warningPadding = 4;
    const juce::Colour feedbackColour { 0xffffa500 };
    constexpr int feedbackGlowRadius = 3, idleGlowRadius = 2;

    const juce::StringArray browserColumns { "name", "user_name", "pack_name" };
}

// The meter's callbacks refer to the processor directly, so it has to outlive the panel.
GrivelleUI::GrivelleUI (GrivelleProcessor& processorToEdit)
    : processor (processorToEdit),
      levelMeter ([&p = processorToEdit] { return p.outputLevels[0].load(); },
                  [&p = processorToEdit] { return p.outputLevels[1].load(); }),
      browser (&processorToEdit),
      feedbackAlert (processorToEdit),
      paramPanel (processorToEdit)
{
    meterGlow.setGlowProperties ((float) idleGlowRadius, juce::Colours::white);

    // Checked once, here: for other accounts both pointers stay null as long as the panel lives,
    // which is why layOutDeveloperItems tests them.
    if (sharedData->isPrivilegedAccount())
    {
        compressorGraph = std::make_unique<DynamicsCurveGraph> (processor.compressor);
        eqEditor.reset (processor.equaliser.createPanel());

        for (auto* item : { compressorGraph.get(), eqEditor.get() })
            if (item != nullptr)
                addAndMakeVisible (*item);
    }

    addAndMakeVisible (levelMeter);
    levelMeter.setName ("Out");

    if (auto* out = processor.ObjectWithParamArray::getParameter (GrivelleProcessor::outIndex))
        levelMeter.attachSlider (out, false);

    levelMeter.setSliderShown (true);

    addAndMakeVisible (paramPanel);
    paramPanel.setAlpha (paramPanelAlpha);

    // Added after the meter and the knob column, the picture would cover them; resized sends it to
    // the back.
    addAndMakeVisible (spaceImage);

    addAndMakeVisible (browser);
    browser.setAlpha (browserAlpha);
    browser.getResultsTable().setColumns (browserColumns);

    setUpButton (loadButton, IconSet::folder, loadColour, "Load IR\nLoad your own impulse responses!");
    setUpButton (imageButton, IconSet::camera, imageColour, "Image\nAdd an image of the space");
    setUpButton (showControlsButton, IconSet::faders, controlsColour, "Show Controls");
    setUpButton (showBrowserButton, IconSet::search, browserColour, "Show Browser");

    // Both start switched off, so the knob column, the meter and the browser are hidden at first.
    // This has to come before setSize, whose layout reads the toggle states.
    for (auto* showButton : { &showControlsButton, &showBrowserButton })
    {
        showButton->setColour (StyleSheet::schemeRaisedId, showButton->findColour (juce::TextButton::buttonColourId));
        showButton->setClickingTogglesState (true);
        showButton->setToggleState (false, juce::dontSendNotification);
    }

    // Added without being made visible; resized still keeps it as large as the panel.
    addChildComponent (feedbackAlert);

    apiAdaptor.addChangeListener (this);
    refreshSpaceImage();
    setSize (defaultWidth, defaultHeight);
    processor.addChangeListener (this);
}

GrivelleUI::~GrivelleUI()
{
    // Both broadcasters hold a plain pointer to the panel, so it signs off before it is gone.
    processor.removeChangeListener (this);
    apiAdaptor.removeChangeListener (this);
    // The dialog's callback captures this panel; destroying the chooser keeps it from running
    // later.
    fileChooser.reset();
    // The meter doesn't own its effect, so it is detached here and neither member depends on which
    // is destroyed first.
    levelMeter.setComponentEffect (nullptr);
}

void GrivelleUI::setUpButton (juce::DrawableButton& button, int icon, juce::Colour colour, const juce::String& tooltip)
{
    // The button makes its own copies of the drawable, so the icon stays with the style sheet.
    // Without an icon the button remains usable, only blank.
    if (auto* image = StyleSheet::getInstalled().getIcon (icon))
        button.setImages (image);

    button.setColour (juce::TextButton::buttonColourId, colour);
    button.setTooltip (tooltip);
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    button.addListener (this);
    addAndMakeVisible (button);
}

bool GrivelleUI::isDeveloperView() const
{
    // Read at each layout, so a change of developer mode shows at the next resized.
    return sharedData->isPrivilegedAccount() && sharedData->developerMode;
}

//==============================================================================
void GrivelleUI::buttonClicked (juce::Button* button)
{
    // A show button has already flipped its state when the click arrives, so resized sees the new
    // one.
    if (button == &loadButton)
        openImpulseChooser();
    else if (button == &imageButton)
        openPictureChooser();
    else if (button == &showControlsButton || button == &showBrowserButton)
        resized();
}

void GrivelleUI::openImpulseChooser()
{
    // launchAsync returns at once, so the chooser is kept in a member until its callback has run.
    // Both dialogs share that member: opening one discards the other.
    fileChooser = std::make_unique<juce::FileChooser> ("Load Impulse Response", juce::File(), "*.wav;*.aif;*.aiff;*.mp3");
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::canSelectDirectories,
                              [this] (const juce::FileChooser& chooser)
                              {
                                  // The path may name a folder, since directories can be selected
                                  // too. It is empty after a cancelled dialog and is passed on all
                                  // the same.
                                  loadImpulseResponse (chooser.getResult().getFullPathName());
                              });
}

void GrivelleUI::openPictureChooser()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Image", juce::File(), "*.png;*.jpeg;*.jpg");
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this] (const juce::FileChooser& chooser)
                              {
                                  setSpaceImageFile (chooser.getResult().getFullPathName());
                              });
}

CaptureImport::Outcome GrivelleUI::loadImpulseResponse (const juce::String& path)
{
    const auto outcome = processor.importCapture (path);

    // A new response makes the old picture wrong, so it is cleared. With any other outcome the
    // picture stays.
    if (outcome == CaptureImport::Outcome::imported || outcome == CaptureImport::Outcome::uploaded)
        clearPicture();

    return outcome;
}

void GrivelleUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The message says who changed but not what, so each handler has to look up the present state
    // itself.
    if (source == &processor)
        refreshSpaceImage();
    else if (source == &apiAdaptor)
        takeAudioInfoAnswer();
}

//==============================================================================
void GrivelleUI::resized()
{
    const auto w = getWidth(), h = getHeight();

    spaceImage.setBounds (0, 0, w, h);
    spaceImage.toBack();
    spaceImage.setOpaque (true);

    showControlsButton.setBounds (gap, gap, controlsButtonSize, controlsButtonSize);
    // The toggle governs the knob column and the meter together. While feedback is detected, the
    // next paint shows the meter again even if this hides it.
    const auto controlsShown = showControlsButton.getToggleState();
    const auto y0 = showControlsButton.getBottom() + gap;
    // On a panel of 800 × 400 the column starts at 33, is 100 wide and 363 high, and so ends one
    // gap above the bottom.
    paramPanel.setBounds (gap, y0, w / paramPanelDivisor, h - y0 - gap);
    paramPanel.setVisible (controlsShown);
    levelMeter.setVisible (controlsShown);

    showBrowserButton.setBounds (w - browserButtonSize - gap, gap, browserButtonSize, browserButtonSize);
    showBrowserButton.setAlwaysOnTop (true);
    const auto y1 = showBrowserButton.getBottom() + gap;
    browser.setBounds ((int) (browserStart * (float) w), y1, (int) (browserShare * (float) w), h - y1 - gap);
    // The browser's top is the show button's height plus two gaps, so this comes out at y = gap:
    // the load button sits level with the show button, at the browser's left edge.
    loadButton.setBounds (browser.getX(), browser.getY() - browserButtonSize - gap, browserButtonSize, browserButtonSize);
    loadButton.setAlwaysOnTop (true);

    const auto browserShown = showBrowserButton.getToggleState();
    browser.setVisible (browserShown);
    loadButton.setVisible (browserShown);

    layOutDeveloperItems (isDeveloperView());

    feedbackAlert.setSize (w, h);
    // Needs the knob column's new bounds, so it comes after them. At 800 × 400 the meter stands at
    // x = 108 and runs from 266 to 395.
    levelMeter.setBounds (paramPanel.getRight() + gap, 2 * h / 3, meterWidth, h / 3 - gap);
    levelMeter.toFront (false);
}

void GrivelleUI::layOutDeveloperItems (bool shown)
{
    const auto w = getWidth(), h = getHeight();

    // Bounds are set even while the items are hidden, so only their visibility depends on the
    // flag.
    imageButton.setVisible (shown);
    imageButton.setBounds (w / 2 - imageButtonLeftOfCentre, h - imageButtonRise, imageButtonSize, imageButtonSize);

    if (shown)
        imageButton.toFront (false);

    if (compressorGraph != nullptr)
    {
        compressorGraph->setVisible (shown);
        compressorGraph->setBounds (compressorGraphX, h - compressorGraphSize, compressorGraphSize, compressorGraphSize);
    }

    if (eqEditor != nullptr)
    {
        eqEditor->setVisible (shown);
        eqEditor->setBounds (eqEditorBounds);
    }
}

//==============================================================================
void GrivelleUI::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children, so that the notices lie on top of the picture and the controls.
    if (isImpulseMissing())
        paintMissingImpulse (g);

    paintFeedbackWarning (g);
}

bool GrivelleUI::isImpulseMissing() const
{
    const auto path = processor.currentImpulseFile();
    // An empty path means that no file is in use, which is not an error. The test for an absolute
    // path comes first because juce::File expects one; a relative path counts as missing, and so
    // does a folder.
    return path.isNotEmpty() && ! (juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile());
}

void GrivelleUI::paintMissingImpulse (juce::Graphics& g)
{
    // Repeated at each repaint while the file is missing, so clearPicture has to cope with there
    // being no picture left.
    clearPicture();

    const juce::Rectangle<int> box (getWidth() / 2 - noticeWidth / 2, getHeight() / 2 - noticeHeight / 2, noticeWidth, noticeHeight);
    g.setColour (findColour (StyleSheet::schemeBackgroundId).withAlpha (veilAlpha));
    g.fillRect (box);
    g.setFont (juce::Font (overlayFontHeight));
    g.setColour (juce::Colours::darkorange);
    g.drawFittedText ("-= Not Loaded =-", box, juce::Justification::centred, 1);
}

void GrivelleUI::paintFeedbackWarning (juce::Graphics& g)
{
    if (! processor.feedbackDetected.load())
    {
        // The attached effect doubles as the memory that the warning was on. The meter is
        // therefore put back just once when feedback ends, instead of asking for a repaint from
        // within each paint.
        if (levelMeter.getComponentEffect() != nullptr)
        {
            levelMeter.setComponentEffect (nullptr);
            levelMeter.setVisible (showControlsButton.getToggleState());
            levelMeter.repaint();
        }

        return;
    }

    meterGlow.setGlowProperties ((float) feedbackGlowRadius, feedbackColour);

    // The same check on the way in: only the first paint with feedback attaches the glow and
    // requests a repaint.
    if (levelMeter.getComponentEffect() != &meterGlow)
    {
        levelMeter.setComponentEffect (&meterGlow);
        levelMeter.repaint();
    }

    // The meter appears with the warning even when the controls are switched off; the branch above
    // returns it to the button's state.
    levelMeter.setVisible (true);

    // The box grows to the text in a large font, so that it is never cut short.
    const juce::String warning ("Volume lowered");
    // The font is whatever the context holds at this point: after the missing-impulse notice that
    // is its font of height 22, hence a measured width with 100 as the minimum.
    const auto width = juce::jmax (warningWidth, g.getCurrentFont().getStringWidth (warning) + warningPadding);
    g.setColour (feedbackColour);
    g.drawText (warning, juce::Rectangle<int> (levelMeter.getRight() + gap, levelMeter.getBottom() - warningHeight, width, warningHeight),
                juce::Justification::centredLeft, true);
}
