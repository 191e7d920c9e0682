/*
 * Draws one entry of a result list and lets the mouse play it or drag it away. Each paint works
 * out afresh from the entry's tree whether there is a link, a local file and a preview, and these
 * decide the background, the two marks and where the text starts. Painting under the pointer also
 * starts the timer, whose ticks repaint the row until its glow has faded. The presence of a
 * "title" property steers the name, the preview test and the right mark.
 */
#include "ui/online/PresetItem.h"

#include "base/shell/ProgramConstants.h"
#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "service/API_Adaptor.h"
#include "ui/online/AssetLink.h"
#include "ui/online/EntryDragImage.h"

namespace
{
    // Brightness of an idle row against the panel colour, and the factors of the glow.
    constexpr float idleBrightness = 0.75f, selectedGlow = 2.0f, hoverGlow = 1.5f;

    // A row whose file is not on disk is tinted with this alpha: black when the store has it,
    // red when nothing can fetch it.
    constexpr juce::uint8 missingTintAlpha = 64;

    // The marks are drawn half transparent; the right one fills 0.8 of the row's height.
    constexpr float markOpacity = 0.5f, rightMarkScale = 0.8f;

    // Room the text leaves for the right mark.
    constexpr int textRightMargin = 25;

    // Each entry has its dot, because getFileExtension returns the extension with it.
    const juce::StringArray audioExtensions { ".wav", ".aif", ".aiff", ".flac", ".mp3" };

    const juce::Drawable* icon (int position)
    {
        return StyleSheet::getInstalled().getIcon (position);
    }

    void drawIcon (juce::Graphics& g, const juce::Drawable* drawable, juce::Rectangle<float> area)
    {
        // A null drawable draws nothing, so callers may pass on an icon lookup that found none.
        if (drawable != nullptr)
            drawable->drawWithin (g, area, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                                  markOpacity);
    }
}

PresetItem::PresetItem (juce::ValueTree preset)
    : presetTree (std::move (preset))
{
}

PresetItem::~PresetItem()
{
    stopTimer();
}

juce::String PresetItem::displayName() const
{
    // The presence of "title" decides, not its content: an empty title is shown empty and does not
    // fall back to "name".
    return presetTree.hasProperty ("title") ? presetTree["title"].toString() : presetTree["name"].toString();
}

// Later finds replace earlier ones: first the place belonging to the link, then a file the entry
// names itself, then the preset in the user's folder. The result may be an empty file or one that
// does not exist, so callers must check it.
juce::File PresetItem::findLocalFile() const
{
    const auto link = getAssetURL (presetTree);
    auto local = API_Adaptor::localFileForUrl (link);

    // An entry without a link may name its file itself; the last existing one wins.
    if (link.isEmpty() && presetTree.hasProperty ("path"))
        for (auto* field : { "path", "source", "originalFile" })
            if (const auto file = fileOfStoredPath (presetTree[field].toString()); file.existsAsFile())
                local = file;

    const auto product = presetTree["product_name"].toString();
    const auto pack = presetTree["pack"].toString();
    const auto name = displayName();

    if (product.isNotEmpty() && pack.isNotEmpty() && name.isNotEmpty())
    {
        // Product "Synth", pack "Basses" and name "Deep" lead to Synth/Basses/Deep.fx below the
        // presets folder.
        const auto presetFile = userPresetsFolder.getChildFile (product).getChildFile (pack).getChildFile (name + ".fx");

        // Names from the store must not lead out of the presets folder.
        if (presetFile.isAChildOf (userPresetsFolder) && presetFile.existsAsFile())
            local = presetFile;
    }

    return local;
}

bool PresetItem::hasPreview() const
{
    if (presetTree.hasProperty ("title") && (presetTree.hasProperty ("path") || presetTree.hasProperty ("preview_link")))
        return true;

    // Without an "asset" child this asks an invalid tree, which has no properties and answers
    // false.
    return presetTree.getChildWithName ("asset").hasProperty ("preview_link");
}

bool PresetItem::isAudioExtension (const juce::File& file)
{
    return audioExtensions.contains (file.getFileExtension());
}

bool PresetItem::mouseIsOnRightMark() const
{
    // The position test alone would also hold for a pointer far to the right of the row, so the
    // pointer must be over the row first.
    return isMouseOver (false) && getMouseXYRelative().x > getWidth() - markWidth;
}

//==============================================================================
juce::Colour PresetItem::rowColour (bool local, bool hasLink)
{
    auto colour = withBrightnessTimes (findColour (StyleSheet::schemePanelId), idleBrightness).withAlpha (1.0f);

    if (! local)
        colour = (hasLink ? juce::Colours::black : juce::Colours::red).withAlpha (missingTintAlpha);

    // Selection wins over hovering, so a selected row under the pointer neither restarts the fade
    // nor starts the timer here.
    if (selected)
        return withBrightnessTimes (colour, selectedGlow);

    if (isMouseOver (false))
    {
        // While the pointer stays, each paint sets the count back to zero and each tick asks for
        // another paint. Once the pointer has left, the count is no longer reset and the fade runs
        // on.
        flashCounter = 0;
        startTimer (fadeIntervalMs);
        return withBrightnessTimes (colour, hoverGlow);
    }

    // The factor falls evenly from 1.5 to 1: halfway through the ticks it is 1.5 - 0.5 * 0.5 =
    // 1.25.
    if (flashCounter < fadeTicks)
        return withBrightnessTimes (colour, hoverGlow - (float) flashCounter * (hoverGlow - 1.0f) / (float) fadeTicks);

    return colour;
}

int PresetItem::rightMarkIcon (bool mouseOnMark) const
{
    // This comes before the ownership tests, so an entry that can still be fetched shows the cloud
    // whether or not it is owned.
    if (! isLocal() && ! getAssetURL (presetTree).isEmpty())
        return IconSet::cloud;

    const int buyMark = mouseOnMark ? IconSet::price : IconSet::lock;

    // A usable entry without a title gets -1, meaning no mark. An entry with a title never does:
    // it shows the tick when its asset has a download link, else the lock, or the price under the
    // pointer.
    if (! presetTree.hasProperty ("title"))
        return API_Adaptor::isPresetUsable (presetTree, shared->getUserId()) ? -1 : buyMark;

    return presetTree.getChildWithName ("asset").hasProperty ("download_link") ? (int) IconSet::tick : buyMark;
}

void PresetItem::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const bool hasLink = ! getAssetURL (presetTree).isEmpty();
    const bool local = isLocal();

    g.fillAll (rowColour (local, hasLink));

    // A row 20 px high gets a 16 px mark, 2 px from the top and 4 px from the right edge.
    const auto side = rightMarkScale * (float) h;
    drawIcon (g, icon (rightMarkIcon (mouseIsOnRightMark())), { (float) w - side - 0.2f * (float) h, 0.1f * (float) h, side, side });

    const bool playable = hasPreview();

    if (playable)
        drawIcon (g, icon (IconSet::play), juce::Rectangle<int> (4, 4, h - 8, h - 8).toFloat());

    g.setColour (findColour (StyleSheet::schemeTextId));

    // The text starts one row height in, to clear the play mark: in a row 200 wide and 20 high it
    // runs from 20 to 175.
    if (playable)
        g.drawText (displayName(), h, 0, w - textRightMargin - h, h, juce::Justification::centredLeft, true);
    else
        g.drawText (displayName(), 2, 0, w - textRightMargin, h, juce::Justification::centredLeft, true);
}

void PresetItem::timerCallback()
{
    // The tick that reaches fadeTicks still repaints, which draws the plain colour; the next one
    // stops the timer.
    if (flashCounter >= fadeTicks)
    {
        stopTimer();
        return;
    }

    ++flashCounter;
    repaint();
}

//==============================================================================
void PresetItem::mouseDown (const juce::MouseEvent& e)
{
    if (juce::roundToInt (e.position.x) < markWidth)
        preview();
}

void PresetItem::preview()
{
    const auto link = getAssetURL (presetTree);
    auto file = fileOfStoredPath (presetTree["path"].toString());

    // The entry's own path is used only if it is an existing audio file; otherwise the link's
    // local file is tried. The same two tests are repeated below, because that file may be missing
    // or of another type, and then the link is played directly.
    if (! file.existsAsFile() || ! isAudioExtension (file))
        file = API_Adaptor::localFileForUrl (link);

    auto* player = shared->getAudioPlayer();

    if (player == nullptr)
        return;

    if (file.existsAsFile() && isAudioExtension (file))
        player->setSource (file.getFullPathName());
    else if (! link.isEmpty())
        player->playFromUrl (link);
}

juce::String PresetItem::getDragDescription() const
{
    // The order puts a stored path before the links, and the full download before the preview.
    for (auto* field : { "path", "download_link", "preview_link" })
        if (const auto text = presetTree[field].toString(); text.isNotEmpty())
            return text;

    return {};
}

juce::Image PresetItem::createDragImage() const
{
    return createEntryDragImage (*this, presetTree);
}

void PresetItem::mouseDrag (const juce::MouseEvent& e)
{
    // Small movements during a press do not count as a drag, so a click on the play mark stays a
    // click.
    if (juce::roundToInt (e.getDistanceFromDragStart()) < dragThreshold)
        return;

    // Further mouse moves arrive here during the drag, but startDragging ignores a source that is
    // already being dragged. The last argument lets the drag continue into the program's other
    // windows.
    startDragging (getDragDescription(), this, juce::ScaledImage (createDragImage(), 1.0), true);
}
