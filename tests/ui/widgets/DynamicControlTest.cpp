/*
 * Checks the cards shown in a row: their size limits, flash, removal by key, collapsing, and the
 * container that shows one of its host's panels. A fake host supplies six named panels and counts
 * focus requests, and a bare card stands in for the base behaviour. Tests call handlers such as
 * keyPressed, mouseUp and timerCallback directly, and pump the message loop where a button click,
 * a deletion or an animation finishes later. Cards that delete themselves are watched through a
 * SafePointer.
 */
#include "base/style/StyleSheet.h"
#include "ui/widgets/CollapsingRowUI.h"
#include "ui/widgets/ControlsContainer.h"
#include "ui/widgets/HostSelectorScreen.h"
#include "host/chain/EffectsHost.h"
#include "support/GuiTestSupport.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    /** A panel that says what it shows. */
    struct NamedPanel  : public juce::Component, public juce::TooltipClient
    {
        // The container resizes the panel and passes its tooltip on, so both the size and the text
        // here let a test recognise what reached the container.
        explicit NamedPanel (const juce::String& name)  { setName (name); setSize (150, 120); }
        juce::String getTooltip() override               { return "Showing " + getName(); }
    };

    /** A host with the six deck panel names. */
    struct PanelHost  : public EffectsHost
    {
        juce::StringArray getExtraPanelNames() override
        {
            // The order matters: tests pick buttons by index, with 4 for "Scratching", and
            // createExtraPanel names its panels from the same list.
            return { "Deck Control", "Loop Roll", "Effects Rack", "Cues", "Scratching", "Slicer" };
        }

        juce::Component* createExtraPanel (int index) override
        {
            // Gives a new panel for 0 to 5 and null for any other index.
            return juce::isPositiveAndBelow (index, 6) ? new NamedPanel (getExtraPanelNames()[index]) : nullptr;
        }

        // Stands in for the host's reaction to being focused, so that a test can count it.
        void updateExtras() override    { ++focusCount; }
        int focusCount = 0;
    };

    /** A card with nothing of its own. */
    struct PlainCard  : public DynamicControl
    {
        using DynamicControl::DynamicControl;
        // The copy takes over name and host; size and other state start afresh.
        std::unique_ptr<DynamicControl> createCopy() override   { return std::make_unique<PlainCard> (getName(), getHost()); }
    };

    // The text character is left at 0, so a press is told apart by its key code and modifiers.
    juce::KeyPress key (int code, juce::ModifierKeys mods = {})     { return juce::KeyPress (code, mods, 0); }

    class Cards  : public ::testing::Test
    {
    protected:
        // Declared before the host, so the temporary data folder exists first and is removed last.
        TemporaryAppData appData;
        PanelHost host;
    };
}

TEST_F (Cards, TheTwoKindsOfCardHaveTheirSizesAndGripLimits)
{
    // The card starts 100 high although its grip allows no less than 120: the limits bind
    // dragging, not the initial size.
    PlainCard known ("known", &host);
    EXPECT_EQ (known.getLocalBounds(), juce::Rectangle<int> (0, 0, 400, 100));
    EXPECT_EQ (known.getConstrainer().getMinimumWidth(), 200);
    EXPECT_EQ (known.getConstrainer().getMaximumWidth(), 600);
    EXPECT_EQ (known.getConstrainer().getMinimumHeight(), 120);
    EXPECT_EQ (known.getConstrainer().getMaximumHeight(), 400);
    EXPECT_EQ (known.getTooltip(), "Dynamic Control\n select a control to view");

    // A card built without a host gets a second set of limits: at most 500 wide, and 100 to 300
    // high.
    PlainCard later ("later");
    EXPECT_EQ (later.getHost(), nullptr);
    EXPECT_EQ (later.getConstrainer().getMaximumWidth(), 500);
    EXPECT_EQ (later.getConstrainer().getMinimumHeight(), 100);
    EXPECT_EQ (later.getConstrainer().getMaximumHeight(), 300);

    known.setSize (300, 200);
    // The 12 pixel grip sits in the bottom right corner: 300 - 12 = 288 and 200 - 12 = 188.
    EXPECT_EQ (known.getResizeGrip().getBounds(), juce::Rectangle<int> (288, 188, 12, 12));
    EXPECT_TRUE (known.getResizeGrip().isVisible());

    // One side below 50 is enough to hide the grip; exactly 50 by 50 shows it again.
    for (auto size : { juce::Point<int> (49, 200), juce::Point<int> (200, 49) })
    {
        known.setSize (size.x, size.y);
        EXPECT_FALSE (known.getResizeGrip().isVisible()) << size.toString();
    }

    known.setSize (50, 50);
    EXPECT_TRUE (known.getResizeGrip().isVisible());
}

TEST_F (Cards, TheFlashFadesByEightPercentATickAndEndsAtZero)
{
    PlainCard card ("flash", &host);
    auto& highlight = card.getHighlight();
    EXPECT_EQ (highlight.colour, card.findColour (StyleSheet::schemeOutlineId));
    EXPECT_FLOAT_EQ (highlight.level, 0.7f);
    EXPECT_EQ (highlight.getTimerInterval(), 66);

    int ticks = 0;
    float expected = 0.7f;

    // The callback is called by hand, so the test need not wait about two seconds (32 ticks of 66
    // ms). The bound of 100 ends the loop if the timer never stops.
    while (highlight.isTimerRunning() && ticks < 100)
    {
        highlight.timerCallback();
        ++ticks;
        expected *= 0.92f;

        // The last tick is left out because it sets the level to 0 instead of multiplying it.
        if (highlight.isTimerRunning())
            EXPECT_FLOAT_EQ (highlight.level, expected) << ticks;
    }

    // After 31 ticks the level is 0.7 × 0.92^31, about 0.053. The 32nd would bring it to about
    // 0.049, and there the flash ends.
    EXPECT_EQ (ticks, 32);
    EXPECT_EQ (highlight.level, 0.0f);

    // At level 0 the highlight must paint nothing, or it would keep tinting the card below it.
    highlight.setBounds (0, 0, 40, 30);
    const auto image = highlight.createComponentSnapshot (highlight.getLocalBounds());

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST_F (Cards, AHostsCardShowsTheHostsNameUpItsLeftEdge)
{
    host.setHostName ("Turntable 1");
    auto textPixelsOnLeftEdge = [] (DynamicControl& card)
    {
        // Pixels of the strip that stand out from the card's fill just inside its border.
        card.getHighlight().level = 0.0f;
        const auto image = card.createComponentSnapshot (card.getLocalBounds());
        int count = 0;

        // Each pixel is compared with the one at x 3 on its own line, so a fill that changes from
        // top to bottom does not count as text. The 20 lines at either end keep the corners out.
        for (int y = 20; y < card.getHeight() - 20; ++y)
            for (int x = 4; x < 18; ++x)
                if (std::abs (image.getPixelAt (x, y).getBrightness() - image.getPixelAt (3, y).getBrightness()) > 0.15f)
                    ++count;

        return count;
    };

    PlainCard withHost ("a card", &host);
    withHost.setSize (300, 200);
    EXPECT_GT (textPixelsOnLeftEdge (withHost), 10);

    // The same size without a host must count 0, which shows that the pixels found above are the
    // name and not decoration.
    PlainCard withoutHost ("a card");
    withoutHost.setSize (300, 200);
    EXPECT_EQ (textPixelsOnLeftEdge (withoutHost), 0);
}

TEST_F (Cards, DeleteOrBackspaceOnTheCardAloneRemovesIt)
{
    juce::Component parent;
    // A parent component does not own its children. The card has to delete itself once removed,
    // which the SafePointer confirms.
    auto* card = new PlainCard ("removable", &host);
    parent.addAndMakeVisible (card);
    juce::Component::SafePointer<PlainCard> watch (card);

    // Any modifier, a press that arrived at another component, or another key must leave the card
    // in place.
    EXPECT_FALSE (card->keyPressed (key (juce::KeyPress::deleteKey, juce::ModifierKeys::shiftModifier), card));
    EXPECT_FALSE (card->keyPressed (key (juce::KeyPress::backspaceKey, juce::ModifierKeys::ctrlModifier), card));
    EXPECT_FALSE (card->keyPressed (key (juce::KeyPress::deleteKey, juce::ModifierKeys::altModifier), card));
    EXPECT_FALSE (card->keyPressed (key (juce::KeyPress::deleteKey), &parent));
    EXPECT_FALSE (card->keyPressed (key ('x'), card));
    EXPECT_EQ (parent.getNumChildComponents(), 1);

    EXPECT_TRUE (card->keyPressed (key (juce::KeyPress::backspaceKey), card));
    // The card leaves its parent at once but is deleted later through the message loop, so
    // keyPressed can still return normally.
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    pumpMessages (50);
    EXPECT_EQ (watch.getComponent(), nullptr);

    // An owner's handler drops its card itself; the card does not delete itself then.
    auto owned = std::make_unique<PlainCard> ("owned", &host);
    // The handler destroys the card while its keyPressed is still running, so the card must not
    // touch its members after calling it.
    owned->onRemoveRequested = [&owned] (DynamicControl&) { owned.reset(); };
    owned->keyPressed (key (juce::KeyPress::deleteKey), owned.get());
    EXPECT_EQ (owned, nullptr);
}

TEST_F (Cards, TheContainerListsItsHostsPanelsInColumns)
{
    ControlsContainer container (&host);
    container.setSize (120, 150);

    const auto& buttons = container.getPanelButtons();
    ASSERT_EQ (buttons.size(), 6);
    EXPECT_EQ (buttons[4]->getName(), "Scratching");

    // Rows are 25.2 apart, cut to whole pixels: the fifth button starts at 20 + 100 = 120 and ends
    // at 145, inside the height of 150.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (buttons[i]->getBounds(), juce::Rectangle<int> (20, 20 + (int) (i * 25.2), 70, 25)) << i;

    // A sixth row would start at 146 and end at 171, past the height, so a second column begins at
    // 20 + 70 = 90. It ends at 160, and the container widens itself from 120 to 180 to hold it.
    EXPECT_EQ (buttons[5]->getBounds(), juce::Rectangle<int> (90, 20, 70, 25));
    EXPECT_EQ (container.getWidth(), 180);
    EXPECT_TRUE (buttons[0]->isVisible());

    // A strip too narrow to show the list keeps its width and hides the buttons.
    container.setSize (20, 150);
    EXPECT_EQ (container.getWidth(), 20);
    EXPECT_FALSE (buttons[0]->isVisible());
}

TEST_F (Cards, TheContainerShowsAndClosesAPanel)
{
    auto container = std::make_unique<ControlsContainer> (&host);
    container->setSize (180, 150);
    // triggerClick posts the click, so the panel appears only after the loop has run.
    container->getPanelButtons()[4]->triggerClick();
    pumpMessages (50);

    auto* panel = container->getCurrentPanel();
    ASSERT_NE (panel, nullptr);
    // Read after the panel opened, so the layout checks hold even if opening it changed the
    // container's size.
    const auto w = container->getWidth(), h = container->getHeight();
    // The panel leaves 20 pixels at the left and top, 10 at the right and 5 at the bottom.
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (20, 20, w - 30, h - 25));
    EXPECT_EQ (container->getName(), "Scratching");
    EXPECT_EQ (container->getComponentID(), "Scratching");
    EXPECT_EQ (container->getTooltip(), "Showing Scratching");
    EXPECT_EQ (container->getLoadButton().getBounds(), juce::Rectangle<int> (w - 14, 2, 12, 12));
    EXPECT_FALSE (container->getPanelButtons()[0]->isVisible());

    // The copy must open a panel of the same name for itself, not merely take the container's
    // name.
    auto copy = container->createCopy();
    auto* copied = dynamic_cast<ControlsContainer*> (copy.get());
    ASSERT_NE (copied, nullptr);
    ASSERT_NE (copied->getCurrentPanel(), nullptr);
    EXPECT_EQ (copied->getCurrentPanel()->getName(), "Scratching");

    // While a panel is shown the load button closes it, and the container goes back to its default
    // name.
    container->getLoadButton().triggerClick();
    pumpMessages (50);
    EXPECT_EQ (container->getCurrentPanel(), nullptr);
    EXPECT_EQ (container->getName(), "Control");

    container->selectPanelByName ("Cues");
    ASSERT_NE (container->getCurrentPanel(), nullptr);
    // An unknown name closes the open panel rather than leaving it in place.
    container->selectPanelByName ("No Such Panel");
    EXPECT_EQ (container->getCurrentPanel(), nullptr);

    // Backspace closes a shown panel; a second one removes the container.
    container->selectPanelByName ("Slicer");
    juce::Component parent;
    parent.addAndMakeVisible (*container);
    juce::Component::SafePointer<ControlsContainer> watch (container.get());
    // The container is about to delete itself, so the unique_ptr has to give it up first or it
    // would be deleted twice.
    auto* released = container.release();

    EXPECT_TRUE (released->keyPressed (key (juce::KeyPress::backspaceKey), released));
    EXPECT_EQ (released->getCurrentPanel(), nullptr);
    EXPECT_TRUE (released->keyPressed (key (juce::KeyPress::backspaceKey), released));
    EXPECT_EQ (parent.getNumChildComponents(), 0);
    pumpMessages (50);
    EXPECT_EQ (watch.getComponent(), nullptr);
}

TEST_F (Cards, AContainerWithoutAHostHasNoButtonsAndShowsNothing)
{
    ControlsContainer container (nullptr);
    EXPECT_TRUE (container.getPanelButtons().isEmpty());
    container.selectPanelByName ("Scratching");
    EXPECT_EQ (container.getCurrentPanel(), nullptr);
    // These sizes are smaller than the margins, so the layout runs with negative room. Getting
    // through without a crash is the whole check.
    container.setSize (0, 0);
    container.setSize (5, 3);
    SUCCEED();
}

TEST_F (Cards, AClickFocusesTheHost)
{
    ControlsContainer container (&host);
    container.setSize (180, 150);
    container.addToDesktop (0);
    container.setVisible (true);

    // Read after the container is shown, so a focus caused by showing it does not count towards
    // the click.
    const auto before = host.focusCount;
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent press (source, {}, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &container, &container, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
    container.mouseDown (press);
    EXPECT_EQ (host.focusCount, before + 1);
}

//==============================================================================
TEST_F (Cards, InARowACardCollapsesToAStripAndExpandsToItsRememberedWidth)
{
    CollapsingRowUI row;
    auto& first = row.addControl (std::make_unique<PlainCard> ("first", &host));
    auto& second = row.addControl (std::make_unique<PlainCard> ("second", &host));
    // The row places cards side by side, so the second one starts where the 400 wide first card
    // ends.
    EXPECT_EQ (second.getX(), 400);

    first.setEnableButton (std::make_unique<juce::Component>());
    EXPECT_EQ (first.getEnableButton()->getBounds(), juce::Rectangle<int> (2, 2, 16, 16));

    // Press and release share one point, which makes the event a click. The result is false if the
    // animation still runs after 300 ms.
    const auto click = [] (DynamicControl& card, float x)
    {
        card.mouseUp (mouseEventOn (card, { x, 30.0f }, { x, 30.0f }));
        return pumpMessagesUntil ([&] { return ! card.isAnimating(); }, 300);
    };

    // The enable button's own click only switches it.
    first.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     first.getEnableButton(), first.getEnableButton(), juce::Time::getCurrentTime(), { 5.0f, 5.0f },
                                     juce::Time::getCurrentTime(), 1, false));
    // Checked without pumping: an animation would already be under way when mouseUp returns.
    EXPECT_FALSE (first.isAnimating());

    ASSERT_TRUE (click (first, 10.0f));
    EXPECT_EQ (first.getWidth(), DynamicControl::collapsedWidth);
    // The second card follows the first one's width in both directions, so no gap stays beside the
    // strip.
    EXPECT_EQ (second.getX(), DynamicControl::collapsedWidth);

    ASSERT_TRUE (click (first, 10.0f));
    // The strip must return to the width the card had before collapsing, 400, not to some minimum.
    EXPECT_EQ (first.getWidth(), 400);
    EXPECT_EQ (first.getExpandedWidth(), 400);
    EXPECT_EQ (second.getX(), 400);

    // Outside a row a click changes nothing.
    PlainCard loose ("loose", &host);
    loose.mouseUp (mouseEventOn (loose, { 10.0f, 30.0f }, { 10.0f, 30.0f }));
    EXPECT_FALSE (loose.isAnimating());
}

TEST_F (Cards, TheContainerCoversItselfWithTheHostSelectorWhileItHasNoHost)
{
    ControlsContainer none (nullptr);
    none.setSize (300, 100);
    auto& screen = none.getSelectorScreen();
    EXPECT_TRUE (screen.isVisible());
    EXPECT_EQ (screen.getBounds(), none.getLocalBounds());
    // Compares addresses: the screen works on the container's own reference, so a host chosen
    // there reaches the container directly.
    EXPECT_EQ (&screen.getReferencer(), none.getHostReference());
    EXPECT_EQ (screen.getReferencer().getHost(), nullptr);
    // The box is centred across the screen: (300 - 150) / 2 = 75.
    EXPECT_EQ (screen.getBox().getBounds(), juce::Rectangle<int> (75, 30, 150, 20));
    saveArtifact (none.createComponentSnapshot (none.getLocalBounds()), "host-selector-screen");

    ControlsContainer hosted (&host);
    hosted.setSize (300, 100);
    EXPECT_FALSE (hosted.getSelectorScreen().isVisible());
    // The hidden screen still shares the reference, so it already knows the container's host.
    EXPECT_EQ (hosted.getSelectorScreen().getReferencer().getHost(), &host);

    // A screen built for no container has a reference of its own, without chain.
    HostSelectorScreen alone (nullptr);
    alone.setSize (300, 100);
    EXPECT_EQ (alone.getReferencer().getHost(), nullptr);
    // The layout depends on the screen's size and not on having a container, so it matches the one
    // above.
    EXPECT_EQ (alone.getBox().getBounds(), juce::Rectangle<int> (75, 30, 150, 20));
}
