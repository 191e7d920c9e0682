/*
 * Checks the pane that shows a preset's title, tags, comments and author, or a greeting when it
 * has no properties to show. Most tests hand a ValueTree to showPreset(), paint the pane into a
 * recording context and compare the glyphs and pill outlines with values worked out from the same
 * fonts. An author id above 0 also makes the pane request the profile, which a local test server
 * records. The fixture gives the pane a fixed size of 300 by 240 before each test, and the
 * expected positions are derived from it.
 */
#include "service/net/ServiceTestFixture.h"

#include "ui/presets/PropertiesBox.h"
#include "base/style/StyleSheet.h"
#include "support/ImageChecks.h"
#include "support/RecordingGraphics.h"

namespace
{
    const juce::String profilePath ("/registration/get_user_info/");

    class PropertiesBoxTest  : public ServiceTest
    {
    protected:
        void SetUp() override
        {
            ServiceTest::SetUp();
            box.setBounds (0, 0, width, height);
        }

        /** Paints the pane alone and returns what it drew. */
        std::unique_ptr<RecordingContext> recordPaint()
        {
            auto recorder = std::make_unique<RecordingContext> (canvas);
            juce::Graphics g (*recorder);
            box.paint (g);
            return recorder;
        }

        static juce::ValueTree preset (std::initializer_list<std::pair<const char*, juce::var>> properties)
        {
            juce::ValueTree tree ("preset");

            for (const auto& [name, value] : properties)
                tree.setProperty (name, value, nullptr);

            return tree;
        }

        /** The pills drawn, as (x, y) of their tag text: every filled path of a pill's height. */
        std::vector<juce::Point<int>> pillPositions (const RecordingContext& recorder) const
        {
            std::vector<juce::Point<int>> positions;

            // A pill's outline begins 1 px left of and above its text, so 1 is added back to each
            // coordinate: an outline at (9, 37) belongs to a tag at (10, 38). The height is
            // compared with a tolerance because the path bounds are floats.
            for (const auto& r : recorder.filledPaths)
                if (std::abs (r.getHeight() - 15.0f) < 0.01f)
                    positions.push_back ({ juce::roundToInt (r.getX()) + 1, juce::roundToInt (r.getY()) + 1 });

            return positions;
        }

        // Must measure as the pane does, in the 22-point font and rounded up to whole pixels: a
        // text 40.2 px wide counts as 41. Any other rounding would shift the expected place of
        // each following pill.
        static int tagWidth (const juce::String& tag)
        {
            return (int) std::ceil (juce::Font (22.0f).getStringWidthFloat (tag));
        }

        static constexpr int width = 300, height = 240;
        juce::Image canvas { juce::Image::ARGB, width, height, true };
        PropertiesBox box;
    };
}

TEST_F (PropertiesBoxTest, AnAuthorIdAboveZeroAsksForTheProfileOnce)
{
    box.showPreset (preset ({ { "preset_name", "Dusk" }, { "id", 5 } }));
    ASSERT_TRUE (server.waitForRequests (profilePath, 1));
    // The first request is already in. These 200 ms would let a repeated one arrive before the
    // count is checked.
    pumpMessages (200);

    const auto requests = server.requestsFor (profilePath);
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].field ("user_id"), "5");

    // The author box takes the lower third: t = 2 × 240 / 3 + 20 = 180.
    EXPECT_TRUE (box.authorBox.isVisible());
    // With an 8 px gap at the bottom, the box is 300 − 8 = 292 wide and 240 − 180 − 8 = 52 high.
    EXPECT_EQ (box.authorBox.getBounds(), juce::Rectangle<int> (4, 180, width - 8, height - 180 - 8));
}

TEST_F (PropertiesBoxTest, NoUsableAuthorIdSendsNothing)
{
    // "abc" has no leading digits and converts to 0. The void entry stands for a preset without
    // any id property, as the loop below leaves it out.
    const juce::var ids[] = { 0, -1, "abc", juce::var() };

    for (const auto& id : ids)
    {
        auto tree = preset ({ { "preset_name", "Dusk" } });

        if (! id.isVoid())
            tree.setProperty ("id", id, nullptr);

        box.showPreset (tree);
    }

    EXPECT_TRUE (nothingSentWithin (300));
}

TEST_F (PropertiesBoxTest, NonTextOrHugePropertiesPaintWithoutARequest)
{
    juce::Array<juce::var> list { 1, 2 };
    // 20000 copies of a four-character text make 80000 characters, which as tags are 20000
    // separate pills.
    const auto huge = juce::String::repeatedString ("tag ", 20000);

    // Lists and numbers stand where text is expected, so the pane has to convert each value and
    // cannot count on a string.
    box.showPreset (preset ({ { "preset_name", juce::var (list) }, { "tags", 42 }, { "comments", 3.5 }, { "id", juce::var (list) } }));
    recordPaint();
    box.showPreset (preset ({ { "name", huge }, { "tags", huge }, { "comments", huge }, { "id", "12abc" } }));
    const auto recorder = recordPaint();

    EXPECT_FALSE (recorder->glyphs.empty());
    EXPECT_TRUE (server.waitForRequests (profilePath, 1));
    pumpMessages (200);

    // "12abc" reads as 12, the only id above 0 here.
    const auto requests = server.requestsFor (profilePath);
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].field ("user_id"), "12");
}

TEST_F (PropertiesBoxTest, AnInvalidTreeChangesNothing)
{
    box.showPreset (preset ({ { "preset_name", "Dusk" }, { "tags", "warm dark" } }));
    // The glyph numbers serve as a fingerprint of the painted text, so equal lists mean that
    // title, tags and comments are unchanged.
    const auto before = recordPaint()->glyphNumbers();

    box.showPreset ({});
    EXPECT_EQ (recordPaint()->glyphNumbers(), before);
    EXPECT_TRUE (box.authorBox.isVisible());
}

TEST_F (PropertiesBoxTest, APresetShowsTheAuthorInPlaceOfThePictures)
{
    for (auto& pictures : box.imageBoxes)
    {
        EXPECT_EQ (pictures.getParentComponent(), &box);
        // Shown by hand first, so that the check at the end proves showPreset() hid them and they
        // were not simply invisible from the start.
        pictures.setVisible (true);
    }

    box.showPreset ({});
    EXPECT_TRUE (box.imageBoxes[0].isVisible()) << "an invalid tree changes nothing";

    box.showPreset (preset ({ { "preset_name", "Dusk" } }));
    EXPECT_TRUE (box.authorBox.isVisible());

    for (auto& pictures : box.imageBoxes)
        EXPECT_FALSE (pictures.isVisible());
}

TEST_F (PropertiesBoxTest, WithoutPropertiesThePaneGreetsAndHidesTheAuthor)
{
    // Two ways of having nothing to show: a tree that is not valid, and a valid one without a
    // single property.
    for (auto tree : { juce::ValueTree(), juce::ValueTree ("preset") })
    {
        PropertiesBox fresh (tree);
        fresh.setBounds (0, 0, width, height);
        // The constructor leaves the author box visible. It is the first paint that hides it, so
        // the order of these two checks matters.
        ASSERT_TRUE (fresh.authorBox.isVisible());

        RecordingContext recorder (canvas);
        {
            juce::Graphics g (recorder);
            fresh.paint (g);
        }

        EXPECT_FALSE (fresh.authorBox.isVisible());
        EXPECT_EQ (recorder.glyphNumbers(), visibleGlyphsOf (juce::Font (16.0f), PropertiesBox::welcomeText));
        ASSERT_FALSE (recorder.glyphs.empty());
        EXPECT_GE (recorder.glyphs.front().y, 45.0f);
        EXPECT_EQ (recorder.glyphs.front().fontHeight, 16.0f);
    }

    EXPECT_TRUE (PropertiesBox::welcomeText.contains ("Velmora users worldwide!"));
}

TEST_F (PropertiesBoxTest, TheTitleFallsBackToTheNameAndPlaceholderCommentsAreNotDrawn)
{
    struct Case { const char* presetName; const char* name; const char* comments; juce::String expected; };
    // The last column only labels the trace; the glyphs to compare are worked out below from the
    // other three. Exactly "comments" in lower case is treated as a placeholder and not drawn,
    // while "Comments" is real text.
    const Case cases[] = {
        { "Dusk", "Other", "Soft pad", "DuskSoftpad" },
        { "", "Fallback", "", "Fallback" },
        { "", "", "Only comments", "Onlycomments" },
        { "Dusk", "", "comments", "Dusk" },
        { "Dusk", "", "Comments", "DuskComments" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        box.showPreset (preset ({ { "preset_name", c.presetName }, { "name", c.name }, { "comments", c.comments } }));
        const auto recorder = recordPaint();

        // Title glyphs in the 22-point font, comments in the 14-point one.
        std::vector<int> expected;
        std::vector<int> drawn;

        for (const auto& g : recorder->glyphs)
            drawn.push_back (g.number);

        // Repeats the pane's own choice of title: preset_name unless it is empty, then name. With
        // both empty no title glyphs are expected, only those of the comments.
        const auto split = juce::String (c.presetName).isNotEmpty() ? juce::String (c.presetName) : juce::String (c.name);
        expected = visibleGlyphsOf (juce::Font (22.0f), split);
        const auto commentGlyphs = visibleGlyphsOf (juce::Font (14.0f), juce::String (c.comments) == "comments" ? "" : c.comments);
        // Appended after the title because the order of painting counts: the lists are compared
        // glyph by glyph.
        expected.insert (expected.end(), commentGlyphs.begin(), commentGlyphs.end());

        EXPECT_EQ (drawn, expected);
    }
}

TEST_F (PropertiesBoxTest, TagsSplitAtBlanksAndKeepQuotedPhrases)
{
    struct Case { const char* tags; juce::StringArray expected; };
    // Any run of blanks, tabs and line ends is one separator, so no empty tags arise. A quoted
    // phrase stays one tag and keeps its quotation marks.
    const Case cases[] = {
        { "warm dark", { "warm", "dark" } },
        { "a  b\t\tc\n\r\nd", { "a", "b", "c", "d" } },
        { "\"deep house\" techno", { "\"deep house\"", "techno" } },
        { "   ", {} },
        { "", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PropertiesBox::splitTags (c.tags), c.expected) << c.tags;
}

TEST_F (PropertiesBoxTest, TagsCentreInOneRowOrWrapFromTheMargin)
{
    // Fitting tags: the start is w / 2 − sum / 2 and pills advance by width + 5.
    box.showPreset (preset ({ { "name", "T" }, { "tags", "ab cd" } }));
    auto pills = pillPositions (*recordPaint());
    ASSERT_EQ (pills.size(), 2u);
    // Each tag counts with 10 px extra in the sum, though the pills advance by only 5. For widths
    // of 20 and 24 the sum is 30 + 34 = 64, the first tag starts at 150 − 32 = 118 and the second
    // at 118 + 20 + 5 = 143.
    const auto sum = tagWidth ("ab") + 10 + tagWidth ("cd") + 10;
    EXPECT_EQ (pills[0], juce::Point<int> (width / 2 - sum / 2, 38));
    EXPECT_EQ (pills[1], juce::Point<int> (pills[0].x + tagWidth ("ab") + 5, 38));

    // Too many for a row: start at x = 10 and wrap 12 px down when the next would reach w − 10.
    juce::StringArray many;

    for (int i = 0; i < 12; ++i)
        many.add ("tag" + juce::String (i));

    box.showPreset (preset ({ { "name", "T" }, { "tags", many.joinIntoString (" ") } }));
    pills = pillPositions (*recordPaint());
    ASSERT_EQ (pills.size(), (size_t) many.size());
    EXPECT_EQ (pills[0], juce::Point<int> (10, 38));

    int x = 10, y = 38;

    for (int i = 0; i < many.size(); ++i)
    {
        const auto w = tagWidth (many[i]);

        // Tested before the tag is placed, and reaching the limit is already too far: from x = 250
        // a tag 40 px wide ends at 290 and wraps, one of 39 px stays.
        if (x + w >= width - 10)
        {
            x = 10;
            y += 12;
        }

        EXPECT_EQ (pills[(size_t) i], juce::Point<int> (x, y)) << many[i];
        x += w + 5;
    }

    // Makes sure the row really wrapped; if all twelve tags fitted, the loop above would prove
    // nothing about wrapping.
    EXPECT_GT (pills.back().y, 38);
}

TEST_F (PropertiesBoxTest, OneTooWideTagMovesToTheSecondRow)
{
    const auto huge = juce::String::repeatedString ("W", 400);
    box.showPreset (preset ({ { "name", "T" }, { "tags", huge } }));
    const auto pills = pillPositions (*recordPaint());

    ASSERT_EQ (pills.size(), 1u);
    // The wrap test applies to the very first tag as well. Nothing is drawn in the first row, and
    // the tag lands at y = 38 + 12 = 50, although it is too wide for that row too.
    EXPECT_EQ (pills[0], juce::Point<int> (10, 50));
}

TEST_F (PropertiesBoxTest, SnapshotsOfDetailsAndWelcomeDiffer)
{
    box.showPreset (preset ({ { "preset_name", "Night Drive" }, { "tags", "warm \"deep house\" pads lofi" },
                              { "comments", "A slow filter sweep over a detuned pad." } }));
    const auto details = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);

    PropertiesBox welcome;
    welcome.setBounds (box.getBounds());
    const auto greeting = welcome.createComponentSnapshot (welcome.getLocalBounds(), true, 1.0f);

    // The background is painted edge to edge in both; only the text and pills differ.
    EXPECT_EQ (details.getPixelAt (width / 2, height - 3).getAlpha(), 255);
    EXPECT_FALSE (samePixels (details, greeting));

    // The pictures are written for a person to look at; no check reads them back.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("widget-screenshots");
    folder.createDirectory();

    for (const auto& [name, image] : { std::pair { "PropertiesBoxDetails", details }, std::pair { "PropertiesBoxWelcome", greeting } })
    {
        // The PNG is built in memory and then replaces the whole file. A JUCE file stream opened
        // on a picture from an earlier run would append to it.
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);
        folder.getChildFile (juce::String (name) + ".png").replaceWithData (png.getData(), png.getDataSize());
    }
}
