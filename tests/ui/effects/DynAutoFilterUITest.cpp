/*
 * Checks the dynamic filter's panel, where a family box and a type box choose the design, four
 * sliders set its parameters and a display draws its response and takes drags. Picks go through
 * the boxes as a user's would, and the outcome is read back from the processor's design under its
 * lock, so that box and filter are compared rather than the box alone. Changing the design also
 * renames the sliders and can give the display another vertical parameter. One test installs a
 * made-up design with a flat response to reach drawing cases at the edges.
 */
#include "effects/dynamic_filter/DynFilterProcessor.h"
#include "ui/effects/editors/DynAutoFilterUI.h"
#include "ui/effects/PanelShots.h"

#include <cmath>
#include <limits>

namespace
{
    using P = DynFilterProcessor::ParameterIndex;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** A design whose response is the same value at every frequency. */
    class ConstantFilter  : public Dsp::Filter
    {
    public:
        explicit ConstantFilter (double valueToAnswer) : Dsp::Filter (nullptr, 0, 1, 0, 0), value (valueToAnswer) {}

        // The test that installs this filter only draws its response and plays no audio, so
        // processing has nothing to do.
        void process (int, float* const*, int) noexcept override {}
        void reset() noexcept override {}
        int getNumChannels() const noexcept override                    { return 2; }
        Dsp::Complex response (double) const noexcept override          { return { value, 0.0 }; }
        double getMaxPoleRadius() const noexcept override               { return 0.0; }

    protected:
        void applyParams (const Dsp::Params&) noexcept override {}

    private:
        double value;
    };

    /** The number of line segments of a path (its curve). */
    int lineCount (const juce::Path& path)
    {
        int lines = 0;

        // Moves are not counted, so a curve through n points gives n - 1, and an empty path gives
        // 0.
        for (juce::Path::Iterator it (path); it.next();)
            lines += it.elementType == juce::Path::Iterator::lineTo ? 1 : 0;

        return lines;
    }

    /** A dynamic filter prepared at 48 kHz and its panel. */
    class DynAutoFilterUITest  : public InstalledStyleSheet
    {
    protected:
        void SetUp() override
        {
            InstalledStyleSheet::SetUp();
            filter.setPlayHead (&filter.shared->playHead);
            filter.prepareToPlay (sampleRate, blockSize);
            ui = std::make_unique<DynAutoFilterUI> (filter);
        }

        void TearDown() override
        {
            // The panel goes while the style sheet is still installed; as a member it would
            // outlive it.
            ui.reset();
            InstalledStyleSheet::TearDown();
        }

        /** A user's pick in a box, delivered as the framework delivers it. */
        void pick (juce::ComboBox& box, int id)
        {
            // The box's handler runs within this call, and the dispatch after it delivers whatever
            // was posted in turn. JUCE sends no change for an id that is already selected.
            box.setSelectedId (id, juce::sendNotificationSync);
            dispatchMessages();
        }

        void choose (int family, int type)
        {
            // The family comes first, because changing it refills the type box and may move its
            // selection.
            pick (ui->getFamilyBox(), family);
            pick (ui->getTypeBox(), type);
        }

        juce::Point<int> designIds()
        {
            // Both ids are read under one lock, so they belong to the same design even if it is
            // exchanged in between calls.
            const juce::ScopedLock lock (filter.designLock);
            return { filter.getDesign()->getFamilyId(), filter.getDesign()->getTypeId() };
        }

        double designValue (int paramId)
        {
            const juce::ScopedLock lock (filter.designLock);
            const auto* design = filter.getDesign();
            // The id names a kind of parameter, such as the frequency, while its position depends
            // on the design, so it is looked up first.
            return design->getParam (design->findParamId (paramId));
        }

        MidiParam& parameter (P index)  { return filter.getEffectParameter (index); }

        DynFilterProcessor filter;
        std::unique_ptr<DynAutoFilterUI> ui;
    };
}

TEST_F (DynAutoFilterUITest, OpensOnTheDesignInUseWithoutExchangingIt)
{
    // Kept for its address alone and never dereferenced.
    const Dsp::Filter* before = nullptr;

    {
        const juce::ScopedLock lock (filter.designLock);
        before = filter.getDesign();
    }

    // Gives anything posted while the panel was built time to arrive. A selection handled now
    // would install a new design and change the address compared below.
    dispatchMessages();

    EXPECT_EQ (ui->getFamilyBox().getText(), "RBJ Biquad");
    EXPECT_EQ (ui->getTypeBox().getText(), "Band Pass 2");
    EXPECT_EQ (ui->getName(), "ql filter control");

    const juce::ScopedLock lock (filter.designLock);
    EXPECT_EQ (filter.getDesign(), before) << "opening the panel leaves the sound alone";
}

TEST_F (DynAutoFilterUITest, LayoutAtTheDefaultSize)
{
    EXPECT_EQ (ui->getBounds(), juce::Rectangle<int> (0, 0, 400, 200));
    EXPECT_EQ (ui->getFamilyBox().getBounds(), juce::Rectangle<int> (5, 0, 100, 20));
    EXPECT_EQ (ui->getTypeBox().getBounds(), juce::Rectangle<int> (5, 35, 100, 20));
    EXPECT_EQ (ui->getDisplay().getBounds(), juce::Rectangle<int> (105, 0, 290, 200));
    // The loop below asks for sliders 0 to 3, so a wrong count stops the test first.
    ASSERT_EQ (ui->getNumSliders(), 4);

    // The columns start at x = 5, 30, 55 and 80, so the last one ends at 105, where the display
    // begins.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (ui->getSlider (i)->getBounds(), juce::Rectangle<int> (5 + 25 * i, 60, 25, 140)) << i;
}

TEST_F (DynAutoFilterUITest, AFamilyChangeKeepsTheTypeItOffersElseTheFirst)
{
    // Each row sets up a family and type, changes the family alone and names the type that must be
    // selected then: 7 survives the step from family 1 to 2, while 3 falls back to 1.
    const struct { int fromFamily, type, toFamily, expected; } changes[] {
        { 1, 7, 2, 7 },     // "High Shelf" is offered by both
        { 1, 3, 2, 1 },     // "Band Pass 1" only by the RBJ family
        { 1, 4, 6, 4 },     // the band passes share their id
        { 2, 8, 5, 1 },     // no shelves in the elliptic family
        { 1, 9, 8, 1 },     // "Two-Pole"
    };

    for (const auto& c : changes)
    {
        SCOPED_TRACE (testing::Message() << c.fromFamily << "/" << c.type << " -> " << c.toFamily);
        choose (c.fromFamily, c.type);
        // The starting point has to be right, or the result after the change would prove nothing.
        ASSERT_EQ (designIds(), juce::Point<int> (c.fromFamily, c.type));

        pick (ui->getFamilyBox(), c.toFamily);
        // Box and design are checked separately, so the panel cannot show one type while another
        // is in use.
        EXPECT_EQ (ui->getTypeBox().getSelectedId(), c.expected);
        EXPECT_EQ (designIds(), juce::Point<int> (c.toFamily, c.expected));
    }
}

TEST_F (DynAutoFilterUITest, ValuesCarryOverAndTheKnobsAndPadFollowTheDesign)
{
    choose (1, 7);
    // Moves the frequency to a chosen place, so the check after the family change compares against
    // a value that was set on purpose.
    parameter (P::freqIndex).setNormalisedValue (0.6f, true, 0.0);
    const auto frequency = designValue (Dsp::idFrequency);

    EXPECT_EQ (ui->getSlider (P::levelIndex)->getName(), "Gain");
    EXPECT_EQ (ui->getDisplay().xParam, &parameter (P::freqIndex));
    EXPECT_EQ (ui->getDisplay().yParam, &parameter (P::levelIndex)) << "a shelf moves its gain";

    pick (ui->getFamilyBox(), 2);
    EXPECT_NEAR (designValue (Dsp::idFrequency), frequency, 1.0e-6 * frequency) << "the frequency carries over by id";

    choose (1, 1);
    EXPECT_EQ (ui->getSlider (P::widthIndex)->getName(), "Q");
    EXPECT_EQ (ui->getDisplay().yParam, &parameter (P::widthIndex));

    choose (4, 1);
    EXPECT_EQ (ui->getSlider (P::levelIndex)->getName(), "Stop");
    // The parameter that was "Gain" above now has another name and range: both come from the
    // design, not from the parameter's index.
    EXPECT_EQ (parameter (P::levelIndex).getNormalisableRange().start, 3.0f);
    EXPECT_EQ (parameter (P::levelIndex).getNormalisableRange().end, 60.0f);
    // The axis kept is the one left by the choice before, where the pad moved "Q".
    EXPECT_EQ (ui->getDisplay().yParam, &parameter (P::widthIndex)) << "no BW, Gain or Q: the pad keeps its axes";

    // A label shows a value that just changed for a moment, then its knob's name.
    for (int i = 0; i < ui->getNumSliders(); ++i)
    {
        EXPECT_EQ (ui->getSlider (i)->getName(), parameter ((P) i).getName (10)) << i;

        // Labels still showing a value are skipped, since how long they do so depends on timing.
        if (! ui->getSlider (i)->getNameLabel()->isShowingValue())
            EXPECT_EQ (ui->getSlider (i)->getNameLabel()->getText(), parameter ((P) i).getName (10)) << i;
    }
}

TEST_F (DynAutoFilterUITest, BoxesWithoutADesignKeepTheFilter)
{
    choose (3, 2);
    ASSERT_EQ (designIds(), juce::Point<int> (3, 2));

    // Id 0 clears a JUCE box, leaving no type to build a design from.
    pick (ui->getTypeBox(), 0);
    EXPECT_EQ (designIds(), juce::Point<int> (3, 2));

    // Without a family there are no types to offer, so the type box empties, yet the filter keeps
    // its last design.
    pick (ui->getFamilyBox(), 0);
    EXPECT_EQ (ui->getTypeBox().getNumItems(), 0);
    EXPECT_EQ (designIds(), juce::Point<int> (3, 2));
}

TEST_F (DynAutoFilterUITest, TheResponseFillsTheDisplayAndOddResponsesDrawNoCurve)
{
    auto& display = ui->getDisplay();
    // Builds the response path now instead of waiting for the timer.
    display.timerCallback();

    // A band pass peaks at unity: its top reaches the top margin, its floor the bottom one.
    const auto bounds = display.getResponsePath().getBounds();
    // A margin of 4 pixels on both sides leaves 282 columns with a point each, joined by 281
    // lines.
    EXPECT_EQ (lineCount (display.getResponsePath()), 290 - 8 - 1);
    // In the path larger values are louder, while on screen y grows downwards. The transform flips
    // it, so the path's bottom edge lands at the top margin, y = 4, and its top edge at 200 - 4 =
    // 196.
    const auto top = juce::Point<float> (0.0f, bounds.getBottom()).transformedBy (display.responseTransform()).y;
    const auto bottom = juce::Point<float> (0.0f, bounds.getY()).transformedBy (display.responseTransform()).y;
    EXPECT_NEAR (top, 4.0f, 0.01f);
    EXPECT_NEAR (bottom, 196.0f, 0.01f);

    // A response that is not a number has nothing to plot, and a width of 8 is used up by the two
    // margins. The scale has to be 50 in each case.
    const struct { double value; int width; bool drawsCurve; } odd[] {
        { std::numeric_limits<double>::quiet_NaN(), 290, false },
        { 0.015, 290, true },       // drawn, at the fixed scale
        { 1.0, 8, false },
    };

    for (const auto& c : odd)
    {
        SCOPED_TRACE (testing::Message() << c.value << " at width " << c.width);
        {
            // The display reads the shown design, so the odd response is installed as that.
            const juce::ScopedLock lock (filter.designLock);
            filter.designs.install (std::make_unique<ConstantFilter> (c.value), std::make_unique<ConstantFilter> (c.value));
        }
        display.setSize (c.width, 200);
        display.timerCallback();

        EXPECT_EQ (lineCount (display.getResponsePath()) > 0, c.drawsCurve);
        EXPECT_EQ (display.getYScale(), 50.0f);
        // Nothing is compared here; painting just has to get through with an empty path or no
        // width left.
        renderOf (display);
    }
}

TEST_F (DynAutoFilterUITest, DragsPastTheEdgesHoldTheParametersAtTheirEnds)
{
    auto& display = ui->getDisplay();
    const auto size = display.getLocalBounds().toFloat();

    // 145 is the middle of the 290 pixel width, hence the proportion of one half.
    display.mouseDown (mouseEventOn (display, { 145.0f, 100.0f }, { 145.0f, 100.0f }));
    EXPECT_NEAR (display.xParam->getProportion(), 0.5f, 0.01f);

    // The vertical axis grows upwards, so a point beyond the top right corner puts both parameters
    // at 1, and one beyond the bottom left puts both at 0.
    display.mouseDrag (mouseEventOn (display, { size.getWidth() + 80.0f, -50.0f }, { 145.0f, 100.0f }));
    EXPECT_EQ (display.xParam->getProportion(), 1.0f);
    EXPECT_EQ (display.yParam->getProportion(), 1.0f);

    display.mouseDrag (mouseEventOn (display, { -80.0f, size.getHeight() + 50.0f }, { 145.0f, 100.0f }));
    EXPECT_EQ (display.xParam->getProportion(), 0.0f);
    EXPECT_EQ (display.yParam->getProportion(), 0.0f);
    display.mouseUp (mouseEventOn (display, { 0.0f, 0.0f }, { 145.0f, 100.0f }));
}

TEST_F (DynAutoFilterUITest, Screenshot)
{
    choose (5, 1);
    showWhilePlaying (*ui, filter, sampleRate, blockSize);
    // Refreshes the response once more so the image shows the state after playing.
    ui->getDisplay().timerCallback();

    const auto shot = panelShot (*ui, sheet);
    EXPECT_EQ (shot.getWidth(), 400);
    saveArtifact (shot, "DynAutoFilterUI-400x200");
}
