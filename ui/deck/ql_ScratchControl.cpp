/*
 * Ties three sliders and a button to four of the deck's parameters, so that moving a control needs
 * no code here. The one behaviour added is touch: the panel hears its children's mouse events, and
 * a press on the scratch slider sets the touch parameter to 1 until the release sets it back to 0.
 */
#include "ui/deck/ql_ScratchControl.h"

#include "ui/deck/DeckParameter.h"

namespace
{
    constexpr int scratchSliderWidth = 20;
    const juce::Colour touchTextOnColour { 0xff0000ff };
}

ql_ScratchControl::ql_ScratchControl (Turntable* scratchedDeck)
    : deck (scratchedDeck),
      scratchSlider (std::make_unique<VL_Slider> (deckParameter (deck, Turntable::scratchIndex))),
      touchButton (std::make_unique<VL_Button> (deckParameter (deck, Turntable::touchIndex))),
      frictionSlider (std::make_unique<VL_Slider> (deckParameter (deck, Turntable::frictionIndex))),
      sensitivitySlider (std::make_unique<VL_Slider> (deckParameter (deck, Turntable::sensitivityIndex)))
{
    // The panel is named as the deck's panel list names it, so that a copy finds it again.
    setName ("Scratching");
    setComponentID ("Scratch" + juce::String (deck != nullptr ? deck->indexInManager() : -1));

    // The second argument brings in the events of nested children; without it a press on the
    // slider would not reach mouseDown() here. The press is told apart by e.eventComponent.
    addMouseListener (this, true);
    setRepaintsOnMouseActivity (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setWantsKeyboardFocus (false);
    setFocusContainerType (FocusContainerType::none);
    setInterceptsMouseClicks (false, true);

    scratchSlider->setName ("Scratch");
    scratchSlider->updateNameLabel();
    touchButton->setColour (juce::TextButton::textColourOnId, touchTextOnColour);

    for (auto* c : std::initializer_list<juce::Component*> { scratchSlider.get(), touchButton.get(),
                                                              frictionSlider.get(), sensitivitySlider.get() })
        addAndMakeVisible (c);

    // Runs resized(), which dereferences the four controls, so it comes after they are made and
    // added.
    setSize (panelWidth, panelHeight);
}

ql_ScratchControl::~ql_ScratchControl()
{
    removeMouseListener (this);
    sensitivitySlider.reset();
    frictionSlider.reset();
    touchButton.reset();
    scratchSlider.reset();
}

juce::String ql_ScratchControl::getTooltip()
{
    return "Scratching \nScratching controls - for midi mapping";
}

void ql_ScratchControl::setTouch (float value)
{
    // A deck without this parameter, or no deck, makes the touch do nothing.
    if (auto* touch = deckParameter (deck, Turntable::touchIndex))
        touch->setUnitValue (value);
}

void ql_ScratchControl::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == scratchSlider.get())
        setTouch (1.0f);
}

void ql_ScratchControl::mouseUp (const juce::MouseEvent& e)
{
    // The release reaches the slider the press started on, wherever the pointer is now.
    if (e.eventComponent == scratchSlider.get())
        setTouch (0.0f);
}

void ql_ScratchControl::resized()
{
    // The scratch slider keeps a fixed width at full height, while the others scale with the
    // panel: at 150 by 200 the touch button lands near x 40, y 155, about 75 wide and 40 high.
    scratchSlider->setBounds (0, 0, scratchSliderWidth, getHeight());
    frictionSlider->setBoundsRelative (0.3375f, 0.001f, 0.35f, 0.35f);
    sensitivitySlider->setBoundsRelative (0.3375f, 0.4f, 0.35f, 0.35f);
    touchButton->setBoundsRelative (0.2675f, 0.775f, 0.5f, 0.2f);
}
