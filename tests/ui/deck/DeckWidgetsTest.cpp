/*
 * Checks the small deck displays by setting a parameter, rendering the widget to an image and
 * comparing pixels, or by calling the static functions that compute their geometry. It covers the
 * play/pause pad, the speed bar and strip, the output curve with its dot, the speed history graph,
 * the info strip and the vinyl input meter. Widgets are made with plain test colours, so that a
 * pixel's colour tells which part drew it. Many tests end with a null source or a tiny size, which
 * has to paint without harm.
 */
#include "deck/QL_Varazoviva_AP.h"
#include "ui/deck/FreqBarDisplay.h"
#include "ui/deck/PlaySpeedControl.h"
#include "ui/deck/QL_FreqGraph.h"
#include "ui/deck/QL_Info.h"
#include "ui/deck/QL_PlayPauseButton.h"
#include "ui/deck/RangeSelector.h"
#include "ui/deck/VinylInAudioLevel.h"
#include "deck/input/VinylAdaptor.h"

#include "DeckUiTestSupport.h"

namespace
{
    // Despite the name, a partly transparent pixel counts too, so the blended edges of a shape
    // belong to it.
    bool opaque (juce::Colour c)    { return c.getAlpha() > 0; }

    // Hue runs in a circle from 0 to 1, so the shorter way round is taken: 0.98 and 0.01 differ by
    // 0.97 directly but by 0.03 across the end.
    float hueDistance (float a, float b)
    {
        const auto d = std::abs (a - b);
        return juce::jmin (d, 1.0f - d);
    }
}

//==============================================================================
using PlayPauseButton = DeckUiFixture;

TEST_F (PlayPauseButton, RoundsTheCornersItsEdgesLeaveFree)
{
    QL_PlayPauseButton pad (deck->param (Turntable::playIndex));
    pad.setBounds (0, 0, 25, 25);

    // True means that the corner pixel is painted, so the corner is square. A connected left edge
    // squares both corners on the left and leaves the right ones round.
    struct EdgeCase { int edges; bool topLeft, topRight, bottomLeft, bottomRight; };
    const EdgeCase cases[]
    {
        { 0,                                   false, false, false, false },
        { juce::Button::ConnectedOnLeft,       true,  false, true,  false },
        { juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
            | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom, true, true, true, true },
    };

    for (const auto& c : cases)
    {
        pad.setConnectedEdges (c.edges);
        const auto image = renderOf (pad);
        // The probes sit on the third pixel from each side, which a round corner leaves clear and
        // a square one fills.
        EXPECT_EQ (opaque (image.getPixelAt (2, 2)), c.topLeft) << c.edges;
        EXPECT_EQ (opaque (image.getPixelAt (22, 2)), c.topRight) << c.edges;
        EXPECT_EQ (opaque (image.getPixelAt (2, 22)), c.bottomLeft) << c.edges;
        EXPECT_EQ (opaque (image.getPixelAt (22, 22)), c.bottomRight) << c.edges;
        EXPECT_TRUE (opaque (image.getPixelAt (12, 2))) << "the edges stay " << c.edges;
    }

    // The box stays 10 by 10 and is centred with halves rounded down: (25 - 10) / 2 gives 7, and
    // (60 - 10) / 2 gives 25.
    EXPECT_EQ (QL_PlayPauseButton::iconBox (25, 25), juce::Rectangle<int> (7, 7, 10, 10));
    EXPECT_EQ (QL_PlayPauseButton::iconBox (60, 30), juce::Rectangle<int> (25, 10, 10, 10));
}

TEST_F (PlayPauseButton, ShowsPlayInItsColourAndPauseInOlive)
{
    auto* play = deck->param (Turntable::playIndex);
    QL_PlayPauseButton pad (play);
    pad.setConnectedEdges (0);
    pad.setBounds (0, 0, 25, 25);
    // Blue in place of the scheme's green shows that the play icon takes its colour from the
    // scheme, whereas pause stays olive.
    pad.setColour (StyleSheet::schemeGreenId, juce::Colours::blue);
    pad.setColour (StyleSheet::schemeBackgroundId, juce::Colours::black);

    play->setUnitValue (1.0f);
    // The middle pixel tells the two icons apart: it lies inside the play triangle but in the gap
    // between the pause bars.
    const auto playing = renderOf (pad).getPixelAt (12, 12);
    EXPECT_LT (hueDistance (playing.getHue(), juce::Colours::blue.getHue()), 0.02f);
    EXPECT_GT (playing.getBrightness(), 0.5f);

    play->setUnitValue (0.0f);
    const auto paused = renderOf (pad);
    EXPECT_LT (paused.getPixelAt (12, 12).getBrightness(), 0.1f) << "clear between the bars";
    const auto bar = paused.getPixelAt (8, 12);
    EXPECT_LT (hueDistance (bar.getHue(), juce::Colours::olive.getHue()), 0.02f);
    EXPECT_GT (bar.getBrightness(), 0.5f);

    // Nothing outside the icon box shows the icon's colour.
    EXPECT_LT (paused.getPixelAt (5, 12).getSaturation(), 0.9f);

    // A pad without a parameter still draws its pause shape; tiny pads draw nothing.
    QL_PlayPauseButton unbound (nullptr);
    // Colours set on one pad do not reach another, so this one needs its own black background.
    unbound.setColour (StyleSheet::schemeBackgroundId, juce::Colours::black);
    unbound.setBounds (0, 0, 25, 25);
    EXPECT_GT (renderOf (unbound).getPixelAt (8, 12).getBrightness(), 0.5f);
    unbound.setBounds (0, 0, 2, 0);
    EXPECT_TRUE (isBlank (renderOf (unbound)));
}

//==============================================================================
using SpeedDisplays = DeckUiFixture;

TEST_F (SpeedDisplays, PlaySpeedBarRunsFromTheMiddleTowardsTheSpeed)
{
    PlaySpeedControl control (deck);
    control.setBounds (0, 0, 30, 100);
    EXPECT_EQ (control.getMidiParam(), deck->param (Turntable::playSpeedIndex));

    // Sets the speed before rendering, so two results differ just in what the speed changes.
    const auto at = [&] (float speed)
    {
        deck->currentSpeedDisplay.setUnitValue (speed);
        return renderOf (control);
    };

    const auto normal = at (1.0f);
    // The middle of the 100 px control is row 50, and faster means further down. Comparing with
    // the render at normal speed leaves just the rows that the bar covers, ending between 80 and
    // 90 for speed 2.
    const auto faster = differingRows (normal, at (2.0f));
    EXPECT_GE (faster.first, 50);
    EXPECT_LE (faster.second, 90);
    EXPECT_GT (faster.second, 80);

    const auto stopped = differingRows (normal, at (0.0f));
    // Standstill is the mirror image: the bar runs upwards from the middle and ends between rows
    // 10 and 20.
    EXPECT_GE (stopped.first, 10);
    EXPECT_LT (stopped.first, 20);
    EXPECT_LE (stopped.second, 50);

    // Six parameters end before the play speed's index, so no slider can be bound, but the deck
    // still has its displayed speed.
    ShortDeck shortDeck (6);
    PlaySpeedControl unbound (&shortDeck);
    unbound.setBounds (0, 0, 30, 100);
    EXPECT_FALSE (unbound.hasParameter());
    shortDeck.currentSpeedDisplay.setUnitValue (1.0f);
    const auto still = renderOf (unbound);
    shortDeck.currentSpeedDisplay.setUnitValue (2.0f);
    EXPECT_FALSE (samePixels (still, renderOf (unbound))) << "the bar follows the deck without a slider";

    PlaySpeedControl deckless (nullptr);
    deckless.setBounds (0, 0, 0, 0);
    renderOf (deckless);
}

TEST_F (SpeedDisplays, SpeedStripGrowsFromTheCentre)
{
    MidiParam speed ("FreqShift", juce::NormalisableRange<float> (-16.0f, 16.0f));
    FreqBarDisplay strip (&speed);
    strip.setBounds (0, 0, 120, 20);

    // Speed 1 is the centre at x = 60, so speed 0 already draws a bar to the left. Lengths are not
    // proportional to the difference: 0 is one below normal and 5 is four above, yet both bars are
    // 20 px long.
    struct BarCase { float v; int left, right; };
    const BarCase cases[] { { 0.0f, 40, 60 }, { 5.0f, 60, 80 }, { -4.0f, 20, 60 } };

    for (const auto& c : cases)
    {
        speed.setUnitValue (c.v);
        // Nothing but the bar is painted, so the bounds of the painted pixels are the bar's own;
        // the 1 px tolerance allows for blended ends.
        const auto bar = pixelsWhere (renderOf (strip), opaque);
        EXPECT_NEAR (bar.getX(), c.left, 1) << c.v;
        EXPECT_NEAR (bar.getRight(), c.right, 1) << c.v;
        EXPECT_TRUE (bar.contains (juce::Point<int> (bar.getCentreX(), 10))) << c.v;
    }

    // Normal speed has a bar of no length, and the strip then stays fully clear.
    speed.setUnitValue (1.0f);
    EXPECT_TRUE (isBlank (renderOf (strip)));

    // Comparisons with NaN are false, so ordinary range checks can let it through to the drawing;
    // the strip has to come out blank.
    speed.getValueObject()->setValue (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (isBlank (renderOf (strip)));

    FreqBarDisplay unbound (nullptr);
    unbound.setBounds (0, 0, 120, 20);
    EXPECT_TRUE (isBlank (renderOf (unbound)));
}

//==============================================================================
class OutputCurve  : public DeckUiFixture
{
protected:
    void SetUp() override
    {
        DeckUiFixture::SetUp();
        display = std::make_unique<RangeSelector> (&processor);
        // A size of 116 leaves a box of 108 px inside a 4 px margin for the strip and the dot's
        // travel, and one of 100 px from 8 to 108 for the curve.
        display->setBounds (0, 0, 116, 116);
        display->setColour (StyleSheet::schemeDeepBackgroundId, juce::Colours::black);
        display->setColour (StyleSheet::schemeAccentId, juce::Colours::red);
        // Text in the background's black cannot be mistaken for the curve or the dot.
        display->setColour (StyleSheet::schemeTextId, juce::Colours::black);
        // These values make the curve's lines straight and set the range on which the dot test's
        // numbers rest.
        processor.skew.setUnitValue (1.0f);
        processor.range.setUnitValue (10.0f);
        speed().setUnitValue (1.0f);
    }

    // The display follows the processor's output deck, so setting the speed of the fixture's own
    // deck would not move the dot.
    MidiParam& speed()  { return processor.getOutputDeck().currentSpeedDisplay; }

    // Finds the dot by the red accent; the green limit keeps lighter colours out.
    juce::Rectangle<int> dot()
    {
        return pixelsWhere (renderOf (*display), [] (juce::Colour c) { return c.getRed() > 100 && c.getGreen() < 40; });
    }

    QL_Varazoviva_AP processor;
    // Declared after the processor so that it is destroyed first, while the processor it was given
    // still exists.
    std::unique_ptr<RangeSelector> display;
};

TEST_F (OutputCurve, DrawsTheDiagonalOrTheVeeInTheInnerBox)
{
    const auto background = juce::Colours::black;
    // Looks one pixel above and below as well, since a smoothed line may fall next to the computed
    // row.
    const auto onCurve = [] (const juce::Image& image, int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            if (image.getPixelAt (x, y + dy).getBrightness() > 0.2f)
                return true;
        return false;
    };

    processor.setSymmetric (false);
    auto image = renderOf (*display);
    EXPECT_EQ (image.getPixelAt (80, 90), background);
    // With the curve's box from 8 to 108, u = 0.75 is x = 8 + 75 = 83 and y = 108 - 75 = 33. The
    // point (33, 83) is the same sum for u = 0.25.
    EXPECT_TRUE (onCurve (image, 83, 33)) << "u = 0.75 sits three quarters up";
    EXPECT_TRUE (onCurve (image, 33, 83));

    processor.setSymmetric (true);
    image = renderOf (*display);
    EXPECT_TRUE (onCurve (image, 58, 107)) << "the point of the V";
    // The V has its point at u = 0.5 and rises to both sides, so u = 0.25 and u = 0.75 both stand
    // at half height, y = 58.
    EXPECT_TRUE (onCurve (image, 33, 58));
    EXPECT_TRUE (onCurve (image, 83, 58));
    // This point lay on the diagonal, so it shows that the old shape is gone.
    EXPECT_FALSE (onCurve (image, 83, 33));

    EXPECT_EQ (display->getSpeedStrip().getBounds(), juce::Rectangle<int> (4, 4, 108, 6));
    EXPECT_TRUE (display->getSpeedStrip().isVisible());
}

TEST_F (OutputCurve, TheDotFollowsTheSpeedWithinTheRange)
{
    // At a range of 10 % the full swing is 3.2 either side of normal speed.
    const std::pair<float, int> cases[] { { 1.0f, 58 }, { 4.2f, 112 }, { 9.0f, 112 }, { -2.2f, 4 } };

    // The centre is 58 and the full swing 54 px: 1 + 3.2 = 4.2 lands on 112 and 1 - 3.2 = -2.2 on
    // 4. A speed of 9 is held at the edge.
    for (const auto& [v, centreX] : cases)
    {
        speed().setUnitValue (v);
        EXPECT_NEAR (dot().getCentreX(), centreX, 1) << v;
        EXPECT_NEAR (dot().getWidth(), 8, 1) << v;
    }

    // Narrower than 20 px only the dot is painted (the strip is a child).
    display->setBounds (0, 0, 16, 60);
    speed().setUnitValue (1.0f);
    const auto image = renderOf (*display);
    EXPECT_EQ (pixelsWhere (image, opaque), dot());
    // The strip keeps its 4 px margins, so a width of 16 leaves it 8.
    EXPECT_EQ (display->getSpeedStrip().getBounds(), juce::Rectangle<int> (4, 4, 8, 6));
}

//==============================================================================
TEST_F (SpeedDisplays, GraphShowsTheHistoryFasterHigher)
{
    QL_FreqGraph graph (deck);
    graph.setBounds (0, 0, 200, 60);
    EXPECT_TRUE (isBlank (renderOf (graph))) << "no history yet";

    // A single value has no distance to a next one, so dividing the width by count - 1 would
    // divide by zero; finite bounds rule that out.
    const float single[] { 1.0f };
    const auto [point, pointArea] = QL_FreqGraph::buildPaths (single, 1, 200, 60);
    EXPECT_TRUE (point.getBounds().isFinite());
    EXPECT_TRUE (pointArea.getBounds().isFinite());

    const float rising[] { 0.0f, 1.0f, 2.0f };
    const auto line = QL_FreqGraph::buildPaths (rising, 3, 200, 60).first;
    std::vector<juce::Point<float>> points;

    // Reads the end point of each path element, so that the values' positions can be checked one
    // by one.
    for (juce::Path::Iterator it (line); it.next();)
        points.emplace_back (it.x1, it.y1);

    ASSERT_EQ (points.size(), 5u);
    // Speeds 0 .. 2 and the fixed extent of 1.5 either way span y from -2 to 1.5.
    EXPECT_NEAR (points[2].y, 60.0f * 2.0f / 3.5f, 1.0e-4f);
    // The three values take the last three points, and a higher speed has a smaller y: about 34.3,
    // 17.1 and 0.
    EXPECT_GT (points[2].y, points[3].y);
    EXPECT_GT (points[3].y, points[4].y);
    EXPECT_FLOAT_EQ (points[4].x, 200.0f);
    // The lowest value stands at about 34.3, so the bounds reach 60 through the two points before
    // the values. They keep the scale fixed however little the speed varies.
    EXPECT_EQ (line.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 60.0f));

    // The graph takes a new snapshot on its timer, and draws it.
    deck->prepareInternal (44100.0, 512);
    deck->updateSpeed (512);
    // The timer fires from the message loop, so the loop has to run; three intervals leave room
    // for a late tick.
    pumpMessages (3 * QL_FreqGraph::repaintIntervalMs);
    EXPECT_FALSE (isBlank (renderOf (graph)));

    QL_FreqGraph deckless (nullptr);
    deckless.setBounds (0, 0, 10, 10);
    EXPECT_TRUE (isBlank (renderOf (deckless)));
}

TEST_F (SpeedDisplays, InfoStripDrawsThreeBands)
{
    QL_Info info (nullptr);
    // Red has no green in it and white has full green, which lets the green channel alone find the
    // text on a band.
    info.setColour (StyleSheet::schemeBackgroundId, juce::Colours::red);
    info.setColour (StyleSheet::schemeTextId, juce::Colours::white);

    // The bands are 2 px apart: at height 60 the first runs from 4 to 21 and the next starts at
    // 23.
    struct BandCase { int height; int tops[3]; int row; };
    const BandCase cases[] { { 60, { 4, 23, 42 }, 17 }, { 45, { 2, 17, 32 }, 13 } };

    for (const auto& c : cases)
    {
        info.setBounds (0, 0, 100, c.height);
        EXPECT_EQ (QL_Info::rowHeight (c.height), c.row);
        const auto image = renderOf (info);

        for (int y = 0; y < c.height; ++y)
        {
            const auto inBand = std::any_of (std::begin (c.tops), std::end (c.tops),
                                             [&] (int top) { return y >= top && y < top + c.row; });
            // Compares two truths, so a row fails both when a band is missing and when red shows
            // between the bands. Column 95 lies to the right of the text.
            EXPECT_EQ (image.getPixelAt (95, y) == juce::Colours::red, inBand) << c.height << " y " << y;
        }

        for (const auto top : c.tops)
            EXPECT_FALSE (pixelsWhere (image.getClippedImage ({ 0, top, 50, c.row }),
                                       [] (juce::Colour p) { return p.getGreen() > 128; }).isEmpty())
                << "each band carries its text";
    }

    info.setBounds (0, 0, 3, 2);
    renderOf (info);
}

//==============================================================================
TEST_F (SpeedDisplays, VinylMeterDrawsTheCutoffLine)
{
    VinylInAudioLevel meter (&deck->getVinylAdaptor());
    meter.setBounds (0, 0, 20, 100);
    meter.setColour (StyleSheet::schemeTextId, juce::Colours::white);
    meter.setColour (StyleSheet::schemeRaisedId, juce::Colours::blue);

    // The scale runs from -80 dB at the bottom to 0 dB at the top, so -20 dB is 100 * 20 / 80 = 25
    // px down. Levels above 0 stay at the top.
    EXPECT_FLOAT_EQ (VinylInAudioLevel::cutoffY (-80.0f, 100), 100.0f);
    EXPECT_FLOAT_EQ (VinylInAudioLevel::cutoffY (-20.0f, 100), 25.0f);
    EXPECT_FLOAT_EQ (VinylInAudioLevel::cutoffY (10.0f, 100), 0.0f);

    auto& cutoff = deck->getVinylAdaptor().getCutoffParam();
    cutoff.setUnitValue (-20.0f);
    auto image = renderOf (meter);
    EXPECT_EQ (image.getPixelAt (10, 25), juce::Colours::white) << "the line a quarter below the top";
    EXPECT_EQ (image.getPixelAt (0, 50), juce::Colours::blue) << "the outline";

    cutoff.setUnitValue (-60.0f);
    image = renderOf (meter);
    EXPECT_NE (image.getPixelAt (10, 25), juce::Colours::white) << "a change shows at the next paint";
    EXPECT_EQ (image.getPixelAt (10, 75), juce::Colours::white);

    VinylInAudioLevel unplugged (nullptr);
    unplugged.setBounds (0, 0, 20, 100);
    renderOf (unplugged);
}

TEST_F (SpeedDisplays, VinylMeterBarsStandOnTheCutoffLinesScale)
{
    constexpr double rate = 48000.0, carrier = 1200.0;
    constexpr int blockSize = 512, height = 100;

    auto& adaptor = deck->getVinylAdaptor();
    // The device's rate and block size are put in the shared data before prepare(), matching the
    // values passed to it.
    adaptor.getInputStage().sharedData->deviceSetup.sampleRate = rate;
    adaptor.getInputStage().sharedData->deviceSetup.bufferSize = blockSize;
    adaptor.setTimecodeType (1);
    adaptor.setInputChannel (0);
    adaptor.prepare (rate, blockSize);
    // At -80 the cutoff line stands on the bottom edge, out of the way of the bar's top.
    adaptor.getCutoffParam().setUnitValue (-80.0f);

    // As the editor builds it: a gain fader whose own range runs far from the meter's.
    VinylInAudioLevel meter (&adaptor);
    meter.attachSlider (&adaptor.getInputGainParam(), true);
    // Hidden so that the fader does not cover the bars that are measured below.
    meter.setSliderShown (false);
    meter.setBounds (0, 0, 20, height);
    adaptor.getInputGainParam().setUnitValue (0.0f);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    // Kept outside both loops, so the tone runs on without a jump from block to block and level to
    // level.
    double phase = 0.0;

    for (const auto peakDb : { -40.0, -20.0, -6.0 })
    {
        SCOPED_TRACE (juce::String (peakDb) + " dBFS");
        // Converts decibels to a peak amplitude: -20 gives 0.1 and -6 about 0.5.
        const auto amplitude = std::pow (10.0, peakDb / 20.0);

        // Half a second of a quadrature tone: the level window is full and the meter has
        // fallen from the louder tone before.
        for (int i = 0; i < (int) (0.5 * rate) / blockSize; ++i)
        {
            // The phase moves on by 1200 / 48000 of a turn per sample, so one cycle takes 40
            // samples.
            for (int n = 0; n < blockSize; ++n, phase += juce::MathConstants<double>::twoPi * carrier / rate)
            {
                block.setSample (0, n, (float) (amplitude * std::sin (phase)));
                block.setSample (1, n, (float) (amplitude * std::cos (phase)));
            }

            adaptor.processInput (block, midi);
        }

        // The level the decoder compares with the cutoff: the tone's RMS after the input stage.
        const auto levelDb = juce::Decibels::gainToDecibels (adaptor.getLeftMeter());
        // A sine's RMS is about 3 dB below its peak, hence the wide margin. The check makes sure
        // that a real level was measured before the bar is compared with it.
        ASSERT_NEAR (levelDb, peakDb, 6.0);

        const auto image = renderOf (meter);
        int barTop = 1;     // below the outline

        // Column 5 lies in the left half, to match the left meter's level. The scan goes down
        // through clear pixels to the first painted one and ends at the full height if there is no
        // bar.
        while (barTop < height && image.getPixelAt (meter.getWidth() / 4, barTop).getAlpha() == 0)
            ++barTop;

        // One pixel is 80 / 100 = 0.8 dB, so the tolerance is 1.6 dB.
        EXPECT_NEAR ((float) barTop, VinylInAudioLevel::cutoffY (levelDb, height), 2.0f)
            << "the bar ends where the line would stand at the same level";
    }
}
