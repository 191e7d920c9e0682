/*
 * Lays out a row of slice buttons, a waveform band below it and two square sliders at the bottom.
 * The constructor binds the buttons and sliders to the deck's parameters and hands the deck to the
 * waveform, so no click or value is handled here.
 */
#include "ui/deck/ql_Slicer.h"

#include "ui/deck/DeckParameter.h"

namespace
{
    // The buttons' row and the overview's band below it.
    constexpr int buttonHeight = 22, overviewHeight = 55;

    // Square edges on both sides, so the row reads as one strip.
    constexpr int buttonEdges = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
}

ql_Slicer::ql_Slicer (Turntable* slicedDeck)
    : deck (slicedDeck),
      stutterSlider (std::make_unique<VL_Slider> (deckParameter (deck, Turntable::sliceLengthIndex))),
      pitchSlider (std::make_unique<VL_Slider> (deckParameter (deck, Turntable::playSpeedIndex))),
      overview (std::make_unique<LoopWaveform> (deck))
{
    // The loop below adds the button's index to firstSliceIndex, so a differing count would leave
    // slices without a button or bind buttons to parameters beyond them.
    static_assert (std::tuple_size<decltype (sliceButtons)>::value == Turntable::numSlices);

    // The panel is named as the deck's panel list names it, so that a copy finds it again.
    setName ("Slicer");
    setComponentID ("Slicer" + juce::String (deck != nullptr ? deck->indexInManager() : -1));

    setFocusContainerType (FocusContainerType::focusContainer);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addMouseListener (this, true);

    stutterSlider->setName ("Stutter");
    stutterSlider->updateNameLabel();
    pitchSlider->setName ("Pitch");
    pitchSlider->updateNameLabel();

    addAndMakeVisible (*stutterSlider);
    addAndMakeVisible (*pitchSlider);
    addAndMakeVisible (*overview);

    for (size_t i = 0; i < sliceButtons.size(); ++i)
    {
        auto& button = sliceButtons[i];
        button = std::make_unique<VL_Button> (deckParameter (deck, Turntable::firstSliceIndex + (int) i));
        button->setConnectedEdges (buttonEdges);
        addAndMakeVisible (*button);
    }

    // Runs resized(), which dereferences the sliders, the overview and the buttons, so it has to
    // follow the loop.
    setSize (panelWidth, panelHeight);
}

ql_Slicer::~ql_Slicer()
{
    removeMouseListener (this);

    for (auto& button : sliceButtons)
        button.reset();

    overview.reset();
    pitchSlider.reset();
    stutterSlider.reset();
}

juce::String ql_Slicer::getTooltip()
{
    return "Slicer \nJump between points in the last measure";
}

void ql_Slicer::resized()
{
    // Whole pixels: at a width of 350 a button gets 350 / 8 = 43, and the last 6 pixels of the row
    // stay empty.
    const auto w = getWidth() / (int) sliceButtons.size();

    for (size_t i = 0; i < sliceButtons.size(); ++i)
        sliceButtons[i]->setBounds ((int) i * w, 0, w, buttonHeight);

    overview->setBounds (0, buttonHeight, getWidth(), overviewHeight);

    const auto y = overview->getBottom();
    // The height left under the band is the side of both squares: 200 - 22 - 55 = 123 on the
    // default panel, so the pitch slider starts at x 123.
    const auto s = getHeight() - y;
    stutterSlider->setBounds (0, y, s, s);
    pitchSlider->setBounds (s, y, s, s);
}
