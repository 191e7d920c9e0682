#include "WindowsFixture.h"

#include "ui/windows/CPU_Monitor.h"
#include "support/presets/PresetTestProcessor.h"

#include <limits>

namespace
{
    class CPU_MonitorTest  : public WindowsFixture
    {
    protected:
        void SetUp() override       { monitor.setSize (100, 20); }

        /** Sets the load the audio thread would publish and lets the meter take it. */
        juce::Image showLoad (float load)
        {
            plugin.cpuLoad = load;
            monitor.timerCallback();
            return snapshotOf (monitor);
        }

        juce::Colour background() const     { return sheet().findColour (StyleSheet::schemeDeepBackgroundId); }

        /** What a bar of this colour and alpha looks like over the meter's background. */
        juce::Colour barOverBackground (juce::Colour bar) const   { return background().overlaidWith (bar); }

        PresetTestProcessor plugin;
        CPU_Monitor monitor { &plugin };
    };

    void expectNear (juce::Colour actual, juce::Colour expected)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 2) << actual.toString() << " vs " << expected.toString();
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 2) << actual.toString() << " vs " << expected.toString();
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 2) << actual.toString() << " vs " << expected.toString();
    }
}

TEST_F (CPU_MonitorTest, BarJumpsUpSinksSlowlyAndTurnsRedWithTheLoad)
{
    // From rest to 0.8: 80 % of the width, alpha 204, 60 % of the way from green to red.
    auto image = showLoad (0.8f);
    EXPECT_EQ (monitor.getLoadText(), "80%");
    expectNear (image.getPixelAt (5, 10), barOverBackground (juce::Colours::green.interpolatedWith (juce::Colours::red, 0.6f)
                                                                                 .withAlpha ((juce::uint8) 204)));
    expectNear (image.getPixelAt (78, 10), image.getPixelAt (5, 10));
    expectNear (image.getPixelAt (82, 10), background());

    // Down to 0: the bar sinks by 5 % of its length, the colour follows the load at once.
    image = showLoad (0.0f);
    EXPECT_EQ (monitor.getLoadText(), "76%");
    expectNear (image.getPixelAt (5, 10), barOverBackground (juce::Colours::green.withAlpha ((juce::uint8) 194)));
    expectNear (image.getPixelAt (78, 10), background());

    // Above full load: a full red bar.
    image = showLoad (1.5f);
    EXPECT_EQ (monitor.getLoadText(), "100%");
    expectNear (image.getPixelAt (5, 10), juce::Colours::red);
    expectNear (image.getPixelAt (97, 10), juce::Colours::red);
}

TEST_F (CPU_MonitorTest, LoadThatIsNoNumberLeavesOnlyTheBackground)
{
    showLoad (0.8f);
    const auto image = showLoad (std::numeric_limits<float>::quiet_NaN());

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y), background()) << x << ", " << y;
}

TEST_F (CPU_MonitorTest, WildLoadsGiveABarWithinTheMeter)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    for (auto [load, shown] : { std::pair { infinity, 1.0f }, { -infinity, 0.0f }, { -3.0f, 0.325f }, { 1.0e30f, 1.0f } })
    {
        showLoad (0.5f);
        showLoad (load);
        EXPECT_FLOAT_EQ (monitor.getShownLoad(), shown) << load;
        EXPECT_EQ (monitor.getLoadText(), juce::String ((int) (shown * 100.0f)) + "%") << load;
    }
}
