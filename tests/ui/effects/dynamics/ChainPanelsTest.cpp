/*
 * Checks that four effects create the right editor panels, and that the overdrive and Sarvoni
 * panels place their children at exact pixel positions. Both layout tests build a processor, put
 * its panel on top and compare bounds at the default size. They then prepare and enable the
 * processor, run it while the panel is shown and save a picture. Last, they shrink the panel to 8
 * x 8 and paint once more, which passes if nothing breaks.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/limiter/LimiterProcessor.h"
#include "effects/multiband_compressor/MBandCompressorProcessor.h"
#include "effects/overdrive/OverdriveProcessor.h"
#include "effects/sarvoni/SarvoniProcessor.h"
#include "ui/effects/PanelShots.h"
#include "ui/effects/editors/GraphicEQUI.h"
#include "ui/effects/editors/LimiterUI.h"
#include "ui/effects/editors/MBandCompressorUI.h"
#include "ui/effects/editors/MultiBandEQ_UI.h"
#include "ui/effects/editors/OverdriveUI.h"
#include "ui/effects/editors/SarvoniProcessorUI.h"

namespace
{
    using R = juce::Rectangle<int>;
    using ChainPanelsTest = InstalledStyleSheet;

    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 512;

    // A slider without a label and one whose label is hidden both count as showing no name.
    bool showsName (const VL_Slider& slider)
    {
        const auto* label = slider.getNameLabel();
        return label != nullptr && label->isVisible();
    }

    template <typename Panel>
    bool makesPanel (int effectType)
    {
        auto effect = createInternalEffect (effectType);
        // An unknown effect type leaves the pointer null, and dynamic_cast of null is null, so the
        // caller sees false instead of a crash. As the later local, panel is destroyed before
        // effect.
        const std::unique_ptr<juce::Component> panel (effect != nullptr ? effect->createPanel() : nullptr);
        return dynamic_cast<Panel*> (panel.get()) != nullptr;
    }
}

TEST_F (ChainPanelsTest, TheFourEffectsGetTheirPanels)
{
    EXPECT_TRUE (makesPanel<LimiterUI> (LimiterProcessor::effectTypeNumber));
    EXPECT_TRUE (makesPanel<MBandCompressorUI> (MBandCompressorProcessor::effectTypeNumber));
    EXPECT_TRUE (makesPanel<OverdriveUI> (OverdriveProcessor::effectTypeNumber));
    EXPECT_TRUE (makesPanel<SarvoniProcessorUI> (SarvoniProcessor::effectTypeNumber));
}

TEST_F (ChainPanelsTest, OverdriveLaysItsChainOutSideBySide)
{
    // Declared before the panel, which refers to it, so that it is destroyed after the panel.
    OverdriveProcessor processor;
    OverdriveUI panel (processor);
    using P = OverdriveProcessor::ParameterIndex;

    EXPECT_EQ (panel.getBounds(), R (0, 0, 700, 220));
    // Asserted, since the lookups by index below rely on it. Ten sliders are placed and five are
    // not, which makes 15.
    ASSERT_EQ (panel.getNumSliders(), 15);
    EXPECT_EQ (panel.getSlider (P::preGainIndex)->getBounds(), R (0, 0, 20, 220));
    EXPECT_EQ (panel.getScope().getBounds(), R (24, 12, 280, 120));

    // The knobs are 53 wide and 54 apart, so the last ends at 250 + 53 = 303, just inside the
    // scope's right edge at 304.
    const int knobX[] { 24, 88, 142, 196, 250 };

    for (int k = 0; k < 5; ++k)
    {
        // Relies on the five knob parameters having consecutive indices from fattenIndex on.
        EXPECT_EQ (panel.getSlider (P::fattenIndex + k)->getBounds(), R (knobX[k], 136, 53, 84)) << k;
        EXPECT_TRUE (panel.getSlider (P::fattenIndex + k)->alwaysKnob) << k;
    }

    ASSERT_NE (panel.getEqEditor(), nullptr);
    auto* eq = dynamic_cast<MultiBandEQ_UI*> (panel.getEqEditor());
    ASSERT_NE (eq, nullptr);
    EXPECT_EQ (eq->getBounds(), R (308, 12, 140, 203));
    EXPECT_EQ (panel.getCurveGraph().getBounds(), R (472, 12, 188, 188));

    // The threshold slider ends at 455 + 15 = 470, two pixels left of the curve graph, and shares
    // its height. The ratio slider starts at 200, exactly where the graph ends.
    EXPECT_EQ (panel.getSlider (P::thresholdIndex)->getBounds(), R (455, 12, 15, 188));
    EXPECT_EQ (panel.getSlider (P::ratioIndex)->getBounds(), R (472, 200, 188, 15));
    EXPECT_EQ (panel.getSlider (P::gainIndex)->getBounds(), R (665, 12, 15, 188));
    EXPECT_EQ (panel.getSlider (P::mixIndex)->getBounds(), R (682, 12, 15, 188));

    // These sliders exist but get no area, so they can neither be seen nor clicked.
    for (int unplaced : { P::enabledIndex, P::loIndex, P::midIndex, P::midHiIndex, P::hiIndex })
        EXPECT_TRUE (panel.getSlider (unplaced)->getBounds().isEmpty()) << unplaced;

    for (int i = 0; i < panel.getNumSliders(); ++i)
        EXPECT_FALSE (showsName (*panel.getSlider (i))) << i;

    // The play head and prepareToPlay come before the processor is run by showWhilePlaying.
    processor.setPlayHead (&processor.shared->playHead);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.enabledParam.setUnitValue (1.0f);
    showWhilePlaying (panel, processor, sampleRate, blockSize);
    saveArtifact (panelShot (panel, sheet), "OverdriveUI");

    panel.setSize (8, 8);
    panelShot (panel, sheet);
}

TEST_F (ChainPanelsTest, SarvoniShowsItsEqualiserWithTwoSwitchesAndTwoKnobs)
{
    SarvoniProcessor processor;
    SarvoniProcessorUI panel (processor);
    using P = SarvoniProcessor::ParameterIndex;

    EXPECT_EQ (panel.getBounds(), R (0, 0, 670, 280));
    ASSERT_NE (dynamic_cast<GraphicEQUI*> (panel.getEqEditor()), nullptr);
    EXPECT_EQ (panel.getEqEditor()->getBounds(), R (0, 4, 612, 276));

    // The right column starts 4 pixels after the equaliser's edge at 612. The two buttons touch at
    // 26, and the knobs follow with gaps of 4: 48 to 52, then 162 to 166.
    EXPECT_EQ (panel.getLimitButton().getBounds(), R (616, 4, 50, 22));
    EXPECT_EQ (panel.getFilterButton().getBounds(), R (616, 26, 50, 22));
    // The qualified name picks the lookup of ObjectWithParamArray, whatever other getParameter the
    // processor has. The comparison shows that button and processor share one parameter.
    EXPECT_EQ (panel.getLimitButton().getMidiParam(), processor.ObjectWithParamArray::getParameter (P::useLimiterIndex));
    EXPECT_EQ (panel.getFilterButton().getMidiParam(), processor.ObjectWithParamArray::getParameter (P::filterMixIndex));

    EXPECT_EQ (panel.getSlider (P::qIndex)->getBounds(), R (616, 52, 50, 110));
    EXPECT_EQ (panel.getSlider (P::mixIndex)->getBounds(), R (616, 166, 50, 110));

    for (int i = 0; i < panel.getNumSliders(); ++i)
    {
        EXPECT_TRUE (panel.getSlider (i)->alwaysKnob) << i;

        if (i != P::qIndex && i != P::mixIndex)
            EXPECT_TRUE (panel.getSlider (i)->getBounds().isEmpty()) << i;
    }

    processor.setPlayHead (&processor.shared->playHead);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.enabledParam.setUnitValue (1.0f);
    showWhilePlaying (panel, processor, sampleRate, blockSize);
    saveArtifact (panelShot (panel, sheet), "SarvoniProcessorUI");

    panel.setSize (8, 8);
    panelShot (panel, sheet);
}
