#include "effects/auto_filter/AutoFilterProcessor.h"
#include "platform/dsp_filters/DesignTraits.h"
#include "support/GuiTestSupport.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"
#include "ui/effects/editors/AutoFilterUI.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    /** The effect's state block with the filter type set to `type`. */
    juce::MemoryBlock stateWithType (AutoFilterProcessor& filter, int type)
    {
        filter.setFilterType (type);
        juce::MemoryBlock state;
        filter.getStateInformation (state);
        return state;
    }
}

// Under ThreadSanitizer this shows that the filter type a restored state sets on the load-save
// thread reaches the panel and the chart, which read it on the message thread while they paint,
// without a race; in any build, that the last restore's type is the one shown.
TEST (AutoFilterRestoreWhilePainting, StatesRestoredOnTheLoadSaveThreadReachThePanelAndTheChart)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        TemporaryAppData appData;
        juce::SharedResourcePointer<MySharedData> shared;
        AutoFilterProcessor filter;
        filter.setPlayHead (&shared->playHead);
        filter.prepareToPlay (sampleRate, blockSize);

        const juce::MemoryBlock states[] { stateWithType (filter, Dsp::typeHighPass), stateWithType (filter, Dsp::typeLowPass) };

        AutoFilterUI panel (filter);
        panel.setSize (500, 312);
        auto& chart = panel.getChart();

        for (int round = 0; round < 40; ++round)
        {
            // The restore's change message starts the load-save thread's job, which sets the
            // type while the panel and the chart read it.
            const auto& state = states[round % 2];
            filter.setStateInformation (state.getData(), (int) state.getSize());
            pumpMessages (2);

            panel.updateControls();
            chart.showFilterTypeSelector();
            renderOf (chart);
            renderOf (panel);
        }

        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! filter.isBusyLoading(); }));
        panel.updateControls();
        EXPECT_EQ (filter.filterType.load(), (int) Dsp::typeLowPass);
        EXPECT_EQ (panel.getTypeSelector().getSelectedIndex(), BrickWallChart::indexForType (Dsp::typeLowPass));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
