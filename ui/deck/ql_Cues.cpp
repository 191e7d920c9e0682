/*
 * Builds a panel with a waveform above pairs of cue and clear buttons, each bound to a parameter
 * of one deck. Whenever the deck reports a change, its focused sample player is passed on to the
 * waveform. A press anywhere in the panel focuses the deck. The panel also works without a deck:
 * it then listens to nothing and its ID ends in -1.
 */
#include "ui/deck/ql_Cues.h"

#include "ui/deck/DeckParameter.h"

namespace
{
    // Buttons are at most this large, and take at most two thirds of the panel's height.
    constexpr int largestButton = 20;

    // The single row needs the sixteen buttons' width and this much more.
    constexpr int wideLayoutSlack = 28;

    // Square edges left and right, so each cue button meets its clear button.
    constexpr int cueButtonEdges = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
}

ql_Cues::ql_Cues (Turntable* cuedDeck)
    : deck (cuedDeck),
      waveform (std::make_unique<CueWaveform> (deck))
{
    // One index runs through both button arrays and the deck's two parameter blocks, so the counts
    // have to agree.
    static_assert (std::tuple_size<decltype (cueButtons)>::value == Turntable::numCues);

    // The panel is named as the deck's panel list names it, so that a copy finds it again.
    setName ("Cues");
    setComponentID ("Cues" + juce::String (deck != nullptr ? deck->indexInManager() : -1));

    setFocusContainerType (FocusContainerType::focusContainer);
    // Listening to the nested children as well lets a press on a button or the waveform reach
    // mouseDown() and focus the deck.
    addMouseListener (this, true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);

    addAndMakeVisible (*waveform);

    for (size_t k = 0; k < cueButtons.size(); ++k)
    {
        cueButtons[k] = std::make_unique<CueButton> (deckParameter (deck, Turntable::firstCueIndex + (int) k));
        addAndMakeVisible (*cueButtons[k]);
        clearButtons[k] = std::make_unique<CueButton> (deckParameter (deck, Turntable::firstClearCueIndex + (int) k));
        addAndMakeVisible (*clearButtons[k]);
    }

    if (deck != nullptr)
        deck->addChangeListener (this);

    // Comes last because it calls resized() at once, which dereferences the waveform and all the
    // buttons.
    setSize (panelWidth, panelHeight);
}

ql_Cues::~ql_Cues()
{
    removeMouseListener (this);

    for (auto* buttons : { &cueButtons, &clearButtons })
        for (auto& button : *buttons)
            button.reset();

    // The change callback uses the waveform, so the deck has to let go of this listener before the
    // waveform is destroyed.
    if (deck != nullptr)
        deck->removeChangeListener (this);

    waveform.reset();
}

juce::String ql_Cues::getTooltip()
{
    return "Cues \nHot cues for the current sample or track";
}

void ql_Cues::mouseDown (const juce::MouseEvent&)
{
    if (deck != nullptr)
        deck->focus();
}

void ql_Cues::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (deck != nullptr)
        waveform->setSamplePlayer (deck->getFocusedSamplePlayer());
}

void ql_Cues::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto n = (int) cueButtons.size();

    const auto d = juce::jmin ((2 * h) / 3, largestButton);
    const auto b = juce::jmin (w / n, largestButton);

    waveform->setBounds (0, 0, w, h - 2 * d);

    // With 8 cues and 20 pixel buttons the single row needs more than 348 pixels. At a width of
    // 400 the step is 50: the second cue button spans 50 to 70 and its clear button 70 to 90.
    if (w > 2 * n * b + wideLayoutSlack)
    {
        const auto s = w / n;

        for (int k = 0; k < n; ++k)
        {
            auto& cue = *cueButtons[(size_t) k];
            cue.setBounds (k * s, h - d, b, d);
            clearButtons[(size_t) k]->setBounds (cue.getRight(), h - d, b, d);
        }
    }
    else
    {
        // Spreads the columns so that the last one ends at the right edge. For 8 cues and 20 pixel
        // buttons in 300 pixels the step is 140 / 7 + 20 = 40, and the last column runs from 280
        // to 300.
        const auto u = (float) (w - n * b) / (float) (n - 1) + (float) b;

        for (int k = 0; k < n; ++k)
        {
            const auto x = (int) ((float) k * u);
            cueButtons[(size_t) k]->setBounds (x, h - 2 * d, b, d);
            clearButtons[(size_t) k]->setBounds (x, h - d, b, d);
        }
    }

    for (size_t k = 0; k < cueButtons.size(); ++k)
    {
        cueButtons[k]->setConnectedEdges (cueButtonEdges);
        clearButtons[k]->getProperties().set ("square", true);
    }
}
