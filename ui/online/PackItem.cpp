#include "ui/online/PackItem.h"

#include "base/pictures/PictureReader.h"
#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "library/LibraryManager.h"

namespace
{
    // The explore button's gold and the unlock button's and the price's green.
    const juce::Colour exploreColour (0xffffd700), priceColour (0xff008000);

    // Brightness of a selected and of a resting tile against the panel colour.
    constexpr float selectedBrightness = 1.25f, restingBrightness = 0.66f;

    constexpr float nameFontHeight = 20.0f, detailFontHeight = 14.0f;

    // The count and price line sits this far into the artwork square and is this high.
    constexpr int detailInset = 4, detailHeight = 10, priceRightMargin = 8;

    // Each button is a sixth of the tile wide; the row ends this far above the square's bottom.
    constexpr int buttonsPerWidth = 6, buttonRowLift = 4;

    const juce::Identifier installerLink ("installer_link_win");

    // A downloaded artwork that does not decode is fetched once more (the first copy may have
    // been cut short); a second bad copy means the store serves a bad picture, and the tile
    // stops asking for it rather than downloading it again at every paint.
    constexpr int artworkAttempts = 2;

    const juce::Drawable* icon (int position)
    {
        return StyleSheet::getInstalled().getIcon (position);
    }

    void setUpButton (juce::DrawableButton& button, int normalIcon, int hoverIcon, const juce::String& tooltip)
    {
        button.setImages (icon (normalIcon), hoverIcon >= 0 ? icon (hoverIcon) : nullptr);
        button.setTooltip (tooltip);
    }

    void setConnectedColour (juce::DrawableButton& button, juce::Colour colour)
    {
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.setColour (juce::TextButton::buttonColourId, colour);
        button.setColour (StyleSheet::schemeRaisedId, colour);
    }
}

PackItem::PackItem (juce::ValueTree packTree)
    : pack (std::move (packTree))
{
    setUpButton (exploreButton, IconSet::list, -1, "Explore");
    setConnectedColour (exploreButton, exploreColour);
    exploreButton.onClick = [this] { explore(); };

    setUpButton (unlockButton, IconSet::lock, IconSet::price, "Unlock");
    setConnectedColour (unlockButton, priceColour);
    unlockButton.onClick = [this] { unlock(); };

    setUpButton (downloadButton, IconSet::download, -1, "Download");
    downloadButton.onClick = [this] { download(); };

    for (auto* button : { &exploreButton, &unlockButton, &downloadButton })
        addAndMakeVisible (button);

    serviceClient = &shared->getLibraryManager()->serviceClient;
    fetchWhenMissing (juce::URL (pack["image_link"].toString()));

    pack.addListener (this);
    showDownloadWhenInstallable();
}

PackItem::~PackItem()
{
    pack.removeListener (this);
}

bool PackItem::isLibraryList() const
{
    const auto name = pack["name"].toString();
    return name == "All" || name == "User";
}

juce::String PackItem::priceText() const
{
    const int price = pack["price"];
    return price != 0 ? "$" + juce::String (price) : juce::String ("FREE");
}

//==============================================================================
void PackItem::explore()
{
    const int id = pack["id"];

    if (pack.hasProperty ("producer"))
        serviceClient->searchAudioInPack (id, 1);
    else if (pack.hasProperty ("id"))
        serviceClient->requestPackPresets (id);
}

void PackItem::unlock()
{
    serviceClient->purchasePresetPackInBackground (pack["id"], {});
}

void PackItem::download()
{
    if (! pack.hasProperty (installerLink))
        return;

    const juce::URL installer (pack[installerLink].toString());

    if (juce::URL::isProbablyAWebsiteURL (installer.toString (true)))
        serviceClient->downloadMedia (installer);
}

void PackItem::fetchWhenMissing (const juce::URL& link)
{
    // A link that names no acceptable place has no local file and is never fetched.
    const auto local = API_Adaptor::localFileForUrl (link);

    if (! link.isEmpty() && local != juce::File() && ! local.existsAsFile())
        serviceClient->downloadMedia (link);
}

//==============================================================================
juce::String PackItem::artworkLink() const
{
    const auto image = pack["image_link"].toString();
    return image.isNotEmpty() ? image : pack["artwork_link"].toString();
}

void PackItem::loadArtwork()
{
    const auto text = artworkLink();

    if (text.isEmpty() || (text == refusedArtworkLink && refusedArtworkCount >= artworkAttempts))
        return;

    const juce::URL link (text);
    const auto file = API_Adaptor::localFileForUrl (link);

    if (! file.existsAsFile())
    {
        fetchWhenMissing (link);
        return;
    }

    // A file that holds no picture the reader takes is tried again at the next paint (a
    // damaged download the reader removes, and it is fetched again), as often as allowed.
    const auto image = PictureReader::readFile (file);

    if (! image.isValid())
    {
        refusedArtworkCount = (text == refusedArtworkLink) ? refusedArtworkCount + 1 : 1;
        refusedArtworkLink = text;
        return;
    }

    artworkPath = file.getFullPathName();

    artwork = image.convertedToFormat (juce::Image::ARGB);
    artwork.multiplyAllAlphas (0.5f);
}

void PackItem::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    auto colour = findColour (StyleSheet::schemePanelId);

    if (selected)
        colour = withBrightnessTimes (colour, selectedBrightness).withAlpha (1.0f);
    else if (! isMouseOver (true))
        colour = withBrightnessTimes (colour, restingBrightness).withAlpha (1.0f);

    g.fillAll (colour);

    if (artworkPath.isEmpty())
        loadArtwork();

    if (artwork.isValid())
        g.drawImageWithin (artwork, 0, -((w - h) / 2), w, w,
                           juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    auto name = pack["name"].toString();

    if (name.isEmpty())
        name = pack["pack_name"].toString();

    g.setColour (findColour (StyleSheet::schemeTextId));
    g.setFont (juce::Font (nameFontHeight, juce::Font::bold));
    g.drawFittedText (name, 0, 0, w, h, juce::Justification::centred, 1);

    drawInsetFrame (g, *this);
    drawCornerSheen (g, *this);

    if (! isLibraryList())
        drawCountAndPrice (g);
}

void PackItem::drawCountAndPrice (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto top = getHeight() / 2 - w / 2 + detailInset;
    g.setFont (detailFontHeight);

    if (const auto presets = pack.getChildWithName ("presets"); presets.isValid())
    {
        g.setColour (findColour (StyleSheet::schemeTextId));
        g.drawText (juce::String (presets.getNumChildren()) + " presets", detailInset, top, w / 2, detailHeight,
                    juce::Justification::centredLeft, true);
    }

    g.setColour (priceColour);
    g.drawText (priceText(), w / 2, top, w / 2 - priceRightMargin, detailHeight, juce::Justification::centredRight, true);
}

void PackItem::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto s = w / buttonsPerWidth;
    const auto y = (h / 2 + w / 2) - s - buttonRowLift;
    const auto gap = (w - 3 * s) / 4;

    // On a square (selected) tile the row sits at the bottom; on a half-height tile it falls
    // outside the tile.
    exploreButton.setBounds (gap, y, s, s);
    downloadButton.setBounds (2 * gap + s, y, s, s);
    unlockButton.setBounds (3 * gap + 2 * s, y, s, s);

    exploreButton.setVisible (! isLibraryList());
    unlockButton.setVisible (! isLibraryList());
    showDownloadWhenInstallable();
}

void PackItem::showDownloadWhenInstallable()
{
    downloadButton.setVisible (pack.hasProperty (installerLink));
}

void PackItem::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == pack && property == installerLink)
        showDownloadWhenInstallable();
}
