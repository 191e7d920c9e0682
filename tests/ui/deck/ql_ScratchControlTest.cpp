/*
 * Checks the scratch panel of a deck: its fixed layout and names, the touch parameter it writes
 * while the scratch slider is held, and its creation by the deck's host. Mouse events are built by
 * hand and passed straight to the panel, so neither a window nor a message loop is needed. The
 * panel tells the slider from its other children by the component named in the event.
 */
#include "deck/TurntableManager.h"
#include "ui/deck/ql_ScratchControl.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    /** A set of decks that does not know the deck asking. */
    struct StrangerOwner  : public TurntableOwner
    {
        // -1 means an unknown deck, and it shows up unchanged in the panel's ID as Scratch-1.
        int indexOfDeck (const Turntable&) const override   { return -1; }
        int getNumDecks() const override                    { return 0; }
        void setFocus (Turntable&) override {}
    };

    // The target is the component the event is reported for, the originator the one where it
    // began. Position, tilt and modifiers stay at zero, so code that reads them learns nothing
    // here.
    juce::MouseEvent mouseEvent (juce::Component& target, juce::Component& originator)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, juce::MouseInputSource::defaultPressure,
                 0.0f, 0.0f, 0.0f, 0.0f, &target, &originator, now, {}, now, 1, false };
    }

    class ScratchPanel  : public ::testing::Test
    {
    protected:
        // The decks do not exist before this call, and the tests take theirs from the manager by
        // index.
        void SetUp() override   { manager.makeDecks(); }

        float touch (Turntable& deck)   { return deck.param (Turntable::touchIndex)->getUnitValue(); }

        // Declared before the manager, so it is constructed first and destroyed last.
        TemporaryAppData appData;
        TurntableManager manager;
    };
}

TEST_F (ScratchPanel, LaysOutItsControlsAndNamesItselfAfterItsDeck)
{
    ql_ScratchControl panel (manager.getDeck (0));
    // The panel sets this size itself; the control bounds below are fixed numbers that rely on it.
    EXPECT_EQ (panel.getLocalBounds(), juce::Rectangle<int> (0, 0, 150, 200));
    EXPECT_EQ (panel.getScratchSlider().getBounds(), juce::Rectangle<int> (0, 0, 20, 200));
    EXPECT_EQ (panel.getTouchButton().getBounds(), juce::Rectangle<int> (40, 155, 75, 40));
    EXPECT_EQ (panel.getFrictionSlider().getBounds(), juce::Rectangle<int> (51, 0, 52, 70));
    EXPECT_EQ (panel.getComponentID(), "Scratch0");
    EXPECT_EQ (panel.getName(), "Scratching");
    EXPECT_EQ (panel.getTooltip(), "Scratching \nScratching controls - for midi mapping");
    EXPECT_EQ (panel.getScratchSlider().getMidiParam(), manager.getDeck (0)->param (Turntable::scratchIndex));

    EXPECT_EQ (ql_ScratchControl (manager.getDeck (1)).getComponentID(), "Scratch1");

    StrangerOwner stranger;
    Turntable outsider (&stranger);
    EXPECT_EQ (ql_ScratchControl (&outsider).getComponentID(), "Scratch-1");
}

TEST_F (ScratchPanel, HoldingTheScratchSliderTouchesTheDeck)
{
    auto& deck = *manager.getDeck (0);
    ql_ScratchControl panel (&deck);

    // Sent to the panel and not to the slider, as if the panel had heard it as a mouse listener of
    // its child.
    panel.mouseDown (mouseEvent (panel.getScratchSlider(), panel.getScratchSlider()));
    EXPECT_EQ (touch (deck), 1.0f);
    // The release names the panel as its originator, yet the touch still ends: the event's own
    // component decides.
    panel.mouseUp (mouseEvent (panel.getScratchSlider(), panel));
    EXPECT_EQ (touch (deck), 0.0f);

    // Elsewhere the touch is left to the button's own binding.
    deck.param (Turntable::touchIndex)->setUnitValue (1.0f);
    // The parameter starts at 1 here, so a release that wrongly wrote 0 would show.
    panel.mouseDown (mouseEvent (panel.getFrictionSlider(), panel.getFrictionSlider()));
    panel.mouseUp (mouseEvent (panel.getFrictionSlider(), panel.getFrictionSlider()));
    EXPECT_EQ (touch (deck), 1.0f);
}

TEST_F (ScratchPanel, TheDecksHostOffersItAsItsScratchingPanel)
{
    std::unique_ptr<juce::Component> panel (manager.getDeck (1)->getEffectsHost().createExtraPanel (4));
    auto* scratch = dynamic_cast<ql_ScratchControl*> (panel.get());
    ASSERT_NE (scratch, nullptr);
    EXPECT_EQ (scratch->getComponentID(), "Scratch1");

    // With no deck, a press on the scratch slider must do nothing rather than reach for a
    // parameter, and the ID falls back to -1.
    ql_ScratchControl deckless (nullptr);
    deckless.mouseDown (mouseEvent (deckless.getScratchSlider(), deckless.getScratchSlider()));
    EXPECT_EQ (deckless.getComponentID(), "Scratch-1");
}
