/*
 * Builds the load menus and turns the chosen id back into an action. The id carries the whole
 * choice: the fixed commands have small ids of their own, while a library entry's item id is its
 * UID, looked up again in the library when the result arrives. Building a menu therefore also
 * sorts the lists and numbers entries. Every action ends at the weakly held target or opens a
 * window.
 */
#include "ui/sampler/SampleLoadCommands.h"

#include "appdata/MySharedData.h"
#include "base/style/StyleSheet.h"
#include "library/LibraryManager.h"
#include "library/TreePropertySorter.h"
#include "plugin/frame/InternalPlugin.h"
#include "ui/online/PresetBrowserLayout.h"
#include "ui/widgets/CustomMenuItem.h"
#include "ui/windows/ScanForAudioWindow.h"

namespace
{
    const juce::Identifier artistKey ("artist"), titleKey ("title"), uidKey ("UID");

    // The menu takes ownership of what it gets, so it is given a copy and the style sheet keeps
    // its icon; null leaves the submenu without one.
    std::unique_ptr<juce::Drawable> iconCopy (int position)
    {
        if (const auto* icon = StyleSheet::getInstalled().getIcon (position))
            return icon->createCopy();

        return nullptr;
    }

    // Without an icon a plain item is added under the same id, so the result is handled alike.
    void addIconItem (juce::PopupMenu& menu, int itemId, int iconPosition, const juce::String& text)
    {
        if (const auto* icon = StyleSheet::getInstalled().getIcon (iconPosition))
            menu.addCustomItem (itemId, std::make_unique<CustomMenuItem> (*icon, text, false), nullptr, text);
        else
            menu.addItem (itemId, text);
    }
}

SampleLoadCommands::SampleLoadCommands (SampleLoadTarget& loadTarget)
    : launchChooser ([] (juce::FileChooser& chooser, int flags, ChooserCallback done)
                     {
                         chooser.launchAsync (flags, std::move (done));
                     }),
      target (&loadTarget)
{
}

SampleLoadCommands::~SampleLoadCommands() = default;

juce::PopupMenu SampleLoadCommands::buildLoadMenu (LibraryManager& library)
{
    juce::PopupMenu menu;
    // The last argument, result id 0, makes the row a mere opener; JUCE then enables it only if
    // its submenu has items.
    menu.addSubMenu ("Samples", buildSamplesMenu (library), true, iconCopy (IconSet::playOff), false, 0);
    menu.addSubMenu ("Tracks", buildTracksMenu (library), true, iconCopy (IconSet::list), false, 0);
    menu.addSeparator();
    addIconItem (menu, openFileId, IconSet::file, "Open File");
    addIconItem (menu, scanForAudioId, IconSet::search, "Scan for Audio");
    addIconItem (menu, browseOnlineId, IconSet::cloud, "Browse Online");
    return menu;
}

juce::PopupMenu SampleLoadCommands::buildSamplesMenu (LibraryManager& library)
{
    return buildArtistMenu (library, library.samples, IconSet::playOff, juce::Colour (sampleItemColour));
}

juce::PopupMenu SampleLoadCommands::buildTracksMenu (LibraryManager& library)
{
    return buildArtistMenu (library, library.tracks, IconSet::list, juce::Colour (trackItemColour));
}

juce::PopupMenu SampleLoadCommands::buildArtistMenu (LibraryManager& library, juce::ValueTree list, int artistIcon,
                                                     juce::Colour baseColour)
{
    const juce::ScopedLock sl (library.lock);

    TreePropertySorter byArtist;
    byArtist.setSortProperty (artistKey.toString(), true);
    // A ValueTree is a handle, so this sorts the library's own list although it was passed by
    // value. The final true keeps entries of one artist in their present order.
    list.sort (byArtist, nullptr, true);

    juce::PopupMenu menu, pending;
    juce::String artist;

    const auto addPending = [&]
    {
        menu.addSubMenu (artist, std::move (pending), true, iconCopy (artistIcon), false, 0);
        pending = {};
    };

    for (int i = 0; i < list.getNumChildren(); ++i)
    {
        auto entry = list.getChild (i);
        const auto entryArtist = entry[artistKey].toString();

        // `artist` still holds the previous entry's name here. With artists A, A, B the third
        // entry files two items under A, and only then does the name become B. The test for items
        // keeps the first entry from filing an empty submenu.
        if (entryArtist != artist && pending.getNumItems() > 0)
            addPending();

        artist = entryArtist;

        // A missing property reads as 0, which a popup menu reserves for "nothing chosen", so the
        // entry needs a number before it becomes an item.
        if ((int) entry[uidKey] == 0)
            entry.setProperty (uidKey, library.nextUID++, nullptr);

        pending.addColouredItem ((int) entry[uidKey], entry[titleKey].toString(),
                                 baseColour.withRotatedHue ((float) i * itemHueStep));
    }

    // No further entry follows to file the last artist's items.
    if (pending.getNumItems() > 0)
        addPending();

    return menu;
}

void SampleLoadCommands::handleLoadMenuResult (int itemId)
{
    if (target == nullptr)
        return;

    // Ids that match no branch, such as 221 and 222, fall through without effect; the pad relies
    // on this, as it hands the same result to its learn menu too.
    if (itemId == openFileId)
        triggerLoadDialog();
    else if (itemId == scanForAudioId)
        openScanWindow();
    else if (itemId == browseOnlineId)
        openBrowser();
    else if (itemId >= firstLibraryId && itemId <= lastLibraryId)
        loadLibraryEntry (itemId);
}

void SampleLoadCommands::triggerLoadDialog()
{
    // The previous chooser, if still open, is closed and deleted here; its callback never runs.
    fileChooser = std::make_unique<juce::FileChooser> ("Load Audio", juce::File(), audioFilePatterns, true);

    launchChooser (*fileChooser, chooserFlags, [loadTarget = target] (const juce::FileChooser& chooser)
    {
        if (loadTarget != nullptr)
            loadTarget->loadAudioFile (chooser.getResult());
    });
}

void SampleLoadCommands::openScanWindow()
{
    // The window deletes itself when closed.
    juce::SharedResourcePointer<MySharedData> sharedData;
    new ScanForAudioWindow (sharedData->getLibraryManager());
}

void SampleLoadCommands::openBrowser()
{
    // The browser needs a plugin, so a target of another kind opens nothing.
    if (auto* plugin = dynamic_cast<InternalPlugin*> (target.get()))
        PresetBrowserLayout::open (*plugin);
}

void SampleLoadCommands::loadLibraryEntry (int uid)
{
    // `handleLoadMenuResult` has already checked the target.
    juce::SharedResourcePointer<MySharedData> sharedData;
    target->loadLibraryEntry (sharedData->getLibraryManager()->findItemByUid (uid));
}
