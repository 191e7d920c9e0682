#include "ui/host/RackFixture.h"

#include "ui/host/PluginWindow.h"

namespace
{
    /** The VST3 test plug-ins, the fixture's chain and a chain of its own that the test deletes. */
    class HostedPluginWindows  : public RackFixture
    {
    protected:
        void TearDown() override
        {
            doomed.reset();

            while (! PluginWindow::getOpenWindows().isEmpty())
                delete PluginWindow::getOpenWindows().getLast();

            RackFixture::TearDown();
        }

        std::unique_ptr<EffectsHost> doomed = std::make_unique<EffectsHost>();
    };
}

// Under Valgrind this shows that the window goes before the node deletes the plug-in whose
// editor it holds; in any build, that the chain's end leaves no window of it open.
TEST_F (HostedPluginWindows, AVst3PlugInsWindowClosesBeforeItsChainDeletesIt)
{
    // The framework's VST3 hosts share one run loop, which goes with the last VST3 plug-in: the
    // fixture's chain keeps one loaded.
    ASSERT_TRUE (load (*chain.getSlot (3), typeOf (TestPluginFolder::gainName)));

    auto& slot = *doomed->getSlot (0);
    ASSERT_TRUE (load (slot, typeOf (TestPluginFolder::gainName)));
    ASSERT_NE (PluginWindow::showWindowFor (*slot.getNode()->getPlugin()), nullptr);
    pumpMessages (100);

    doomed.reset();
    EXPECT_TRUE (PluginWindow::getOpenWindows().isEmpty());
    pumpMessages (200);
}
