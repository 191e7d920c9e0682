/*
 * Creates the compressor panel's controls, connects them to the processor and keeps them in step
 * with it. Some controls are bound to a parameter when built; the text buttons instead carry click
 * handlers that write the processor's mode, routing and mid/side words or a shaper's switch. The
 * mode, routing and stereo handlers finish with updateControls(), which reads the processor again
 * and sets toggles, visibility and enabled states from it. The processor's change messages end in
 * the same method, so the processor holds the truth and the buttons only mirror it.
 */
#include "ui/effects/editors/CompressorUI.h"

#include "base/style/StyleSheet.h"
#include "effects/compressor/CompressorProcessor.h"

namespace
{
    using P = CompressorProcessor::ParameterIndex;

    constexpr int defaultWidth = 600, defaultHeight = 500;

    // The item ids of the side-chain selector.
    constexpr int mainInputId = 1, sidechainInputId = 2;

    const juce::Colour compressGreen { 0xff008000 }, expandTeal { 0xff008080 };
    const juce::Colour upOrange { 0xffffa500 }, downBrown { 0xffa52a2a };
    const juce::Colour filterYellowGreen { 0xff9acd32 }, autoReleaseBlue { 0xff0000ff };
    const juce::Colour autoMakeupPurple { 0xff800080 }, feedbackGreen { 0xff008000 };
    const juce::Colour shaperGold { 0xffffd700 }, peakGrey { 0xff808080 };

    // The peak button's off colour: dark red washed almost to grey.
    const juce::Colour peakDarkRed { 0xff8b0000 };
    constexpr float peakSaturation = 0.1f;

    // Option buttons are rectangles joined left and right.
    constexpr int sideEdges = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

    /** Sets the colour a button draws with when off and the scheme colour it glows in. */
    void setButtonColours (juce::Component& button, juce::Colour off, juce::Colour raised)
    {
        button.setColour (juce::TextButton::buttonColourId, off);
        button.setColour (StyleSheet::schemeRaisedId, raised);
    }

    // The four modes are two independent choices, direction and kind, and these two helpers split
    // a mode into them for the button pairs.
    bool isDownward (int mode) noexcept     { return mode == CompressorProcessor::downwardCompression || mode == CompressorProcessor::downwardExpansion; }
    // Depends on the order of the processor's enum: both compression modes must be numbered below
    // downwardExpansion, and upwardExpansion must not be.
    bool isCompression (int mode) noexcept  { return mode < CompressorProcessor::downwardExpansion; }
}

// The meters, lamp, labels and buttons take references or pointers into the processor, and the
// label readers capture its meter node and detector levels by reference, so the processor must
// outlive the panel. In the body addSliders() comes first because getSlider() indexes the vector
// it fills. The curve graph is made before the first size is set, and updateControls() runs ahead
// of that too, so that the panel starts with the right buttons lit and shown.
CompressorUI::CompressorUI (CompressorProcessor& processorToEdit)
    : processor (processorToEdit),
      historyGraph (processorToEdit),
      inputMeter (processorToEdit.meterNode, "In", false),
      outputMeter (processorToEdit.meterNode, "Out", true),
      autoReleaseButton (&processorToEdit.getEffectParameter (P::autoReleaseIndex)),
      feedbackButton (&processorToEdit.getEffectParameter (P::feedbackModeIndex)),
      peakButton (&processorToEdit.getEffectParameter (P::usePeakIndex)),
      detectorFilterButton (&processorToEdit.getEffectParameter (P::filterEnabledIndex)),
      autoMakeupButton (&processorToEdit.getEffectParameter (P::autoMakeupIndex)),
      modeButtons { juce::TextButton ("Soft"), juce::TextButton ("Trad"), juce::TextButton ("Tape"),
                    juce::TextButton ("Compress"), juce::TextButton ("Expand"), juce::TextButton ("Up"),
                    juce::TextButton ("Down"), juce::TextButton ("M"), juce::TextButton ("S"),
                    juce::TextButton ("M"), juce::TextButton ("S"), juce::TextButton() },
      shaperLed (processorToEdit.shaperLevel),
      rmsLabels { RMSLabel ("in", [&node = processorToEdit.meterNode] { return node.getPublishedInput().getRms (0); },
                                  [&node = processorToEdit.meterNode] { return node.getPublishedInput().getRms (1); }),
                  RMSLabel ("out", [&node = processorToEdit.meterNode] { return node.getPublishedOutput().getRms (0); },
                                   [&node = processorToEdit.meterNode] { return node.getPublishedOutput().getRms (1); }),
                  RMSLabel ("GR", [&levels = processorToEdit.detectorLevel] { return levels[0].load(); },
                                  [&levels = processorToEdit.detectorLevel] { return levels[1].load(); }) },
      ratioSlider (&processorToEdit.getEffectParameter (P::ratioIndex)),
      thresholdSlider (&processorToEdit.getEffectParameter (P::thresholdIndex)),
      chart (std::make_unique<BrickWallChart> (processorToEdit.filterStage))
{
    addSliders();
    addAndMakeVisible (thresholdSlider);
    addAndMakeVisible (ratioSlider);
    addAndMakeVisible (shaperLed);

    setUpModeButtons();
    setUpRoutingButtons();
    setUpStereoControls();

    addAndMakeVisible (*chart);
    chart->showFilterTypeSelector();

    for (const auto index : { P::attackIndex, P::releaseIndex, P::mixIndex })
        getSlider (index).alwaysKnob = true;

    setUpOptionButtons();
    setUpShaperButtons();

    for (auto& label : rmsLabels)
        addAndMakeVisible (label);

    dynamicsGraph = std::make_unique<DynamicsCurveGraph> (processor);
    addAndMakeVisible (*dynamicsGraph);
    // The unit is set on the processor's parameter itself and not on one slider, so it is not
    // confined to a single control of this panel.
    parameter (P::ratioIndex).setUnits (":1");

    processor.addChangeListener (this);
    addAndMakeVisible (historyGraph);
    addAndMakeVisible (auditionButton);
    auditionButton.setClickingTogglesState (true);
    // The toggle has already flipped when onClick runs, so this stores the new state.
    auditionButton.onClick = [this] { processor.audition = auditionButton.getToggleState(); };

    updateControls();
    setSize (defaultWidth, defaultHeight);
}

CompressorUI::~CompressorUI()
{
    // The processor outlives the panel, so it must forget this listener before the controls that
    // updateControls() touches are gone.
    processor.removeChangeListener (this);
    chart.reset();
}

MidiParam& CompressorUI::parameter (int index) const
{
    // The cast is unchecked: index must be a valid parameter index. The parameter stays owned by
    // the processor, which is why a const method can hand out a mutable reference.
    return processor.getEffectParameter ((P) index);
}

//==============================================================================
void CompressorUI::addSliders()
{
    // Sliders are appended in parameter order, one for each, so a slider's position is its
    // parameter's index. getSlider() relies on that, so an entry must not be skipped or reordered
    // here. The separate ratio and threshold sliders are not in this vector and do not count in
    // getNumSliders().
    for (int i = 0; i < processor.ObjectWithParamArray::getNumParameters(); ++i)
    {
        auto& slider = *sliders.emplace_back (std::make_unique<VL_Slider> (processor.ObjectWithParamArray::getParameter (i)));
        slider.sliderStyle = juce::Slider::RotaryHorizontalVerticalDrag;
        addAndMakeVisible (slider);
    }
}

void CompressorUI::setUpModeButtons()
{
    const std::pair<int, juce::Colour> modes[] {
        { compressButton, compressGreen }, { expandButton, expandTeal }, { upButton, upOrange }, { downButton, downBrown }
    };

    for (const auto& [index, colour] : modes)
    {
        auto& button = modeButtons[(size_t) index];
        button.setColour (juce::TextButton::buttonColourId, colour);
        button.getProperties().set ("square", true);
        addAndMakeVisible (button);
    }

    // Each click decides one half of the mode and takes the other half from the opposite pair's
    // lit button. With Expand and Down lit, a click on Up finds compress() false and sets
    // upwardExpansion.
    const auto down = [this] { return modeButtons[downButton].getToggleState(); };
    const auto compress = [this] { return modeButtons[compressButton].getToggleState(); };

    // The helpers are captured by value because they are locals of this method. These four buttons
    // do not toggle by themselves; their lights change only through updateControls(), so clicking
    // a lit one just sets the same mode again.
    modeButtons[compressButton].onClick = [this, down]   { setMode (down() ? CompressorProcessor::downwardCompression : CompressorProcessor::upwardCompression); };
    modeButtons[expandButton].onClick = [this, down]     { setMode (down() ? CompressorProcessor::downwardExpansion : CompressorProcessor::upwardExpansion); };
    modeButtons[upButton].onClick = [this, compress]     { setMode (compress() ? CompressorProcessor::upwardCompression : CompressorProcessor::upwardExpansion); };
    modeButtons[downButton].onClick = [this, compress]   { setMode (compress() ? CompressorProcessor::downwardCompression : CompressorProcessor::downwardExpansion); };
}

void CompressorUI::setMode (int mode)
{
    processor.setCompressorMode (mode);
    // Refreshing here lights the right pair at once, without depending on a change message.
    updateControls();
}

void CompressorUI::setUpRoutingButtons()
{
    // The first two buttons share the mid routing word and the last two the side routing word, so
    // each row offers two routes or none.
    const struct { int index; int edges; const char* tooltip; std::atomic<int>* routing; int routeWhenOn; } rows[] {
        { midByMidButton,   juce::Button::ConnectedOnBottom, "Use Mid to compress Mid",   &processor.midRouting,  CompressorProcessor::byMidDetector },
        { midBySideButton,  juce::Button::ConnectedOnBottom, "Use Mid to compress Side",  &processor.midRouting,  CompressorProcessor::bySideDetector },
        { sideByMidButton,  juce::Button::ConnectedOnTop,    "Use Side to compress Mid",  &processor.sideRouting, CompressorProcessor::byMidDetector },
        { sideBySideButton, juce::Button::ConnectedOnTop,    "Use Side to compress Side", &processor.sideRouting, CompressorProcessor::bySideDetector },
    };

    for (const auto& row : rows)
    {
        auto& button = modeButtons[(size_t) row.index];
        button.setClickingTogglesState (true);
        button.setConnectedEdges (row.edges);
        button.setTooltip (row.tooltip);
        // The row is copied into the handler because the table dies with this method; the pointer
        // inside it leads to the processor's word, which stays valid.
        button.onClick = [this, row] { setRouting (*row.routing, row.index, row.routeWhenOn); };
        // Added hidden, since these buttons belong to mid/side mode only; updateControls() decides
        // when they show.
        addChildComponent (button);
    }
}

/** A routing button sets its row's word to its route while on, to "none" once off. */
void CompressorUI::setRouting (std::atomic<int>& routing, int button, int routeWhenOn)
{
    // One word holds one route, so the buttons of a row exclude each other. With "by mid" stored,
    // turning on the other button stores "by side", and updateControls() then puts the first one
    // out. Turning off the lit button stores notCompressed and leaves both dark.
    routing = modeButtons[(size_t) button].getToggleState() ? routeWhenOn : (int) CompressorProcessor::notCompressed;
    updateControls();
}

void CompressorUI::setUpStereoControls()
{
    auto& stereo = modeButtons[stereoModeButton];
    stereo.setClickingTogglesState (true);
    stereo.getProperties().set ("square", true);
    stereo.getProperties().set ("alwaysOn", true);
    // Capturing the button by reference is sound because it lives in the panel's fixed array and
    // goes together with its handler.
    stereo.onClick = [this, &stereo]
    {
        processor.midSideMode = stereo.getToggleState();
        // Switches the caption, the routing buttons and the stereo link slider over to the new
        // mode.
        updateControls();
    };
    addAndMakeVisible (stereo);

    inputMeter.attachSlider (&parameter (P::preGainIndex), false);
    addAndMakeVisible (inputMeter);

    sidechainSelector.addItem ("Main (1 & 2)", mainInputId);
    sidechainSelector.addItem ("Sidechain (3 & 4)", sidechainInputId);
    // The parameter picks the entry silently; a notification would run the selector's change
    // handler and report a value to the host merely because the panel opened.
    sidechainSelector.setSelectedId (parameter (P::sidechainIndex).getValue() != 0.0f ? sidechainInputId : mainInputId, juce::dontSendNotification);
    sidechainSelector.onChange = [this]
    {
        // This is the zero-based position and not the item id: "Main" is 0 and "Sidechain" is 1,
        // which match the parameter's two values.
        parameter (P::sidechainIndex).setValueNotifyingHost (sidechainSelector.getSelectedItemIndex() != 0 ? 1.0f : 0.0f);
    };
    addAndMakeVisible (sidechainSelector);

    outputMeter.attachSlider (&parameter (P::postGainIndex), false);
    addAndMakeVisible (outputMeter);
}

void CompressorUI::setUpOptionButtons()
{
    detectorFilterButton.setTooltip ("Enable EQ in the detector");
    setButtonColours (detectorFilterButton, juce::Colours::transparentBlack, filterYellowGreen);
    addAndMakeVisible (detectorFilterButton);

    // These buttons were built with their parameters, so they need no click handler here, only
    // looks and a tooltip.
    const struct { VL_Button* button; const char* tooltip; juce::Colour colour; } options[] {
        { &autoReleaseButton, "Auto Release Mode\nAutomatically scale release time (avoids pumping)", autoReleaseBlue },
        { &autoMakeupButton,  "Auto Makeup \nAutomatically adjust output gain", autoMakeupPurple },
        { &feedbackButton,    "Enable Feedback Mode\nUse detection feedback", feedbackGreen },
    };

    for (const auto& option : options)
    {
        option.button->setConnectedEdges (sideEdges);
        option.button->setTooltip (option.tooltip);
        setButtonColours (*option.button, option.colour, option.colour);
        addAndMakeVisible (*option.button);
    }

    peakButton.setConnectedEdges (sideEdges);
    peakButton.setTooltip ("Peak Mode\nChoose to use Peak or RMS as the trigger");
    // Unlike the options above, this button has different off and raised colours. The washed red
    // keeps its red at 139 while green and blue rise from 0 to about 125.
    setButtonColours (peakButton, peakDarkRed.withSaturation (peakSaturation), peakGrey);
    addAndMakeVisible (peakButton);
}

void CompressorUI::setUpShaperButtons()
{
    const struct { int index; P shaper; const char* tooltip; } shapers[] {
        { softButton, P::softClipIndex,       "Soft Clip\nClip the output to avoid distortion" },
        { tradButton, P::saturationIndex,     "Saturate\nEnable Traditional saturation" },
        { tapeButton, P::tanhSaturationIndex, "Saturate\nEnable tape saturation" },
    };

    for (const auto& shaper : shapers)
    {
        auto& button = modeButtons[(size_t) shaper.index];
        auto& p = parameter (shaper.shaper);
        button.setConnectedEdges (sideEdges);
        button.setTooltip (shaper.tooltip);
        setButtonColours (button, shaperGold, shaperGold);
        button.setClickingTogglesState (true);
        // A shaper's state is the switch on its value object, not the parameter's value; without a
        // value object the button starts off.
        button.setToggleState (p.getValueObject() != nullptr && p.getValueObject()->isSwitchedOn(), juce::dontSendNotification);
        button.onClick = [&button, &p]
        {
            // The switch is set before the value, so whatever reacts to the value below already
            // finds the new state.
            if (auto* values = p.getValueObject())
                values->setSwitch (button.getToggleState());

            // The value becomes 1 whether the button went on or off; only the switch tells the two
            // apart.
            p.setNormalisedValue (1.0f, true, 0.0);
        };
        addAndMakeVisible (button);
    }
}

//==============================================================================
void CompressorUI::updateControls()
{
    // The release control is greyed out while auto release is on. It stays usable when auto
    // release has no value object, whatever that parameter's value is.
    const auto* autoRelease = parameter (P::autoReleaseIndex).getValueObject();
    parameter (P::releaseIndex).setControlsEnabled (autoRelease == nullptr || parameter (P::autoReleaseIndex).getUnitValue() == 0.0f);

    // The detector filter's frequency and resonance can be edited only while the filter is
    // enabled.
    const auto filterOn = parameter (P::filterEnabledIndex).getUnitValue() != 0.0f;
    parameter (P::filterFreqIndex).setControlsEnabled (filterOn);
    parameter (P::filterResIndex).setControlsEnabled (filterOn);

    // Read once, so that both button pairs show the same mode even if it changes meanwhile.
    // Exactly one button of each pair ends up lit.
    const auto mode = processor.compressorMode.load();
    // All toggles here are set without notification: a notification would run the button's
    // onClick, which writes to the processor and calls this method again.
    modeButtons[compressButton].setToggleState (isCompression (mode), juce::dontSendNotification);
    modeButtons[expandButton].setToggleState (! isCompression (mode), juce::dontSendNotification);
    modeButtons[upButton].setToggleState (! isDownward (mode), juce::dontSendNotification);
    modeButtons[downButton].setToggleState (isDownward (mode), juce::dontSendNotification);

    const auto midSide = processor.midSideMode.load();
    modeButtons[stereoModeButton].setToggleState (midSide, juce::dontSendNotification);

    const std::pair<int, bool> routes[] {
        { midByMidButton,   processor.midRouting.load() == CompressorProcessor::byMidDetector },
        { midBySideButton,  processor.midRouting.load() == CompressorProcessor::bySideDetector },
        { sideByMidButton,  processor.sideRouting.load() == CompressorProcessor::byMidDetector },
        { sideBySideButton, processor.sideRouting.load() == CompressorProcessor::bySideDetector },
    };

    for (const auto& [index, on] : routes)
    {
        // The toggles are set even while hidden, so the stored routes show correctly as soon as
        // mid/side is switched on.
        modeButtons[(size_t) index].setVisible (midSide);
        modeButtons[(size_t) index].setToggleState (on, juce::dontSendNotification);
    }

    // Stereo linking is offered for left/right operation only, so its slider gives way in mid/side
    // mode.
    getSlider (P::stereoLinkIndex).setVisible (! midSide);
    // The three escaped bytes are a bullet in UTF-8, and the explicit pointer type is needed
    // because a plain char string is taken as ASCII. The space after the last escape also ends it,
    // as a hex digit there would be read as part of the number.
    modeButtons[stereoModeButton].setButtonText (juce::String (juce::CharPointer_UTF8 (midSide ? "Mid \xe2\x80\xa2 Side" : "Left \xe2\x80\xa2 Right")));
    repaint();
}
