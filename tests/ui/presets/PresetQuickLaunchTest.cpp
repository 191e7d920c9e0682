/*
 * Drives the quick-launch row and its slot buttons with resizes, simulated clicks and destruction,
 * and checks what happens to the preset processor behind them. Row and processor share
 * quickLaunchNames: a new row fills its slots from that list, and the list holds the slots' names
 * once the row is gone. A click on a holding slot starts a load that ends later, so the tests pump
 * messages before they look at the loaded preset.
 */
#include "PresetControlsFixture.h"

#include "ui/presets/PresetQuickLaunch.h"
#include "base/style/StyleSheet.h"

class QuickLaunch  : public PresetControlsFixture
{
protected:
    void SetUp() override
    {
        writePreset ("User/One.fx", 0.1f);
        writePreset ("User/Two.fx", 0.2f);
        // Called after both writes, so the listing is made with the files in place.
        processor.getPresetFileNames();
    }
};

TEST_F (QuickLaunch, ShowsAsManySlotsAsFitAndHidesTheRestWithTheirNames)
{
    processor.quickLaunchNames = { "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9" };
    PresetQuickLaunch row (&processor);

    row.setSize (450, 35);
    // Taking 4 px off each end of 450 leaves 442, or 110.5 for each of four slots. The left edges
    // 4, 114.5, 225 and 335.5 are cut to whole pixels.
    const int xs[] = { 4, 114, 225, 335 };

    for (int slot = 0; slot < PresetQuickLaunch::numSlots; ++slot)
    {
        auto* button = row.getButton (slot);
        EXPECT_EQ (button->isVisible(), slot < 4) << slot;
        EXPECT_EQ (button->name, "s" + juce::String (slot));

        if (slot < 4)
            EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (xs[slot], 4, 110, 27));
    }

    row.setSize (2000, 35);

    for (int slot = 0; slot < PresetQuickLaunch::numSlots; ++slot)
        EXPECT_TRUE (row.getButton (slot)->isVisible()) << slot;
}

TEST_F (QuickLaunch, AFreeSlotStoresTheLoadedPresetAndAHoldingSlotLoadsOrEmpties)
{
    PresetQuickLaunch row (&processor);
    row.setSize (1000, 35);
    auto& slot = *row.getButton (0);

    // Nothing loaded yet: the slot stays free.
    clickAt (slot, 10.0f, 10.0f);
    EXPECT_TRUE (slot.name.isEmpty());

    ASSERT_TRUE (load ("Two"));
    clickAt (slot, 10.0f, 10.0f);
    EXPECT_EQ (slot.name, "Two");
    EXPECT_TRUE (slot.showsCurrentPreset());

    ASSERT_TRUE (load ("One"));
    EXPECT_FALSE (slot.showsCurrentPreset());

    // A width of 200 pins the border between the two click areas: x = 175 still loads the held
    // preset, x = 176 empties the slot.
    slot.setSize (200, 27);
    clickAt (slot, 175.0f, 10.0f);
    // Waits for the load to end as well as for the name, so the next click does not arrive in the
    // middle of a load.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor.getCurrentPresetName() == "Two" && ! processor.isBusyLoading(); }));
    EXPECT_EQ (slot.name, "Two");

    clickAt (slot, 176.0f, 10.0f);
    EXPECT_TRUE (slot.name.isEmpty());
    EXPECT_EQ (processor.getCurrentPresetName(), "Two");
}

TEST_F (QuickLaunch, TheLoadedPresetsSlotIsDrawnInTheAccentColour)
{
    ASSERT_TRUE (load ("Two"));
    processor.quickLaunchNames = { "One", "Two" };
    PresetQuickLaunch row (&processor);
    row.setSize (1000, 35);

    // Counts the pixels of the name area that are close to the accent colour.
    const auto accentPixels = [&row] (int slot)
    {
        auto& button = *row.getButton (slot);
        const auto image = button.createComponentSnapshot (button.getLocalBounds());
        const auto accent = button.findColour (StyleSheet::schemeAccentId);
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth() - 39; ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // The three channel differences are added up: a pixel off by 9 in each channel
                // (27) counts, one off by 10 in each (30) does not.
                const auto distance = std::abs (p.getRed() - accent.getRed()) + std::abs (p.getGreen() - accent.getGreen())
                                    + std::abs (p.getBlue() - accent.getBlue());
                count += distance < 30 ? 1 : 0;
            }

        return count;
    };

    EXPECT_FALSE (row.getButton (0)->showsCurrentPreset());
    EXPECT_TRUE (row.getButton (1)->showsCurrentPreset());
    EXPECT_EQ (accentPixels (0), 0);
    EXPECT_GT (accentPixels (1), 0);
}

TEST_F (QuickLaunch, ReadsTheFavouritesAndWritesTenBack)
{
    // As a root processor does at start: the settings name the file they are saved to.
    processor.loadSettings();
    processor.quickLaunchNames = { "One", "", "Two" };

    {
        PresetQuickLaunch row (&processor);
        EXPECT_EQ (row.getButton (0)->name, "One");
        EXPECT_TRUE (row.getButton (1)->name.isEmpty());
        EXPECT_EQ (row.getButton (2)->name, "Two");

        for (int slot = 3; slot < PresetQuickLaunch::numSlots; ++slot)
            EXPECT_TRUE (row.getButton (slot)->name.isEmpty()) << slot;

        // Set on the button alone. The list is read only after this block has destroyed the row.
        row.getButton (5)->name = "One";
    }

    // Three names went in and ten come out: free slots are written too, so that "One" keeps its
    // index 5.
    ASSERT_EQ (processor.quickLaunchNames.size(), 10);
    EXPECT_EQ (processor.quickLaunchNames[5], "One");

    // The row saved them with the settings: a new processor of the same name reads them.
    PresetTestProcessor reopened;
    reopened.loadSettings();
    PresetQuickLaunch row (&reopened);
    EXPECT_EQ (row.getButton (0)->name, "One");
    EXPECT_EQ (row.getButton (2)->name, "Two");
    EXPECT_EQ (row.getButton (5)->name, "One");
}
