#include "ViewLifetimeChecks.h"

#include "ui/host/RackFixture.h"

#include "support/UserInput.h"
#include "ui/editor/AP_Layout.h"
#include "ui/effects/editors/AutoFilterUI.h"
#include "ui/host/EffectRowUI.h"
#include "ui/host/PluginWindow.h"
#include "ui/online/PresetBrowserLayout.h"
#include "ui/params/AutomationControl.h"

namespace
{
    /** The rack with the program's own effect panels, and a chain of its own that a test deletes.
        Only internal effects are hosted: the program needs no VST3 bundles, which sanitizer
        builds do not make.
    */
    class RackViewLifetimes  : public RackFixture
    {
    protected:
        bool scansTestPlugins() const override      { return false; }

        void SetUp() override
        {
            RackFixture::SetUp();
            installEffectPanels();
        }

        void TearDown() override
        {
            // The doomed chain's end closes the windows of its plug-ins.
            doomed.reset();

            while (! PluginWindow::getOpenWindows().isEmpty())
                delete PluginWindow::getOpenWindows().getLast();

            pumpMessages (50);
            RackFixture::TearDown();
        }

        /** Loads the internal effect into a slot of the doomed chain; null when it fails. */
        InternalPlugin* loadInto (int slotIndex, const juce::String& effectName)
        {
            auto& slot = *doomed->getSlot (slotIndex);
            return load (slot, internalType (effectName)) ? dynamic_cast<InternalPlugin*> (slot.getNode()->getPlugin()) : nullptr;
        }

        /** Deletes the slot's plug-in and waits until the slot hosts none. */
        bool unload (int slotIndex)
        {
            auto& slot = *doomed->getSlot (slotIndex);
            slot.clearSelection();
            return pumpMessagesUntil ([&] { return slot.getNode()->getPlugin() == nullptr; });
        }

        std::unique_ptr<EffectsHost> doomed = std::make_unique<EffectsHost>();
    };
}

TEST_F (RackViewLifetimes, AnAutomationPanelAndItsWaveGraphLetGoOfAPlugInThatGoes)
{
    auto* filter = loadInto (0, "AutoFilter");
    ASSERT_NE (filter, nullptr);

    // One panel in a window of its own, one in the main menu's settings window.
    AutomationControl panel;
    panel.setPlugin (filter);
    panel.getList().addMenuFinished (1);
    ASSERT_TRUE (UserInput::showInWindow (panel, { 60, 60, AutomationControl::defaultWidth, AutomationControl::defaultHeight }));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return panel.getGraph().getGenerator() != nullptr; }));

    auto windowed = std::make_unique<AutomationControl>();
    windowed->setPlugin (filter);
    windowed->getList().addMenuFinished (1);
    AP_Layout::showInWindow (std::move (windowed), "Automation", filter);
    ASSERT_EQ (countSettingsWindows ("Automation"), 1);

    ASSERT_TRUE (unload (0));

    EXPECT_EQ (countSettingsWindows ("Automation"), 0);
    EXPECT_EQ (panel.getGraph().getGenerator(), nullptr) << "the graph draws no freed oscillator";
    panel.getGraph().repaint();
    const auto shot = tickAndPaintEveryChild (panel);
    EXPECT_EQ (shot.getWidth(), AutomationControl::defaultWidth);
    EXPECT_FALSE (panel.getGraph().isPadBound());
    UserInput::saveScreenshot (panel, "lifetime-automation-after-plugin");
}

TEST_F (RackViewLifetimes, ARackRowsAutomationPanelLetsGoOfAReplacedPlugIn)
{
    ASSERT_NE (loadInto (0, "AutoFilter"), nullptr);

    EffectRowUI row (doomed->getSlot (0));
    ASSERT_TRUE (UserInput::showInWindow (row, row.getBounds().withPosition (60, 60)));
    row.getAutomationButton().triggerClick();
    row.getAutomation().getList().addMenuFinished (1);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return row.getAutomation().getGraph().getGenerator() != nullptr; }));
    ASSERT_NE (dynamic_cast<AutoFilterUI*> (row.getEmbeddedPanel()), nullptr) << "the auto filter's own panel";
    UserInput::saveScreenshot (row, "lifetime-rack-row-auto-filter");

    // The user's next choice replaces the filter: its row and automation let go of it first.
    ASSERT_NE (loadInto (0, "Gain"), nullptr);
    EXPECT_EQ (row.getAutomation().getGraph().getGenerator(), nullptr);
    EXPECT_EQ (row.getAutomation().getList().getNumRows(), 0);
    tickAndPaintEveryChild (row);

    // The preset box's menu answers after the plug-in has gone.
    ASSERT_TRUE (unload (0));
    row.getPresets().handleMenuResult (1);
    EXPECT_EQ (row.getEmbeddedPanel(), nullptr);
    tickAndPaintEveryChild (row);
    UserInput::saveScreenshot (row, "lifetime-rack-row-after-plugin");
}

TEST_F (RackViewLifetimes, ThePlugInWindowsAndBrowsersOfASlotCloseWithItsPlugInOrItsChain)
{
    auto* first = loadInto (0, "AutoFilter");
    auto* second = loadInto (1, "AutoFilter");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // The auto filters' plug-in windows and the second one's preset browser.
    PluginWindow::showWindowFor (*first);
    PluginWindow::showWindowFor (*second);
    PresetBrowserLayout::open (*second);
    ASSERT_EQ (PluginWindow::getOpenWindows().size(), 2);
    const auto browserTitle = PresetBrowserLayout::windowTitleFor (*second);
    ASSERT_EQ (countSettingsWindows (browserTitle), 1);
    tickAndPaintEveryChild (*PluginWindow::getOpenWindows()[0]);
    UserInput::saveScreenshot (*PluginWindow::getOpenWindows()[0], "lifetime-auto-filter-window");

    ASSERT_TRUE (unload (0));
    ASSERT_EQ (PluginWindow::getOpenWindows().size(), 1);
    EXPECT_EQ (PluginWindow::getOpenWindows()[0]->getProcessor(), second);

    doomed.reset();
    EXPECT_TRUE (PluginWindow::getOpenWindows().isEmpty());
    EXPECT_EQ (countSettingsWindows (browserTitle), 0);
    pumpMessages (100);
}
