#include "base/style/DrawingHelpers.h"
#include "base/style/ScreenGeometry.h"
#include "dsp/blocks/SampleFifo.h"
#include "effects/graphic_eq/GraphicEQProcessor.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "support/GuiTestSupport.h"
#include "ui/effects/editors/GraphicEQUI.h"
#include "ui/effects/editors/RingModUI.h"
#include "ui/effects/graphs/AmpOscScope.h"

#include <functional>

/*  Panels drawn where a rack row or an effect's panel places them: at an offset inside a parent.
    Each case reads pixels of the parent's picture that a panel drawing in the wrong place, past
    its edges or with the wrong edge light gets wrong.
*/
namespace
{
    /** The parent's picture: its background, then the panel and its children at their place. */
    juce::Image pictureOf (juce::Component& parent, juce::Colour background)
    {
        juce::Image image (juce::Image::ARGB, parent.getWidth(), parent.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (background);
        parent.paintEntireComponent (g, true);
        return image;
    }

    bool isNear (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()) < 6;
    }

    bool isBackground (juce::Colour pixel, juce::Colour background)     { return isNear (pixel, background); }

    /** Brightness of the pixel in the middle of each face of the panel's rim: top, bottom. */
    std::pair<float, float> topAndBottomEdges (const juce::Image& image, juce::Rectangle<int> panel)
    {
        return { image.getPixelAt (panel.getCentreX(), panel.getY() + 1).getBrightness(),
                 image.getPixelAt (panel.getCentreX(), panel.getBottom() - 2).getBrightness() };
    }

    class PanelPlacement  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            scopeQueue.setSize (1024);
        }

        void TearDown() override
        {
            panels.clear();
            InstalledStyleSheet::TearDown();
        }

        GraphicEQProcessor equaliser;
        RingModProcessor ringModulator;
        SampleFifo scopeQueue;
        juce::OwnedArray<juce::Component> panels;
    };
}

TEST_F (PanelPlacement, PanelsDrawWithinTheirOwnBoundsWhereverTheirParentPutsThem)
{
    const auto background = juce::Colours::magenta;

    struct Case
    {
        const char* name;
        std::function<juce::Component* ()> make;
        juce::Point<int> offset;
        std::function<void (const juce::Image&, juce::Rectangle<int>)> check;
    };

    const Case cases[] {
        // A rack row places panels at (20, 22): the box fills the panel and its rim runs along
        // all four edges of it.
        { "graphic-eq-at-offset",
          [&] { return new GraphicEQUI (equaliser); },
          { 20, 22 },
          [&] (const juce::Image& image, juce::Rectangle<int> panel)
          {
              const auto box = sheet.findColour (StyleSheet::schemeDeepBackgroundId);
              const juce::Point<int> rim[] { { panel.getX() + 1, panel.getCentreY() }, { panel.getRight() - 2, panel.getCentreY() },
                                             { panel.getCentreX(), panel.getY() + 1 }, { panel.getCentreX(), panel.getBottom() - 2 } };

              for (auto p : rim)
                  EXPECT_FALSE (isBackground (image.getPixelAt (p.x, p.y), background)) << p.toString();

              const auto inside = image.getPixelAt (panel.getX() + 10, panel.getY() + 10);
              EXPECT_LT (std::abs (inside.getBrightness() - box.getBrightness()), 0.1f) << inside.toString();
              EXPECT_TRUE (isBackground (image.getPixelAt (panel.getRight() + 2, panel.getBottom() + 2), background));
          } },

        // The oscilloscope sits behind the panel's face: lit from above, its top edge is in
        // shadow and its bottom edge catches the light, in the dark scheme as in the light one.
        { "oscilloscope-at-offset",
          [&] { auto* scope = new AmpOscScope (&scopeQueue); scope->stopTimer(); scope->setDrift (0.0f, 0.0f); scope->setSize (280, 120); return scope; },
          { 30, 40 },
          [&] (const juce::Image& image, juce::Rectangle<int> panel)
          {
              ASSERT_FALSE (isLightScheme());
              const auto [top, bottom] = topAndBottomEdges (image, panel);
              EXPECT_LT (top + 0.1f, bottom) << top << " " << bottom;
          } },

        // The frequency fader runs along the panel's bottom edge, 13 pixels high, and nothing
        // of it hangs below the panel.
        { "ring-modulator-at-offset",
          [&] { return new RingModUI (ringModulator); },
          { 20, 22 },
          [&] (const juce::Image& image, juce::Rectangle<int> panel)
          {
              auto* fader = dynamic_cast<RingModUI*> (panels.getLast())->getSlider (RingModProcessor::ParameterIndex::freqIndex);
              ASSERT_NE (fader, nullptr);
              EXPECT_EQ (fader->getHeight(), 13);
              EXPECT_EQ (fader->getBottom(), panel.getHeight());

              // The picture shows the fader whole, down to its lowest row.
              juce::Image own (juce::Image::ARGB, fader->getWidth(), fader->getHeight(), true);
              {
                  juce::Graphics g (own);
                  g.fillAll (background);
                  g.drawImageAt (fader->createComponentSnapshot (fader->getLocalBounds()), 0, 0);
              }

              const auto lowest = fader->getHeight() - 1;
              int differing = 0;

              for (int x = 0; x < fader->getWidth(); ++x)
                  differing += isNear (own.getPixelAt (x, lowest),
                                       image.getPixelAt (panel.getX() + fader->getX() + x, panel.getY() + fader->getY() + lowest)) ? 0 : 1;

              EXPECT_EQ (differing, 0);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* panel = panels.add (c.make());

        juce::Component parent;
        parent.setSize (panel->getWidth() + c.offset.x + 40, panel->getHeight() + c.offset.y + 40);
        parent.addAndMakeVisible (panel);
        panel->setTopLeftPosition (c.offset);

        // Under the light: the light falls from the top centre of the display.
        const auto geometry = ScreenGeometry::of (*panel);
        parent.setTopLeftPosition (geometry.displayCentre().x - c.offset.x - panel->getWidth() / 2, 0);

        if (auto* scope = dynamic_cast<AmpOscScope*> (panel))
        {
            const std::vector<float> silence (AmpOscScope::ringLength, 0.0f);
            scopeQueue.write (silence.data(), (int) silence.size());
            scope->resized();
        }

        const auto image = pictureOf (parent, background);
        c.check (image, panel->getBounds());
        saveArtifact (image, c.name);
        parent.removeChildComponent (panel);
    }
}
