/*
 * Drives a four-row selector with synthetic clicks and direct paints, then checks the selected
 * index, the change messages and single pixels. The fixture fills the selector before each test,
 * and the tests set selectedIndex either through mouseDown or straight into the field. Change
 * messages need the message loop to run, while painting goes directly into an image.
 */
#include "WidgetTestSupport.h"

#include "ui/widgets/BasicSelector.h"
#include "support/CountedChanges.h"

namespace
{
    class BasicSelectorTest  : public WidgetFixture
    {
    protected:
        void SetUp() override
        {
            WidgetFixture::SetUp();

            for (auto* item : { "1", "2", "3", "4" })
                selector.addItem (item);

            // Four rows of 17 end at y 68, so a strip of 12 pixels stays free below the last row.
            selector.setBounds (0, 0, 60, 80);
        }

        BasicSelector selector;
    };

    /** The brightest pixel of a row's text area: where the text covers a whole pixel. */
    juce::Colour textPixelOfRow (const juce::Image& image, int row)
    {
        juce::Colour brightest;

        // Leaves out the first two lines and the last line of the row, so that a border there is
        // not taken for text. Row 2 scans y 36 to 49.
        for (int y = row * BasicSelector::rowHeight + 2; y < (row + 1) * BasicSelector::rowHeight - 1; ++y)
            for (int x = 5; x < 20; ++x)
                if (auto c = image.getPixelAt (x, y); c.getPerceivedBrightness() > brightest.getPerceivedBrightness())
                    brightest = c;

        return brightest;
    }
}

TEST_F (BasicSelectorTest, AClickSelectsTheRowUnderItAndAlwaysSendsOneChange)
{
    struct Case { int y; int expectedIndex; };

    // With rows 17 high, 16 / 17 gives row 0 and 17 / 17 gives row 1. The click at 16 hits the row
    // already selected and must still send its change. 80 / 17 gives 4, one past the last item,
    // and is stored unclamped.
    for (const auto& c : { Case { 40, 2 }, Case { 0, 0 }, Case { 16, 0 }, Case { 17, 1 }, Case { 80, 4 } })
    {
        SCOPED_TRACE (c.y);
        CountedChanges changes (selector);

        selector.mouseDown (mouseEventOn (selector, { 10.0f, (float) c.y }, { 10.0f, (float) c.y }));
        EXPECT_EQ (selector.selectedIndex, c.expectedIndex);

        // The message is asynchronous: none before the loop runs, exactly one after.
        EXPECT_EQ (changes.count, 0);
        pumpMessages (50);
        EXPECT_EQ (changes.count, 1);
    }
}

TEST_F (BasicSelectorTest, SelectedTextIsTheAccentAndOthersTheDimmedTextColour)
{
    selector.setColour (StyleSheet::schemeAccentId, juce::Colour (0xffff0000));
    selector.setColour (StyleSheet::schemeTextId, juce::Colour (0xff00e0e0));
    selector.setColour (StyleSheet::schemeRaisedId, juce::Colour (0xff0000ff));
    selector.selectedIndex = 2;

    juce::Image image (juce::Image::ARGB, selector.getWidth(), selector.getHeight(), true);
    {
        juce::Graphics g (image);
        // An opaque backdrop lets the edge checks below compare exact colours.
        g.fillAll (juce::Colours::black);
        selector.paint (g);
    }

    EXPECT_TRUE (near (textPixelOfRow (image, 2), juce::Colour (0xffff0000), 2));

    // 0xe0 × 5/7 = 0xa0.
    for (int row : { 0, 1, 3 })
        EXPECT_TRUE (near (textPixelOfRow (image, row), juce::Colour (0xff00a0a0), 2)) << row;

    // The selected row is open to the right: its right edge carries no line, the others' do.
    EXPECT_EQ (image.getPixelAt (59, 2 * BasicSelector::rowHeight + 8), juce::Colour (juce::Colours::black));
    EXPECT_NE (image.getPixelAt (59, 1 * BasicSelector::rowHeight + 8), juce::Colour (juce::Colours::black));

    writePng (image, screenshotFile ("BasicSelector"));
}

TEST_F (BasicSelectorTest, AnIndexOutsideTheItemsHighlightsNothingAndNoItemsPaintNothing)
{
    selector.selectedIndex = 4;
    const auto outside = renderOf (selector);
    selector.selectedIndex = -1;
    EXPECT_TRUE (samePixels (outside, renderOf (selector)));
    // A valid index must change the picture, which shows that the two equal renders above carry no
    // highlight.
    selector.selectedIndex = 1;
    EXPECT_FALSE (samePixels (outside, renderOf (selector)));

    BasicSelector empty;
    empty.setBounds (0, 0, 60, 80);
    EXPECT_TRUE (isBlank (renderOf (empty)));
}
