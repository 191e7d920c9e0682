/*
 * Tests the windows that show a plug-in's editor and the window that lists the known plug-ins.
 * PluginWindow keeps a static list of open windows, and asking again for the same plug-in gives
 * the window it already has. A window refers to a plug-in that its slot owns, so it has to close
 * before the plug-in goes, whether that is unloaded, replaced or torn down with the chain.
 */
#include "RackFixture.h"

#include "ui/host/PluginListWindow.h"
#include "ui/host/PluginWindow.h"

class PluginWindows  : public RackFixture
{
protected:
    void TearDown() override
    {
        // Each window takes itself off the list when deleted, which is what ends this loop. It
        // runs before the fixture's own clean-up and while the chain, a member of the fixture,
        // still holds the plug-ins shown.
        while (! PluginWindow::getOpenWindows().isEmpty())
            delete PluginWindow::getOpenWindows().getLast();

        RackFixture::TearDown();
    }
};

TEST_F (PluginWindows, AViewOpensOneWindowPerPluginAndClosingTellsThePlugin)
{
    auto& slot = *chain.getSlot (0);
    ASSERT_TRUE (load (slot, typeOf (TestPluginFolder::gainName)));
    auto& plugin = *slot.getNode()->getPlugin();

    auto* window = PluginWindow::showWindowFor (plugin);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (PluginWindow::showWindowFor (plugin), window);
    EXPECT_EQ (PluginWindow::getOpenWindows().size(), 1);
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (window->getTitleBarHeight(), 15);
    EXPECT_EQ (window->getName(), TestPluginFolder::gainName);
    EXPECT_EQ (window->getProcessor(), &plugin);
    ASSERT_NE (window->getContentComponent(), nullptr);

    // A plug-in without an editor of its own gets a generic one, for which this comparison is not
    // made.
    if (plugin.hasEditor())
        EXPECT_EQ (plugin.getActiveEditor(), window->getContentComponent());

    window->closeButtonPressed();
    EXPECT_TRUE (PluginWindow::getOpenWindows().isEmpty());
    // The editor goes with its window and the plug-in must have been told, or it would go on
    // pointing at a deleted component.
    EXPECT_EQ (plugin.getActiveEditor(), nullptr);
}

TEST_F (PluginWindows, AnInternalPluginWithoutEditorGetsTheGenericOne)
{
    auto& slot = *chain.getSlot (0);
    ASSERT_TRUE (load (slot, internalType ("Gain")));
    auto& plugin = *slot.getNode()->getPlugin();
    // Asks the effect itself, since the result decides whether the test applies: an effect with
    // its own editor never needs the generic one, and the test is skipped.
    std::unique_ptr<juce::AudioProcessorEditor> own (plugin.createEditor());

    if (own != nullptr)
        GTEST_SKIP() << "the effect has an editor of its own";

    auto* window = PluginWindow::showWindowFor (plugin);
    EXPECT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (window->getContentComponent()), nullptr);
    EXPECT_EQ (window->getName(), "Gain");
    saveArtifact (snapshotOf (*window), "plugin-window-generic");
}

TEST_F (PluginWindows, UnloadingOrReplacingAPluginClosesItsWindowsFirst)
{
    // On Linux the framework's VST3 hosts share one run loop, which goes with the last VST3
    // plug-in; one whose editor was open leaves a pending call to that run loop, which would
    // then run on freed memory. A plug-in kept loaded in another slot keeps the run loop.
    ASSERT_TRUE (load (*chain.getSlot (3), typeOf (TestPluginFolder::gainName)));

    auto& slot = *chain.getSlot (0);
    ASSERT_TRUE (load (slot, typeOf (TestPluginFolder::gainName)));
    auto* first = slot.getNode()->getPlugin();
    PluginWindow::showWindowFor (*first);

    // Replacing the plug-in ends the life of `first`, so the pointer must not be used from here
    // on.
    ASSERT_TRUE (load (slot, typeOf (TestPluginFolder::twelveName)));
    EXPECT_TRUE (PluginWindow::getOpenWindows().isEmpty());

    auto& other = *chain.getSlot (1);
    ASSERT_TRUE (load (other, internalType ("Gain")));
    PluginWindow::showWindowFor (*slot.getNode()->getPlugin());
    PluginWindow::showWindowFor (*other.getNode()->getPlugin());
    // The plug-in kept in slot 3 has no window, so just the two opened here count.
    ASSERT_EQ (PluginWindow::getOpenWindows().size(), 2);

    slot.clearSelection();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return slot.getNode()->getPlugin() == nullptr; }));
    // Only the window of the cleared slot may close; the check after this one makes sure that the
    // one left is the other slot's.
    ASSERT_EQ (PluginWindow::getOpenWindows().size(), 1);
    EXPECT_EQ (PluginWindow::getOpenWindows()[0]->getProcessor(), other.getNode()->getPlugin());
}

//==============================================================================
using PluginList = RackFixture;

TEST_F (PluginList, IsAnAlwaysOnTopWindowInTheSchemesColoursCentredRoundItsList)
{
    // Owned by the test here, so closeButtonPressed() must not be called: the window would delete
    // itself and then be deleted again.
    std::unique_ptr<PluginListWindow> window (new PluginListWindow());
    auto* content = window->getContentComponent();
    ASSERT_NE (dynamic_cast<juce::PluginListComponent*> (content), nullptr);

    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (window->getTitleBarHeight(), 20);
    EXPECT_EQ (window->getBackgroundColour(), window->findColour (StyleSheet::schemeBackgroundId));
    EXPECT_EQ (window->findColour (juce::DocumentWindow::textColourId), window->findColour (StyleSheet::schemeAccentId));
    EXPECT_EQ (window->getCloseButton() != nullptr, true);
    EXPECT_EQ (window->getMinimiseButton(), nullptr);

    const auto centre = window->getScreenBounds().getCentre();
    const auto display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds());
    ASSERT_NE (display, nullptr);
    // Whole-pixel halving can move the centre by one: a 401 wide window in a 1000 wide area starts
    // at 299 and has its centre at 299 + 200 = 499, not 500.
    EXPECT_LE (std::abs (centre.x - display->userArea.getCentreX()), 1);
    saveArtifact (snapshotOf (*window), "plugin-list-window");
}
