/*
 * Checks a single result row, in the main through its public answers and its painting at 200 × 20:
 * which link it uses, how its tint and mark tell where the file is, what a press previews and what
 * a drag carries. Entries are small trees built in place, and files are put on disk or into the
 * download cache to change what the row reports. Timer and drag tests need the message loop, so
 * they pump it until a state is reached or a limit runs out. Selection is checked through a
 * column, which holds one row for each entry of its tree.
 */
#include "SearchViewFixture.h"

#include "base/style/StyleSheet.h"
#include "support/ImageChecks.h"
#include "support/RecordingGraphics.h"
#include "ui/online/AssetLink.h"
#include "ui/online/PresetColumn.h"

namespace
{
    class PresetItemTest  : public SearchViewTest
    {
    protected:
        /** The item painted alone at 200 × 20. */
        static juce::Image paintOf (PresetItem& item)
        {
            item.setBounds (0, 0, 200, 20);
            // The image starts out fully transparent, so a translucent row keeps its own alpha in
            // the pixels and can be told from an opaque one.
            juce::Image image (juce::Image::ARGB, 200, 20, true);
            juce::Graphics g (image);
            item.paint (g);
            return image;
        }

        static juce::ValueTree withAsset (juce::ValueTree entry, std::initializer_list<juce::NamedValueSet::NamedValue> links)
        {
            // The child is added to the node the caller passed, not to a copy. Callers that reuse
            // an entry have to pass createCopy().
            entry.appendChild (node ("asset", links), nullptr);
            return entry;
        }

        /** A playable temporary file of that name. */
        juce::File audioFile (const juce::String& name)
        {
            const auto file = appData.getRoot().getChildFile (name);
            EXPECT_TRUE (file.replaceWithText ("audio"));
            return file;
        }
    };

    /** Counts its timer ticks. */
    struct CountingItem  : public PresetItem
    {
        using PresetItem::PresetItem;
        // The tick is counted before the base class acts on it, so the one that stops the timer is
        // included.
        void timerCallback() override   { ++ticks; PresetItem::timerCallback(); }
        int ticks = 0;
    };
}

TEST_F (PresetItemTest, TheAssetLinkPrefersTheAssetsDownloadThenItsPreviewThenTheEntrysOwn)
{
    const auto own = node ("clip", { { "download_link", "https://a/own.wav" }, { "preview_link", "https://a/own_p.mp3" } });

    // Once an entry has an asset child, its own links no longer count: the third case has an empty
    // asset and gives no link although "own" carries two. Without an asset the entry's
    // download_link comes before its preview_link.
    const std::pair<juce::ValueTree, juce::String> cases[] = {
        { withAsset (own.createCopy(), { { "download_link", "https://a/full.wav" }, { "preview_link", "https://a/p.mp3" } }), "https://a/full.wav" },
        { withAsset (own.createCopy(), { { "preview_link", "https://a/p.mp3" } }), "https://a/p.mp3" },
        { withAsset (own.createCopy(), {}), "" },
        { own, "https://a/own.wav" },
        { node ("clip", { { "preview_link", "https://a/own_p.mp3" } }), "https://a/own_p.mp3" },
        { node ("clip", {}), "" },
    };

    for (const auto& [entry, expected] : cases)
        EXPECT_EQ (getAssetURL (entry).toString (true), expected) << entry.toXmlString();
}

TEST_F (PresetItemTest, TheRowsTintAndMarksTellWhereTheFileIs)
{
    signIn (3);
    const auto inStore = link ("media/clip_p.mp3");

    // Not on disk but in the store: a black translucent bar and the cloud.
    PresetItem storeClip (withAsset (node ("clip", { { "title", "Kick" } }), { { "download_link", inStore } }));
    // The pixel lies in the row's second line of pixels, above the text, so it shows the tint
    // alone. An alpha of 64 is about a quarter of 255.
    EXPECT_EQ (paintOf (storeClip).getPixelAt (100, 1), juce::Colours::black.withAlpha ((juce::uint8) 64));
    EXPECT_EQ (storeClip.rightMarkIcon (false), IconSet::cloud);

    // No link and no file: red; a preset the user may not use shows the lock, the price only on the mark.
    PresetItem lockedPreset (node ("preset", { { "name", "Locked" }, { "price", 3 } }));
    EXPECT_EQ (paintOf (lockedPreset).getPixelAt (100, 1), juce::Colours::red.withAlpha ((juce::uint8) 64));
    EXPECT_EQ (lockedPreset.rightMarkIcon (false), IconSet::lock);
    EXPECT_EQ (lockedPreset.rightMarkIcon (true), IconSet::price);

    // A clip whose full file is cached shows the tick on an opaque row.
    cache (inStore);
    // The same row is asked again after the file has appeared, so its answer must follow the disk
    // and not a result kept from the first paint.
    EXPECT_TRUE (storeClip.isLocal());
    EXPECT_EQ (storeClip.rightMarkIcon (false), IconSet::tick);
    EXPECT_EQ (paintOf (storeClip).getPixelAt (100, 1).getAlpha(), 255);

    // The marks are drawn where they are said to be: the cloud differs from the tick.
    PresetItem other (withAsset (node ("clip", { { "title", "Snare" } }), { { "download_link", link ("media/snare.wav") } }));
    const auto cloudRow = paintOf (other);
    const auto tickRow = paintOf (storeClip);
    // The mark is a 16-pixel square in a row 20 high, with 2 above and below it and 4 between its
    // right edge at 196 and the row's end.
    const auto markArea = juce::Rectangle<int> (180, 2, 16, 16);
    EXPECT_FALSE (samePixels (cloudRow.getClippedImage (markArea), tickRow.getClippedImage (markArea)));
}

TEST_F (PresetItemTest, APresetFileCountsAsLocalOnlyInsideThePresetsFolder)
{
    // A preset's file is found as product, pack and name under the presets folder: "Reverb",
    // "Core" and "Warm" lead to this file.
    const auto inside = userPresetsFolder.getChildFile ("Reverb").getChildFile ("Core").getChildFile ("Warm.fx");
    const auto outside = userPresetsFolder.getParentDirectory().getChildFile ("outside").getChildFile ("Evil.fx");

    for (const auto& file : { inside, outside })
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText ("preset"));
    }

    EXPECT_TRUE (PresetItem (node ("preset", { { "name", "Warm" }, { "product_name", "Reverb" }, { "pack", "Core" } })).isLocal());
    // With ".." as product and "outside" as pack the path leads to Evil.fx beside the presets
    // folder. That file was created above, so the answer is false because of where it lies and not
    // because it is missing.
    EXPECT_FALSE (PresetItem (node ("preset", { { "name", "Evil" }, { "product_name", ".." }, { "pack", "outside" } })).isLocal());
}

TEST_F (PresetItemTest, TheTextStartsAfterThePlayMarkWhenThereIsSomethingToPreview)
{
    for (const bool playable : { false, true })
    {
        auto entry = node ("clip", { { "title", "Loop" } });

        if (playable)
            entry.setProperty ("preview_link", link ("media/loop_p.mp3"), nullptr);

        PresetItem item (entry);
        item.setBounds (0, 0, 200, 20);
        EXPECT_EQ (item.hasPreview(), playable);

        juce::Image canvas (juce::Image::ARGB, 200, 20, true);
        RecordingContext recorder (canvas);
        {
            juce::Graphics g (recorder);
            item.paint (g);
        }

        // front below is undefined on an empty list, so the test ends here if no text was painted.
        ASSERT_FALSE (recorder.glyphs.empty());
        // Without a preview the text starts at 2; with one it starts at 20, just past the area in
        // which a press previews.
        EXPECT_NEAR (recorder.glyphs.front().x, playable ? 20.0f : 2.0f, 1.5f);
    }
}

TEST_F (PresetItemTest, AFreshRowsTimerStopsAtOnceAndAHoverFadesOutInFiftyTicks)
{
    CountingItem fresh (node ("preset", { { "name", "A" } }));
    fresh.startTimer (PresetItem::fadeIntervalMs);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! fresh.isTimerRunning(); }, 1000));
    // A new row's counter stands at 100, already past fadeTicks, so the first tick finds nothing
    // to fade and stops the timer without changing the counter.
    EXPECT_EQ (fresh.ticks, 1);
    EXPECT_EQ (fresh.flashCounter, 100);

    // What a paint under the mouse leaves behind: the counter at 0 and the timer running.
    CountingItem hovered (node ("preset", { { "name", "B" } }));
    hovered.flashCounter = 0;
    hovered.startTimer (PresetItem::fadeIntervalMs);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! hovered.isTimerRunning(); }, 5000));
    EXPECT_EQ (hovered.flashCounter, PresetItem::fadeTicks);
    // Starting from 0, each of the first fadeTicks ticks raises the counter by one. One more tick
    // then finds the limit reached and stops the timer, hence the extra one.
    EXPECT_EQ (hovered.ticks, PresetItem::fadeTicks + 1);
}

TEST_F (PresetItemTest, SelectionMarksOnlyTheSameTreeObject)
{
    PresetColumn column;
    juce::ValueTree list ("presets");

    for (auto* name : { "One", "Two" })
        list.appendChild (node ("preset", { { "name", name } }), nullptr);

    column.setTree (list);

    // The copy of "Two" equals it in content but is another node, so no row may be marked. Passing
    // the list's own child below marks the second row.
    column.setSelectedPreset (list.getChild (1).createCopy());
    for (auto* item : column.getItems())
        EXPECT_FALSE (item->selected);

    column.setSelectedPreset (list.getChild (1));
    EXPECT_FALSE (column.getItems()[0]->selected);
    EXPECT_TRUE (column.getItems()[1]->selected);
}

TEST_F (PresetItemTest, APressOnThePlayMarkPreviewsTheFileOrTheLink)
{
    const auto mp3 = audioFile ("loop.mp3");
    const auto capitals = audioFile ("loop.WAV");
    const auto linked = link ("media/loop_p.mp3");
    const auto cachedPreview = cache (linked);

    struct Case { juce::ValueTree entry; float x; juce::StringArray files, links; };

    // The mark reaches up to but not including x = 20, so 19 plays and 20 does not. The file
    // ending in ".WAV" is passed over although it exists, and the cached copy of the preview is
    // played as a file. A relative path is passed over too, and there the preview is not cached,
    // so its link is played. A missing file without links plays nothing.
    const Case cases[] = {
        { node ("clip", { { "path", mp3.getFullPathName() } }), 19.0f, { mp3.getFullPathName() }, {} },
        { node ("clip", { { "path", mp3.getFullPathName() } }), 20.0f, {}, {} },
        { node ("clip", { { "path", capitals.getFullPathName() }, { "preview_link", linked } }), 5.0f, { cachedPreview.getFullPathName() }, {} },
        { node ("clip", { { "path", "relative/loop.mp3" }, { "preview_link", link ("media/other_p.mp3") } }), 5.0f, {}, { link ("media/other_p.mp3") } },
        { node ("clip", { { "path", "/no/such/file.mp3" } }), 5.0f, {}, {} },
    };

    for (const auto& c : cases)
    {
        // The record is emptied for each case, so a preview played by the case before cannot
        // satisfy this one.
        played = {};
        PresetItem item (c.entry);
        item.setBounds (0, 0, 200, 20);
        juce::Component view;
        press (item, view, { c.x, 10.0f });
        EXPECT_EQ (played.files, c.files) << c.entry.toXmlString();
        EXPECT_EQ (played.links, c.links) << c.entry.toXmlString();
    }
}

TEST_F (PresetItemTest, ADragCarriesThePathBeforeTheLinksWithTheNameOnASmallBox)
{
    const std::pair<juce::ValueTree, juce::String> cases[] = {
        { node ("clip", { { "path", "/music/a.wav" }, { "download_link", "https://a/d.wav" }, { "preview_link", "https://a/p.mp3" } }), "/music/a.wav" },
        { node ("clip", { { "download_link", "https://a/d.wav" }, { "preview_link", "https://a/p.mp3" } }), "https://a/d.wav" },
        { node ("clip", { { "preview_link", "https://a/p.mp3" } }), "https://a/p.mp3" },
        { node ("clip", {}), "" },
    };

    for (const auto& [entry, description] : cases)
        EXPECT_EQ (PresetItem (entry).getDragDescription(), description);

    PresetItem item (node ("clip", { { "title", "Vocal chop" } }));
    const auto image = item.createDragImage();
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 200, 20));
    // The pixel at the left edge is clear of the text and shows the box's background; the area
    // tested next lies where the title is drawn and must not be empty.
    EXPECT_TRUE (near (image.getPixelAt (0, 10), item.findColour (StyleSheet::schemeRaisedId), 2));
    EXPECT_FALSE (isBlank (image.getClippedImage ({ 4, 4, 60, 12 })));
}

TEST_F (PresetItemTest, ADragOfTenPixelsStartsDragAndDropAndAShorterOneNothing)
{
    juce::Component window;
    window.setSize (240, 40);
    PresetItem item (node ("clip", { { "title", "Kick" }, { "path", "/music/kick.wav" } }));
    item.setBounds (20, 10, 200, 20);
    window.addAndMakeVisible (item);
    // The events below are sent through a native window peer, which exists only once the component
    // is on the desktop.
    window.addToDesktop (0);
    window.setVisible (true);

    sendThroughPeer (item, { 60, 10 }, juce::ModifierKeys::leftButtonModifier);
    // From 60 to 69 the mouse has moved 9 pixels, one short of the distance that starts a drag.
    // The move to 72 makes it 12.
    sendThroughPeer (item, { 69, 10 }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_FALSE (item.isDragAndDropActive());

    sendThroughPeer (item, { 72, 10 }, juce::ModifierKeys::leftButtonModifier);
    ASSERT_TRUE (item.isDragAndDropActive());
    EXPECT_EQ (item.getCurrentDragDescription().toString(), "/music/kick.wav");

    // An event without a button ends the drag. The drag image may take a moment to go, so the end
    // is waited for.
    sendThroughPeer (item, { 72, 10 }, juce::ModifierKeys());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! item.isDragAndDropActive(); }, 2000));
}
