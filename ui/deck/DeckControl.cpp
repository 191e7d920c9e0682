/*
 * Assembles the panel from its child components, each built on the same deck pointer or on one of
 * its parameters. The constructor wires and styles them, then sets the size, which triggers the
 * layout in resized(). Presses on the children also reach mouseDown(), so using a control focuses
 * the deck too.
 */
#include "ui/deck/DeckControl.h"

#include "ui/deck/DeckParameter.h"

namespace
{
    // The colour the deck gives "syncTrigger".
    const juce::Colour syncTextOnColour { 0xffdaa520 };

    constexpr int squareStyle = 2, slipStyle = 1;

    constexpr int playSize = 30;
    constexpr int syncGap = 10, buttonDrop = 5;
    constexpr int syncWidth = 40, slipWidth = 20, smallButtonHeight = 20;
    constexpr int graphHeight = 27;
}

DeckControl::DeckControl (Turntable* controlledDeck)
    : deck (controlledDeck),
      playButton (std::make_unique<QL_PlayPauseButton> (deckParameter (deck, Turntable::playIndex))),
      syncButton (std::make_unique<VL_Button> (deckParameter (deck, Turntable::syncIndex))),
      slipButton (std::make_unique<VL_Button> (deckParameter (deck, Turntable::syncLockIndex))),
      platter (std::make_unique<QL_DiscUI> (deck)),
      info (std::make_unique<QL_Info> (this)),
      freqGraph (std::make_unique<QL_FreqGraph> (deck))
{
    // The panel is named as the deck's panel list names it, so that a copy finds it again.
    setName ("Deck Control");
    // The deck's index makes the id distinct for each deck; without a deck it ends in -1.
    setComponentID ("DeckControl" + juce::String (deck != nullptr ? deck->indexInManager() : -1));

    setFocusContainerType (FocusContainerType::focusContainer);
    // The second argument includes nested children, whose clicks would otherwise not arrive here.
    addMouseListener (this, true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);

    for (auto* c : std::initializer_list<juce::Component*> { info.get(), platter.get(), freqGraph.get(),
                                                              playButton.get(), syncButton.get(), slipButton.get() })
        addAndMakeVisible (c);

    syncButton->setName ("sync");
    syncButton->setTooltip ("Sync\nResync this turntables pitch, tempo and position");
    syncButton->setColour (juce::TextButton::textColourOnId, syncTextOnColour);
    syncButton->setConnectedEdges (squareStyle);

    slipButton->setTooltip ("Slip Mode\nAutomatically resync this turntable whenever not scratching or looping");
    slipButton->setConnectedEdges (slipStyle);

    // Kept last because it calls resized(), which uses all the children.
    setSize (panelWidth, panelHeight);
}

DeckControl::~DeckControl()
{
    // The children go while the panel's own members still exist, which matters for the info strip
    // since it was given a pointer to this panel.
    removeMouseListener (this);
    freqGraph.reset();
    info.reset();
    platter.reset();
    slipButton.reset();
    syncButton.reset();
    playButton.reset();
}

juce::String DeckControl::getTooltip()
{
    return "Deck Control \nControl some aspects of turntable play";
}

void DeckControl::mouseDown (const juce::MouseEvent&)
{
    if (deck != nullptr)
        deck->focus();
}

void DeckControl::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // At 250 by 200 the info strip is 150 high, and the platter is a 125-pixel square at the top
    // right. The buttons start at y = 150: play at x = 0, sync at 40 and slip at 80, directly
    // against sync.
    info->setBounds (0, 0, w, (3 * h) / 4);
    freqGraph->setBounds (0, 0, w, graphHeight);
    platter->setBounds (w / 2, 0, w / 2, w / 2);
    // The platter overlaps the info strip and the graph, so it is raised above them; false leaves
    // the keyboard focus where it is.
    platter->toFront (false);

    const auto b = info->getBottom();
    playButton->setBounds (0, b, playSize, playSize);
    syncButton->setBounds (playButton->getRight() + syncGap, b + buttonDrop, syncWidth, smallButtonHeight);
    slipButton->setBounds (syncButton->getRight(), b + buttonDrop, slipWidth, smallButtonHeight);
}
