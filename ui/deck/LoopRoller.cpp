#include "ui/deck/LoopRoller.h"

#include "ui/deck/DeckParameter.h"

namespace
{
    // The phase strip across the top, and the gap below it.
    constexpr int phaseHeight = 14, phaseGap = 2;

    // The speed control's column at the right; the grid and strip keep clear of it.
    constexpr int speedWidth = 40, rightMargin = 45;

    // The grid leaves room below for the length slider and trigger button.
    constexpr int bottomMargin = 45;
    constexpr int controlRowOffset = 27, controlHeight = 25, controlGap = 2;

    // The friction slider sits at the bottom left of the speed column.
    constexpr int frictionOffset = 65, frictionWidth = 60, frictionHeight = 20, frictionRowOffset = 25;
}

LoopRoller::LoopRoller (Turntable* rolledDeck)
    : deck (rolledDeck),
      phaseMonitor (deck != nullptr ? std::make_unique<PhaseMonitor> (*deck) : nullptr),
      loopGrid (std::make_unique<TrackLoopControl> (deckParameter (deck, Turntable::sliceLengthIndex),
                                                    deckParameter (deck, Turntable::sliceTriggerIndex))),
      speedControl (std::make_unique<PlaySpeedControl> (deck)),
      frictionSlider (std::make_unique<VL_Slider> (deckParameter (deck, Turntable::frictionIndex))),
      lengthSlider (std::make_unique<VL_Slider> (deckParameter (deck, Turntable::sliceLengthIndex))),
      triggerButton (std::make_unique<VL_Button> (deckParameter (deck, Turntable::sliceTriggerIndex)))
{
    // The panel is named as the deck's panel list names it, so that a copy finds it again.
    setName ("Loop Roll");
    setComponentID ("LoopRoller");

    setRepaintsOnMouseActivity (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setWantsKeyboardFocus (false);
    setFocusContainerType (FocusContainerType::none);
    setInterceptsMouseClicks (false, true);

    if (phaseMonitor != nullptr)
        addAndMakeVisible (*phaseMonitor);

    speedControl->sliderStyle = juce::Slider::LinearVertical;
    speedControl->setName ("Speed");
    speedControl->updateNameLabel();
    lengthSlider->setName ("length");
    lengthSlider->updateNameLabel();

    for (auto* c : std::initializer_list<juce::Component*> { speedControl.get(), frictionSlider.get(), loopGrid.get(),
                                                              lengthSlider.get(), triggerButton.get() })
        addAndMakeVisible (c);

    setSize (panelWidth, panelHeight);
}

LoopRoller::~LoopRoller()
{
    triggerButton.reset();
    lengthSlider.reset();
    loopGrid.reset();
    frictionSlider.reset();
    speedControl.reset();
    phaseMonitor.reset();
}

juce::String LoopRoller::getTooltip()
{
    return "Loop Controls \nControl loops rolls, and play speed";
}

void LoopRoller::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto stripWidth = w - rightMargin;

    auto top = 0;

    if (phaseMonitor != nullptr)
    {
        phaseMonitor->setBounds (0, 0, stripWidth, phaseHeight);
        top = phaseMonitor->getHeight() + phaseGap;
    }

    loopGrid->setBounds (0, top, stripWidth, h - bottomMargin);
    lengthSlider->setBounds (0, h - controlRowOffset, w / 4, controlHeight);
    triggerButton->setBounds (lengthSlider->getRight() + controlGap, h - controlRowOffset, controlHeight, controlHeight);

    speedControl->setBounds (w - speedWidth, 0, speedWidth, h);
    speedControl->updateNameLabel();

    frictionSlider->setBounds (speedControl->getX() - frictionOffset, h - frictionRowOffset, frictionWidth, frictionHeight);
    frictionSlider->updateNameLabel();
    frictionSlider->toFront (false);
}
