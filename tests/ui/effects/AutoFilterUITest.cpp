/*
 * Checks the auto filter's panel and the reverb's, which holds a compact copy of the filter panel:
 * exact layouts, names, type selection and rendered pictures. Processors are changed directly, and
 * the message queue is then dispatched so that the panel can catch up before anything is compared.
 * The filter type is the delicate part, because the selector has fewer entries than there are
 * types and must show a type without writing its own entry back. Each processor outlives the panel
 * built on it, since the panel works on a reference to it.
 */
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/reverb/ReverbProcessor.h"
#include "ui/effects/editors/AutoFilterUI.h"
#include "ui/effects/editors/Reverb_Editor.h"
#include "support/ImageChecks.h"
#include "ui/effects/PanelShots.h"

namespace
{
    using P = AutoFilterProcessor::ParameterIndex;
    using R = ReverbProcessor::ParameterIndex;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** An auto filter prepared at 48 kHz and its panel. */
    class AutoFilterUITest  : public InstalledStyleSheet
    {
    protected:
        // The play head is set before the filter is prepared, and the panel is built last, on a
        // filter that already has its sample rate and design.
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            filter.setPlayHead (&filter.shared->playHead);
            filter.prepareToPlay (sampleRate, blockSize);
            ui = std::make_unique<AutoFilterUI> (filter);
        }

        void TearDown() override
        {
            // The panel goes first, while the style sheet it was built under is still installed.
            ui.reset();
            InstalledStyleSheet::TearDown();
        }

        const Dsp::Filter* design()
        {
            // The lock is held only while the pointer is fetched. Callers use the result as an
            // identity to compare, not to read the design through it.
            const juce::ScopedLock lock (filter.designLock);
            return filter.getDesign();
        }

        AutoFilterProcessor filter;
        std::unique_ptr<AutoFilterUI> ui;
    };
}

TEST_F (AutoFilterUITest, TheFullLayoutAtItsDefaultSize)
{
    EXPECT_EQ (ui->getBounds(), juce::Rectangle<int> (0, 0, 500, 312));
    EXPECT_EQ (ui->getName(), "ql filter control");
    // The 15-pixel strips frame the chart: resonance on its left, frequency below it (297 + 15 =
    // 312). The chart ends at 15 + 313 = 328, and after a gap of 4 the right column runs from 332
    // to 500.
    EXPECT_EQ (ui->getChart().getBounds(), juce::Rectangle<int> (15, 0, 313, 297));
    EXPECT_EQ (ui->getLfoGraph().getBounds(), juce::Rectangle<int> (347, 0, 153, 104));
    EXPECT_EQ (ui->getSlider (P::resIndex)->getBounds(), juce::Rectangle<int> (0, 0, 15, 297)) << "left of the chart";
    EXPECT_EQ (ui->getSlider (P::freqIndex)->getBounds(), juce::Rectangle<int> (15, 297, 313, 15)) << "under the chart";
    EXPECT_EQ (ui->getSlider (P::lfoAmountIndex)->getBounds(), juce::Rectangle<int> (332, 0, 15, 104));
    EXPECT_EQ (ui->getSlider (P::lfoFreqIndex)->getBounds(), juce::Rectangle<int> (347, 104, 153, 15));
    // Warp and phase share the 153 pixels under the graph; 153 / 2 is cut to 76, which leaves one
    // pixel unused at the right.
    EXPECT_EQ (ui->getSlider (P::warpIndex)->getBounds(), juce::Rectangle<int> (347, 119, 76, 15));
    EXPECT_EQ (ui->getSlider (P::phaseIndex)->getBounds(), juce::Rectangle<int> (423, 119, 76, 15));
    EXPECT_EQ (ui->getSlider (P::mixIndex)->getBounds(), juce::Rectangle<int> (332, 297, 168, 15));
    EXPECT_TRUE (ui->getSlider (P::enabledIndex)->getBounds().isEmpty());
    EXPECT_FALSE (ui->getTypeSelector().isVisible());

    EXPECT_EQ (ui->getSlider (P::resIndex)->getName(), "Res");
    EXPECT_EQ (ui->getSlider (P::freqIndex)->getName(), "Freq");
    EXPECT_TRUE (ui->getLfoGraph().isPadBound());
    // Comparing addresses shows that the pad edits the LFO's own frequency parameter and not one
    // that merely has the same value.
    EXPECT_EQ (ui->getLfoGraph().xParam, filter.lfoEffect.ObjectWithParamArray::getParameter (WaveGenProcessor::freqIndex));
}

TEST_F (AutoFilterUITest, TheCompactLayout)
{
    // The flag has to be set before the resize, because the layout runs as part of setSize and
    // reads it then.
    ui->compactLayout = true;
    ui->setSize (168, 200);

    EXPECT_EQ (ui->getChart().getBounds(), juce::Rectangle<int> (13, 0, 155, 136));
    // The 13-pixel strips keep their height, the least a slider has.
    EXPECT_EQ (ui->getSlider (P::freqIndex)->getBounds(), juce::Rectangle<int> (13, 136, 155, 13));
    EXPECT_EQ (ui->getSlider (P::resIndex)->getBounds(), juce::Rectangle<int> (0, 0, 13, 136));
    // The lower block starts one pixel below the frequency strip, which ends at 136 + 13 = 149.
    // The graph's 37 pixels and the last 13-pixel strip then fill the height: 150 + 37 + 13 = 200.
    EXPECT_EQ (ui->getLfoGraph().getBounds(), juce::Rectangle<int> (13, 150, 155, 37));
    EXPECT_EQ (ui->getSlider (P::lfoAmountIndex)->getBounds(), juce::Rectangle<int> (0, 150, 13, 37));
    EXPECT_EQ (ui->getSlider (P::lfoFreqIndex)->getBounds(), juce::Rectangle<int> (13, 187, 77, 13));
    EXPECT_EQ (ui->getSlider (P::warpIndex)->getBounds(), juce::Rectangle<int> (90, 187, 77, 13));

    // Controls without a place in this layout must end up with empty bounds and not keep those of
    // the full layout.
    for (const auto unplaced : { P::enabledIndex, P::mixIndex, P::phaseIndex })
        EXPECT_TRUE (ui->getSlider (unplaced)->getBounds().isEmpty()) << unplaced;

    // The short names stay through the processor's change messages.
    filter.getEffectParameter (P::freqIndex).setNormalisedValue (0.3f, true, 0.0);
    // The change above makes the panel refresh its sliders, which is the moment when a short name
    // could be replaced by the parameter's own.
    dispatchMessages();
    EXPECT_EQ (ui->getSlider (P::lfoFreqIndex)->getName(), "Freq");
    EXPECT_EQ (ui->getSlider (P::lfoAmountIndex)->getName(), "%");
}

TEST_F (AutoFilterUITest, TheHiddenSelectorMirrorsTheTypeAndNeverSetsItAgain)
{
    for (const auto type : { 1, 2, 3, 4, 5, 6, 7, 8, 9 })
    {
        SCOPED_TRACE (type);
        filter.setFilterType (type);
        // Taken before the messages are dispatched: if the panel answered the change by setting
        // the type again, a new design would be installed and the address would differ afterwards.
        const auto* installed = design();
        dispatchMessages();

        EXPECT_EQ (filter.filterType, type);
        EXPECT_EQ (design(), installed) << "a mirrored type is not applied once more";
        // Type 3 is the telling case: it shows index 1, which stands for type 2, so a selector
        // that wrote its entry back would turn 3 into 2.
        EXPECT_EQ (ui->getTypeSelector().getSelectedIndex(), BrickWallChart::indexForType (type));
    }

    // Type 9 has no icon: the selector shows none.
    EXPECT_EQ (ui->getTypeSelector().getIcon (ui->getTypeSelector().getSelectedIndex()), nullptr);

    // Unlike a mirrored change, a pick made in the selector has to reach the filter: index 4
    // stands for type 6.
    ui->getTypeSelector().setSelectedIndex (4);
    dispatchMessages();
    EXPECT_EQ (filter.filterType, 6) << "a pick in the selector is a low shelf";
}

TEST_F (AutoFilterUITest, StoredTypesSurviveOpeningAndReloading)
{
    for (const auto type : { 1, 2, 3, 4, 5, 6, 7, 8 })
    {
        SCOPED_TRACE (type);
        filter.setFilterType (type);
        juce::ValueTree state ("state");
        filter.saveExtraState (state);

        // The state is restored once before the panel exists and once while it is open, since each
        // order reaches the selector by a different way. Type 3 would come back as 2 if either
        // wrote the shown entry back.
        AutoFilterProcessor reloaded;
        reloaded.restoreExtraState (state);
        AutoFilterUI panel (reloaded);
        dispatchMessages();
        reloaded.restoreExtraState (state);
        dispatchMessages();

        EXPECT_EQ (reloaded.filterType, type);
    }
}

TEST_F (AutoFilterUITest, Screenshot)
{
    showWhilePlaying (*ui, filter, sampleRate, blockSize);
    const auto shot = panelShot (*ui, sheet);
    EXPECT_EQ (shot.getHeight(), 312);
    saveArtifact (shot, "AutoFilterUI-500x312");
}

//==============================================================================
namespace
{
    /** A reverb and its panel. */
    class Reverb_EditorTest  : public InstalledStyleSheet
    {
    protected:
        // Built on request and not in SetUp, so that a test can first rename a parameter or remove
        // the send filter; the editor takes both into account when it is constructed.
        std::unique_ptr<Reverb_Editor> makeEditor()
        {
            return std::make_unique<Reverb_Editor> (reverb);
        }

        ReverbProcessor reverb;
    };
}

TEST_F (Reverb_EditorTest, KnobBlockCompactFilterAndMixStrip)
{
    auto ui = makeEditor();
    EXPECT_EQ (ui->getBounds(), juce::Rectangle<int> (0, 0, 400, 200));
    // The ASSERT stops the test here if the count is wrong, before the loop below asks for sliders
    // by index.
    ASSERT_EQ (ui->getNumSliders(), 5) << "no control for Freeze";

    // The four knobs form a 200-pixel square. With gaps of 4, the filter takes 204 to 372 and the
    // mix strip 376 to 396, which leaves 4 at the right edge.
    const struct { int index; juce::Rectangle<int> bounds; const char* name; } knobs[] {
        { R::sizeIndex,     { 0, 0, 100, 100 },     "Size" },
        { R::dampingIndex,  { 100, 0, 100, 100 },   "Damping" },
        { R::widthIndex,    { 0, 100, 100, 100 },   "Width" },
        { R::preDelayIndex, { 100, 100, 100, 100 }, "PreDelay" },
        { R::mixIndex,      { 376, 0, 20, 200 },    "Mix" },
    };

    for (const auto& k : knobs)
    {
        EXPECT_EQ (ui->getSlider (k.index)->getBounds(), k.bounds) << k.name;
        EXPECT_EQ (ui->getSlider (k.index)->getName(), k.name);
        ASSERT_NE (ui->getSlider (k.index)->getNameLabel(), nullptr);
        EXPECT_EQ (ui->getSlider (k.index)->getNameLabel()->getText(), k.name);
    }

    auto* filterPanel = dynamic_cast<AutoFilterUI*> (ui->getFilterEditor());
    ASSERT_NE (filterPanel, nullptr);
    EXPECT_TRUE (filterPanel->compactLayout);
    EXPECT_EQ (filterPanel->getBounds(), juce::Rectangle<int> (204, 0, 168, 200));
    EXPECT_EQ (filterPanel->getChart().getBounds(), juce::Rectangle<int> (13, 0, 155, 136));

    // 232 is the width at which nothing is left for the filter: 200 for the knobs, two gaps of 4,
    // the strip of 20 and the right margin of 4. The strip moves to 200 + 8 = 208.
    ui->setSize (232, 200);
    EXPECT_EQ (filterPanel->getWidth(), 0);
    EXPECT_EQ (ui->getSlider (R::mixIndex)->getX(), 208) << "8 pixels right of the knob block";
}

TEST_F (Reverb_EditorTest, LongNamesAreCutAndNoSendFilterLeavesTheLayout)
{
    reverb.getEffectParameter (R::sizeIndex).setName ("Room Size Large");
    reverb.sendFilter.reset();
    auto ui = makeEditor();

    // Names are cut to ten characters, and the space that happens to be the tenth is kept.
    EXPECT_EQ (ui->getSlider (R::sizeIndex)->getName(), "Room Size ");
    EXPECT_EQ (ui->getFilterEditor(), nullptr);
    // The mix strip stays where it is with a filter, so the filter's area is left empty.
    EXPECT_EQ (ui->getSlider (R::mixIndex)->getBounds(), juce::Rectangle<int> (376, 0, 20, 200));
}

TEST_F (Reverb_EditorTest, Screenshot)
{
    reverb.setPlayHead (&reverb.shared->playHead);
    reverb.prepareToPlay (sampleRate, blockSize);
    auto ui = makeEditor();
    runWhileShown (*ui, 300);
    const auto shot = panelShot (*ui, sheet);
    saveArtifact (shot, "Reverb_Editor-400x200");

    // The send filter's chart draws its low-pass curve as a light line over the dark chart:
    // level through the pass band, then falling past the cut-off towards the chart's right end.
    auto* filterPanel = dynamic_cast<AutoFilterUI*> (ui->getFilterEditor());
    ASSERT_NE (filterPanel, nullptr);
    auto& chart = filterPanel->getChart();
    // The chart's bounds are relative to the filter panel; adding the panel's position turns them
    // into coordinates of the picture: (13, 0) + (204, 0) = (217, 0).
    const auto area = chart.getBounds() + filterPanel->getPosition();

    // Below the chart's corner button, clear of the frame.
    const juce::Range<int> rows (area.getY() + 25, area.getBottom() - 3);
    const auto columnAt = [&area] (float fraction) { return area.getX() + juce::roundToInt ((float) area.getWidth() * fraction); };

    // The curve is located as the brightest pixel of a column. The tests below compare with this
    // row, so no absolute height is assumed.
    const auto passBand = brightestRow (shot, columnAt (0.15f), rows);
    EXPECT_LE (std::abs (brightestRow (shot, columnAt (0.3f), rows) - passBand), 2) << "level through the pass band";
    // Rows count downwards, so a greater row means a lower level.
    EXPECT_GT (brightestRow (shot, columnAt (0.95f), rows), passBand + 30) << "falling past the cut-off";
}
