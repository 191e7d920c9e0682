#include "ui/online/CellComponent.h"

#include "base/shell/ProgramConstants.h"
#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "service/ReadResponseNow.h"
#include "service/ServiceSession.h"
#include "ui/online/EntryDragImage.h"
#include "ui/online/StoreButtonImages.h"
#include "ui/online/ValueTreeTable.h"

namespace
{
    // Text colour steps: a downloadable item is brighter and turned towards blue, another one
    // paler; a link's copy on disk brightens it, a missing copy dims it; the mouse lights it.
    constexpr float linkBrightness = 1.2f, linkHueTurn = -0.15f, noLinkSaturation = 0.5f;
    constexpr float copyFoundBrightness = 1.2f, copyMissingBrightness = 0.66f;
    constexpr float hoverHueTurn = 0.125f, hoverBrightness = 1.25f;
    constexpr float unreachableSaturation = 0.3f;

    // The text's margins, the mark's inset and the separator's opacity.
    constexpr int textStart = 4, textInset = 4, markInset = 7, markTextGap = 3;
    constexpr float separatorOpacity = 0.8f, markOutline = 0.75f;

    const juce::Colour stopColour (0xff0000ff), playIdleColour (0xff555555), playLitColour (0xff008000);
    constexpr float stopOutlineBrightness = 1.8f, playOutlineBrightness = 1.4f;

    const juce::String unreachableLocation ("null"), presetFileEnding (".fx");

    bool isAbsolutePath (const juce::String& text)
    {
        return juce::File::isAbsolutePath (text);
    }

    juce::String firstPresent (const juce::ValueTree& row, std::initializer_list<const char*> fields)
    {
        for (auto* field : fields)
            if (row.hasProperty (field))
                return row[field].toString();

        return {};
    }

    void fillIcon (juce::Graphics& g, int position, juce::Rectangle<float> area, juce::Colour fill, float outlineBrightness)
    {
        const auto* icon = StyleSheet::getInstalled().getIcon (position);

        if (icon == nullptr || area.isEmpty())
            return;

        auto path = icon->getPath();
        path.applyTransform (path.getTransformToScaleToFit (area, false));
        g.setColour (fill);
        g.fillPath (path);

        if (outlineBrightness > 0.0f)
        {
            g.setColour (withBrightnessTimes (fill, outlineBrightness));
            g.strokePath (path, juce::PathStrokeType (markOutline));
        }
    }
}

CellComponent::CellComponent (ValueTreeTable& owner, juce::ValueTree rowToShow, const juce::String& title)
    : row (std::move (rowToShow)), columnTitle (title), table (owner)
{
    setRepaintsOnMouseActivity (true);
    setInterceptsMouseClicks (true, true);

    if (columnTitle.equalsIgnoreCase ("price"))
    {
        const auto normal = StoreButtonImages::createBuyImage (StoreButtonImages::Look::normal);
        const auto over = StoreButtonImages::createBuyImage (StoreButtonImages::Look::over);
        const auto down = StoreButtonImages::createBuyImage (StoreButtonImages::Look::down);
        buyButton.setImages (normal.get(), over.get(), down.get());
        buyButton.setColour (StyleSheet::schemeRaisedId, juce::Colours::transparentBlack);
        buyButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        buyButton.addListener (this);
        addAndMakeVisible (buyButton);
    }
}

CellComponent::~CellComponent()
{
    buyButton.removeListener (this);
}

void CellComponent::setRow (juce::ValueTree newRow)
{
    row = std::move (newRow);
    repaint();
}

//==============================================================================
juce::String CellComponent::getItemLocation() const
{
    return firstPresent (row, { "path", "download_link", "preview_link" });
}

juce::String CellComponent::getItemLink() const
{
    for (auto* field : { "download_link", "preview_link", "path" })
        if (const auto link = row[field].toString(); ValueTreeTable::passesWebAddressTest (link))
            return link;

    if (const int id = row.getProperty ("id", 0); id > 0)
        return ServiceSession::serviceUrl ("audioclip/download/").toString (false) + juce::String (id);

    return {};
}

bool CellComponent::isPreviewingThisItem() const
{
    const auto* player = sharedData->getAudioPlayer();
    return player != nullptr && player->isPreviewing() && player->currentPreviewSource() == getItemLink();
}

bool CellComponent::isPreviewColumn() const
{
    return columnTitle.equalsIgnoreCase ("name") || columnTitle.equalsIgnoreCase ("title");
}

bool CellComponent::showsPreviewMark() const
{
    const auto link = getItemLink();
    return link.isNotEmpty() && ! link.endsWith (presetFileEnding) && isPreviewColumn();
}

bool CellComponent::offersPurchase() const
{
    return ! (bool) row.getProperty ("owned", false) && (int) row.getProperty ("price", 0) != 0;
}

//==============================================================================
bool CellComponent::adoptDownloadedCopy (const juce::String& location)
{
    // Only a file below "Downloads" may become the row's local file: the link comes from the
    // store, and a row's "path" is what drags hand to other programs.
    const auto copy = API_Adaptor::localFileForUrl (juce::URL (location));

    if (! row.hasProperty ("download_link") || ! copy.isAChildOf (downloadsFolder) || ! copy.existsAsFile())
        return false;

    row.setProperty ("path", copy.getFullPathName(), nullptr);
    return true;
}

juce::Colour CellComponent::computeTextColour()
{
    auto colour = findColour (StyleSheet::schemeTextId);

    if (row.hasProperty ("download_link"))
        colour = withBrightnessTimes (colour, linkBrightness).withRotatedHue (linkHueTurn);
    else
        colour = colour.withMultipliedSaturation (noLinkSaturation);

    if (const auto location = getItemLocation(); location == unreachableLocation)
    {
        colour = juce::Colours::red.withSaturation (unreachableSaturation);
    }
    else if (location.isNotEmpty() && ! isAbsolutePath (location) && ValueTreeTable::passesWebAddressTest (location))
    {
        colour = withBrightnessTimes (colour, adoptDownloadedCopy (location) ? copyFoundBrightness : copyMissingBrightness);
    }

    if (isMouseOver (true))
        colour = withBrightnessTimes (colour.withRotatedHue (hoverHueTurn), hoverBrightness);

    if (const auto local = API_Adaptor::localFileForUrl (juce::URL (getItemLink())); local != juce::File() && local.existsAsFile())
        colour = juce::Colour (localItemColour);

    return colour;
}

//==============================================================================
void CellComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto colour = computeTextColour();

    auto text = ValueTreeTable::getCellText (row, columnTitle);

    if (isAbsolutePath (text))
        text = "../" + juce::File (text).getParentDirectory().getFileName();

    auto x = textStart;

    if (showsPreviewMark())
    {
        drawPreviewMark (g);
        x = h - markTextGap;
    }

    if (columnTitle.equalsIgnoreCase ("price"))
    {
        const auto wasShowing = buyButton.isVisible();
        buyButton.setVisible (offersPurchase());

        if (wasShowing)
            x += h;
    }

    g.setColour (colour);
    g.setFont (juce::Font (fontHeight, juce::Font::plain));
    g.drawText (text, x, textInset, w - x - textInset, h - 2 * textInset, juce::Justification::centredLeft, true);

    g.setColour (findColour (StyleSheet::schemePanelId).withMultipliedAlpha (separatorOpacity));
    g.drawVerticalLine (w - 1, 0.0f, (float) h);
}

void CellComponent::drawPreviewMark (juce::Graphics& g)
{
    const auto h = getHeight();
    const auto square = juce::Rectangle<int>::leftTopRightBottom (markInset, markInset, h - markInset, h - markInset).toFloat();

    if (isPreviewingThisItem())
    {
        fillIcon (g, IconSet::stop, square, stopColour, stopOutlineBrightness);
        return;
    }

    const auto mouse = getMouseXYRelative();
    const bool onMark = isMouseOver (true) && mouse.x < h;
    fillIcon (g, IconSet::play, square, onMark ? playLitColour : playIdleColour, onMark ? playOutlineBrightness : 0.0f);
}

void CellComponent::resized()
{
    buyButton.setBounds (0, 0, getHeight(), getHeight());
}

//==============================================================================
void CellComponent::mouseDown (const juce::MouseEvent& e)
{
    table.focusRow (row, false);

    if (e.mods.isRightButtonDown() && sharedData->isPrivilegedAccount())
        showAccountMenu();

    if (isPreviewingThisItem())
    {
        if (auto* player = sharedData->getAudioPlayer())
            player->stopPreview();
    }
    else if (isPreviewColumn() && e.x < getHeight())
    {
        preview();
    }
}

void CellComponent::preview()
{
    auto* player = sharedData->getAudioPlayer();

    if (player == nullptr)
        return;

    const auto link = getItemLink();

    // A local file is loaded, a web address read over the network; an empty link plays nothing
    // and so stops what plays.
    if (isAbsolutePath (link))
        player->setSource (link);
    else
        player->playFromUrl (juce::URL (link));
}

void CellComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    table.focusRow (row, true);
}

void CellComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (table.isDragAndDropActive() || isDragAndDropActive()
         || juce::roundToInt (e.getDistanceFromDragStart()) < ValueTreeTable::dragThreshold)
        return;

    const auto description = ValueTreeTable::getLocation (row);
    startDragging (description, this, juce::ScaledImage (createEntryDragImage (*this, row), 1.0), true);
}

//==============================================================================
void CellComponent::buttonClicked (juce::Button*)
{
    if (! columnTitle.equalsIgnoreCase ("price"))
        return;

    // The row is the results tree's own: marked when the answer comes, it shows as owned
    // wherever it is drawn, even when this cell has gone meanwhile.
    purchase ([row = row, cell = juce::Component::SafePointer<CellComponent> (this)] (bool bought) mutable
    {
        if (! bought)
            return;

        row.setProperty ("owned", true, nullptr);

        if (cell != nullptr)
            cell->repaint();
    });
}

void CellComponent::purchase (API_Adaptor::PurchaseDone done)
{
    const int id = row.getProperty ("id", -1);

    if (row.hasProperty ("searchtype"))
    {
        const auto type = row["searchtype"].toString();

        if (type == "presets")
            table.client.purchasePresetInBackground (id, std::move (done));
        else if (type == "clips")
            table.buyClip (id, std::move (done));

        return;
    }

    if (row.hasProperty ("id"))
        table.buyClip (id, std::move (done));
}

//==============================================================================
juce::PopupMenu CellComponent::createAccountMenu (const juce::ValueTree& row, const juce::ValueTree& packList)
{
    juce::PopupMenu packs;

    for (const auto& pack : packList.getChildWithName ("packs"))
    {
        const auto name = pack["name"].toString();
        packs.addItem (firstPackItemId + (int) pack["id"], name, true, name == row["pack"].toString());
    }

    juce::PopupMenu menu;
    menu.addSubMenu ("Packs", packs);
    menu.addItem (deleteItemId, "Delete");

    if (row.isValid())
    {
        menu.addSeparator();

        for (int i = 0; i < row.getNumProperties(); ++i)
        {
            const auto name = row.getPropertyName (i);
            menu.addItem (firstPropertyItemId + i, name.toString() + ": " + row[name].toString());
        }
    }

    return menu;
}

void CellComponent::showAccountMenu()
{
    askInBackground (API_Adaptor::packListAddress (MySharedData::productNameWithoutPrefix()), &CellComponent::openAccountMenu);
}

void CellComponent::askInBackground (const juce::URL& request, void (CellComponent::*take) (const juce::ValueTree&))
{
    table.client.queueHandedOver (request, readResponseNowTimeoutMs,
                                  [cell = SafePointer<CellComponent> (this), take] (const ServiceResponse& answer)
                                  {
                                      if (cell != nullptr)
                                          (cell->*take) (answer.tree);
                                  });
}

void CellComponent::openAccountMenu (const juce::ValueTree& packList)
{
    createAccountMenu (row, packList)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [cell = SafePointer<CellComponent> (this)] (int result)
                        {
                            if (cell != nullptr)
                                cell->handleMenuResult (result);
                        });
}

void CellComponent::handleMenuResult (int result)
{
    if (result == deleteItemId)
        deleteFromStore();
    else if (result >= firstPackItemId && result < firstPropertyItemId)
        table.client.addPresetToPack ((int) row.getProperty ("id", -1), result - firstPackItemId);
}

void CellComponent::deleteFromStore()
{
    const auto request = ServiceSession::serviceUrl ("presets/delete/")
                             .withParameter ("id", row["id"].toString())
                             .withParameter ("preset_name", row["name"].toString())
                             .withParameter ("email", sharedData->getUserEmail());

    askInBackground (request, &CellComponent::takeDeleteAnswer);
}

void CellComponent::takeDeleteAnswer (const juce::ValueTree& answer)
{
    // Only an answer that says something and names no error clears the row: an unreachable
    // store, an empty or unreadable answer or a refusal keeps the preset listed.
    const auto saysNothing = answer.getNumProperties() == 0 && answer.getNumChildren() == 0;

    if (saysNothing || answer.hasProperty ("error_message"))
    {
        API_Adaptor::showNotice (answer.hasProperty ("error_message") ? answer["error_message"].toString()
                                                                      : juce::String ("Delete Failed!"));
        return;
    }

    row = juce::ValueTree();
    repaint();
}
