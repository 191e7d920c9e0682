/*
 * Checks the deck panel and its platter by calling their mouse handlers with made-up events, then
 * reading the deck's parameters, the manager's focus and rendered pixels. The panel tests cover
 * layout, parameter binding, focus and creation through the deck's host. The platter tests follow
 * a press, drag and release into the deck's touch and scratch values, and find the needle by its
 * colour. A last test puts the panel beside other deck widgets and writes a picture of them.
 */
#include "ui/widgets/ControlsContainer.h"
#include "deck/QL_Varazoviva_AP.h"
#include "ui/deck/DeckControl.h"
#include "ui/deck/PlaySpeedControl.h"
#include "ui/deck/RangeSelector.h"

#include "DeckUiTestSupport.h"

namespace
{
    // Builds a left-button event as the target would receive it. The originator is the component
    // where the press began, so passing a different one imitates a press that started elsewhere.
    // The event counts as a drag exactly when position and down differ.
    juce::MouseEvent eventFrom (juce::Component& target, juce::Component& originator,
                                juce::Point<float> position = {}, juce::Point<float> down = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &originator,
                 now, down, now, 1, position != down };
    }
}

using DeckControlPanel = DeckUiFixture;

TEST_F (DeckControlPanel, LaysOutNamesAndTitlesItsControls)
{
    DeckControl panel (deck);

    // The platter covers the right half of the info strip and the graph its top 27 rows, so these
    // bounds overlap on purpose; the button row starts at y = 150, just below the info strip.
    const std::pair<juce::Component*, juce::Rectangle<int>> layout[]
    {
        { &panel.getInfo(),       { 0, 0, 250, 150 } },
        { &panel.getFreqGraph(),  { 0, 0, 250, 27 } },
        { &panel.getPlatter(),    { 125, 0, 125, 125 } },
        { &panel.getPlayButton(), { 0, 150, 30, 30 } },
        { &panel.getSyncButton(), { 40, 155, 40, 20 } },
        { &panel.getSlipButton(), { 80, 155, 20, 20 } },
    };

    for (const auto& [child, bounds] : layout)
        EXPECT_EQ (child->getBounds(), bounds) << child->getName();

    EXPECT_EQ (panel.getName(), "Deck Control");
    EXPECT_EQ (panel.getComponentID(), "DeckControl0");
    EXPECT_EQ (DeckControl (manager.getDeck (1)).getComponentID(), "DeckControl1");
    // Declared before the outsider, which holds a pointer to it, so that it is destroyed after it.
    // Its indexOfDeck() answers -1, and that number ends up in the component ID.
    StrangerOwner stranger;
    Turntable outsider (&stranger);
    EXPECT_EQ (DeckControl (&outsider).getComponentID(), "DeckControl-1");

    EXPECT_EQ (panel.getTooltip(), "Deck Control \nControl some aspects of turntable play");
    EXPECT_EQ (panel.getSyncButton().getTooltip(), "Sync\nResync this turntables pitch, tempo and position");
    EXPECT_EQ (panel.getSlipButton().getTooltip(),
               "Slip Mode\nAutomatically resync this turntable whenever not scratching or looping");
    EXPECT_EQ (panel.getSyncButton().getName(), "sync");
    EXPECT_EQ (panel.getSyncButton().findColour (juce::TextButton::textColourOnId), juce::Colour (0xffdaa520));
    EXPECT_TRUE ((bool) panel.getSyncButton().getProperties()["square"]);

    EXPECT_EQ (panel.getPlayButton().getMidiParam(), deck->param (Turntable::playIndex));
    EXPECT_EQ (panel.getSyncButton().getMidiParam(), deck->param (Turntable::syncIndex));
    EXPECT_EQ (panel.getSlipButton().getMidiParam(), deck->param (Turntable::syncLockIndex));
}

TEST_F (DeckControlPanel, AClickAnywhereFocusesItsDeckAndSyncResetsThePlaySpeed)
{
    auto& second = *manager.getDeck (1);
    DeckControl panel (&second);
    auto* host = &second.getEffectsHost();
    // Focus has to start on another deck, or the equality after the click would prove nothing.
    ASSERT_NE (manager.focusedTurntable->getHost(), host);

    // The event goes to the panel with the info strip as its origin, as when a click on a child is
    // passed up to its parent.
    panel.mouseDown (eventFrom (panel, panel.getInfo()));
    EXPECT_EQ (manager.focusedTurntable->getHost(), host);
    EXPECT_EQ (manager.focusedItem->getHost(), host);

    // A value other than 0, so that the reset by the sync button can be seen.
    second.setValueOf (Turntable::playSpeedIndex, 3.0f);
    auto& sync = panel.getSyncButton();
    sync.mouseDown (eventFrom (sync, sync, { 5, 5 }, { 5, 5 }));
    sync.mouseUp (eventFrom (sync, sync, { 5, 5 }, { 5, 5 }));
    EXPECT_EQ (second.valueOf (Turntable::playSpeedIndex), 0.0f);

    // A deck with a short list leaves the buttons unbound; building and painting them is safe.
    ShortDeck shortDeck (2);
    // Two parameters still reach the play button's index, hence its binding below, while those of
    // sync and slip lie past the end of the list.
    DeckControl partial (&shortDeck);
    EXPECT_NE (partial.getPlayButton().getMidiParam(), nullptr);
    EXPECT_EQ (partial.getSyncButton().getMidiParam(), nullptr);
    EXPECT_EQ (partial.getSlipButton().getMidiParam(), nullptr);
    renderOf (partial.getSyncButton());

    DeckControl deckless (nullptr);
    // Without a deck there is nothing to focus, and the press has to pass without touching one.
    deckless.mouseDown (eventFrom (deckless, deckless));
    EXPECT_EQ (deckless.getComponentID(), "DeckControl-1");
}

TEST_F (DeckControlPanel, TheDecksHostAndItsContainerShowIt)
{
    // The caller owns the panel that the host creates, so it goes straight into a unique_ptr.
    std::unique_ptr<juce::Component> created (manager.getDeck (1)->getEffectsHost().createExtraPanel (0));
    auto* panel = dynamic_cast<DeckControl*> (created.get());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getComponentID(), "DeckControl1");

    ControlsContainer container (&deck->getEffectsHost());
    container.setSize (300, 250);
    container.getPanelButtons()[0]->triggerClick();
    // triggerClick() posts a message instead of clicking at once, so the panel appears after the
    // message loop has run.
    pumpMessages (50);
    ASSERT_NE (dynamic_cast<DeckControl*> (container.getCurrentPanel()), nullptr);
    EXPECT_EQ (container.getName(), "Deck Control");
}

//==============================================================================
class Platter  : public DeckUiFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, because the deck pointer is null until it has made the decks.
        DeckUiFixture::SetUp();
        disc = std::make_unique<QL_DiscUI> (deck);
        // The centre lies at (50, 50), which the points and drag offsets in the tests below count
        // on.
        disc->setBounds (0, 0, 100, 100);
        disc->setColour (StyleSheet::schemeBackgroundId, juce::Colours::black);
        disc->setColour (StyleSheet::schemeRaisedId, juce::Colour (0xff00c000));
    }

    void TearDown() override
    {
        // The disc goes before the base is torn down, while the deck it was built on still exists.
        disc.reset();
        DeckUiFixture::TearDown();
    }

    float touch() const     { return deck->valueOf (Turntable::touchIndex); }

    /** Whether the needle's green shows at a point. */
    static bool needleAt (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        // The needle colour set in SetUp has green 192 and red 0. The limits leave room for edge
        // pixels blended with the black background.
        return c.getGreen() > 150 && c.getRed() < 60;
    }

    std::unique_ptr<QL_DiscUI> disc;
};

TEST_F (Platter, DragsScratchBySensitivityAndHoldTheDeck)
{
    // The target is (dx - dy) * 2 * sensitivity, with the offset taken in whole pixels. Right 10
    // and up 10 at 100 gives 20 * 2 * 100 = 4000, right and down cancel out, and -3.4 counts as
    // -3, giving -600.
    struct DragCase { float dx, dy, sensitivity, target; };
    const DragCase cases[]
    {
        { 10.0f, -10.0f, 100.0f, 4000.0f },
        { 10.0f, 10.0f, 100.0f, 0.0f },
        { -3.4f, 0.0f, 100.0f, -600.0f },
        { 10.0f, -10.0f, 1.0f, 40.0f },
    };

    // The last case leaves the sensitivity at 1, and the drag after the loop depends on it.
    for (const auto& c : cases)
    {
        deck->setValueOf (Turntable::sensitivityIndex, c.sensitivity);
        EXPECT_FLOAT_EQ (disc->scratchTarget (eventFrom (*disc, *disc, { 50 + c.dx, 50 + c.dy }, { 50, 50 })), c.target);
    }

    // At sensitivity 1 a drag of 20 spreads its target of 40 over 20 ticks.
    disc->mouseDown (eventFrom (*disc, *disc, { 50, 50 }, { 50, 50 }));
    EXPECT_EQ (touch(), 1.0f);
    EXPECT_TRUE (deck->isMouseScratching());
    EXPECT_EQ (manager.focusedTurntable->getHost(), &deck->getEffectsHost());

    disc->mouseDrag (eventFrom (*disc, *disc, { 60, 40 }, { 50, 50 }));
    // The tick is called by hand, so that exactly one of the 20 steps is taken: 40 / 20 = 2.
    disc->getScratcher().timerCallback();
    EXPECT_FLOAT_EQ (deck->valueOf (Turntable::scratchIndex), 2.0f);

    disc->mouseUp (eventFrom (*disc, *disc, { 60, 40 }, { 50, 50 }));
    EXPECT_EQ (touch(), 0.0f);
    EXPECT_FALSE (disc->getScratcher().isActive());
}

TEST_F (Platter, PressesFromElsewhereAndDeckLessViewsStartNothing)
{
    juce::Component other;
    // The press began on another component, so the disc must not take hold of the deck.
    disc->mouseDown (eventFrom (*disc, other, { 50, 50 }, { 50, 50 }));
    EXPECT_EQ (touch(), 0.0f);
    EXPECT_FALSE (disc->getScratcher().isActive());

    // Touch is set by hand, because a release that was wrongly handled would show as a fall to 0.
    deck->setValueOf (Turntable::touchIndex, 1.0f);
    disc->mouseUp (eventFrom (*disc, other));
    EXPECT_EQ (touch(), 1.0f) << "a release of someone else's press leaves the touch alone";

    QL_DiscUI empty (nullptr);
    empty.setBounds (0, 0, 100, 100);
    // This disc is not the fixture's, so it needs the same colours before needleAt() can recognise
    // its needle.
    empty.setColour (StyleSheet::schemeBackgroundId, juce::Colours::black);
    empty.setColour (StyleSheet::schemeRaisedId, juce::Colour (0xff00c000));
    empty.mouseDown (eventFrom (empty, empty, { 50, 50 }, { 50, 50 }));
    EXPECT_FALSE (empty.getScratcher().isActive());

    const auto image = renderOf (empty);
    EXPECT_TRUE (needleAt (image, 50, 85)) << "the needle points down";
    EXPECT_FALSE (needleAt (image, 50, 15));
    EXPECT_TRUE (needleAt (image, 50, 50)) << "spindle";
    EXPECT_EQ (image.getPixelAt (30, 50), juce::Colours::black) << "no ring without a deck";
}

TEST_F (Platter, TheNeedleFollowsTheMeasurePhase)
{
    // The slice number over 8 is the phase, and the needle turns clockwise from the bottom: slice
    // 2 gives 0.25 and points left, slice 4 gives 0.5 and points up. The clear point is where the
    // needle would stand at another phase.
    struct PhaseCase { int slice; float phase; juce::Point<int> needle, clear; };
    const PhaseCase cases[]
    {
        { 0, 0.0f,  { 50, 85 }, { 15, 50 } },
        { 2, 0.25f, { 15, 50 }, { 50, 85 } },
        { 4, 0.5f,  { 50, 15 }, { 50, 85 } },
    };

    for (const auto& c : cases)
    {
        deck->setValueOf (Turntable::firstSliceIndex + c.slice, 1.0f);
        EXPECT_FLOAT_EQ (deck->getMeasurePhase(), c.phase);
        const auto image = renderOf (*disc);
        EXPECT_TRUE (needleAt (image, c.needle.x, c.needle.y)) << c.phase;
        EXPECT_FALSE (needleAt (image, c.clear.x, c.clear.y)) << c.phase;
        // Cleared again so that the next pass has a single slice switched on.
        deck->setValueOf (Turntable::firstSliceIndex + c.slice, 0.0f);
    }
}

TEST_F (Platter, ASilentOverviewRingsTheCentreWithShortSpokes)
{
    juce::Array<float> silent;
    silent.insertMultiple (0, 0.0f, 400);
    // The ring geometry is static, so it can be measured without a deck or a paint.
    const auto ring = QL_DiscUI::buildRing (silent, 100, 100, 0.0f);

    // M = 90, so the spokes run from radius 22.5 to 23.5 around (50, 50).
    EXPECT_NEAR (ring.spokes.getBounds().getWidth(), 47.0f, 0.05f);
    EXPECT_NEAR (ring.spokes.getBounds().getCentreX(), 50.0f, 0.05f);
    EXPECT_NEAR (ring.rim.getBounds().getHeight(), 47.0f, 0.05f);
    EXPECT_NEAR (ring.now.x, 50.0f, 0.01f);
    // At phase 0 the point sits straight below the centre on the outer end of the spokes: 50 +
    // 23.5 = 73.5.
    EXPECT_NEAR (ring.now.y, 73.5f, 0.01f) << "the now point lies under the needle";

    juce::Array<float> loud;
    loud.insertMultiple (0, 1.0f, 400);
    // Full level reaches a radius of 92 / 2 = 46, which is 22.5 further out than silence.
    EXPECT_NEAR (QL_DiscUI::buildRing (loud, 100, 100, 0.0f).spokes.getBounds().getWidth(), 92.0f, 0.05f);

    // An empty overview together with a zero width must give empty paths.
    const auto none = QL_DiscUI::buildRing ({}, 0, 100, 0.0f);
    EXPECT_TRUE (none.spokes.isEmpty());
    EXPECT_TRUE (none.rim.isEmpty());

    // Sizes with no room for a ring are painted just to show that the paint gets through them.
    disc->setBounds (0, 0, 0, 100);
    renderOf (*disc);
    disc->setBounds (0, 0, 1, 1);
    renderOf (*disc);
}

//==============================================================================
namespace
{
    /** The panel on the scheme's background, with the editor's speed widgets beside it. */
    struct DeckBoard  : public juce::Component
    {
        DeckBoard (Turntable& deck, QL_Varazoviva_AP& processor)
            : panel (&deck), speed (&deck), curve (&processor), pad (deck.param (Turntable::playIndex))
        {
            for (auto* c : std::initializer_list<juce::Component*> { &panel, &speed, &curve, &pad })
                addAndMakeVisible (c);

            // The panel sets its own size, so it is given a position alone; the speed control
            // starts 10 px right of its 250 px.
            panel.setTopLeftPosition (10, 10);
            speed.setBounds (270, 10, 30, 100);
            pad.setConnectedEdges (0);
            pad.setBounds (270, 120, 25, 25);
            curve.setBounds (310, 10, 146, 124);
            setSize (470, 220);
        }

        void paint (juce::Graphics& g) override     { g.fillAll (findColour (StyleSheet::schemePanelId)); }

        DeckControl panel;
        PlaySpeedControl speed;
        RangeSelector curve;
        QL_PlayPauseButton pad;
    };
}

TEST_F (DeckControlPanel, LooksRightOnTheSchemesBackground)
{
    // The deck shown here is the processor's output deck, not the fixture's. The processor is
    // declared before the board so that it outlives the widgets pointing into it.
    QL_Varazoviva_AP processor;
    auto& played = processor.getOutputDeck();
    played.prepareInternal (44100.0, 512);
    // Slice 1 is a phase of 1 / 8, which puts the needle between down and left.
    played.setValueOf (Turntable::firstSliceIndex + 1, 1.0f);

    // The repeated speed updates give the graph a history to draw.
    for (int block = 0; block < 30; ++block)
        played.updateSpeed (512);

    // Set after the loop, so that the picture does not depend on the speed the blocks left behind.
    played.currentSpeedDisplay.setUnitValue (1.4f);
    DeckBoard board (played, processor);

    // A scale of 2 makes the picture 940 by 440 pixels.
    const auto image = board.createComponentSnapshot (board.getLocalBounds(), true, 2.0f);
    writePng (image, screenshotFile ("deck-control"));
    // The test itself just asks for some drawing; the look is judged from the written picture.
    EXPECT_FALSE (isBlank (image));
}
