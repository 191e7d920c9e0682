#include "ui/host/PluginMenu.h"

#include "appdata/InternalEffectCatalogue.h"

namespace
{
    juce::KnownPluginList::SortMethod sortOrder = juce::KnownPluginList::sortByManufacturer;

    struct SortItem
    {
        juce::KnownPluginList::SortMethod order;
        const char* text;
    };

    constexpr SortItem sortItems[] { { juce::KnownPluginList::sortAlphabetically,    "ABC" },
                                     { juce::KnownPluginList::sortByCategory,        "Category" },
                                     { juce::KnownPluginList::sortByManufacturer,    "Manufacturer" },
                                     { juce::KnownPluginList::sortByFileSystemLocation, "Folder" } };
}

juce::KnownPluginList::SortMethod PluginMenu::getSortOrder() noexcept                { return sortOrder; }
void PluginMenu::setSortOrder (juce::KnownPluginList::SortMethod order) noexcept     { sortOrder = order; }

juce::PopupMenu PluginMenu::build (MySharedData& shared)
{
    juce::PopupMenu menu;
    juce::KnownPluginList::addToMenu (menu, getEffectTypes (shared.knownPluginList), sortOrder);
    menu.addCommandItem (&shared.getCommandManager(), MySharedData::managePluginsCommand);

    juce::PopupMenu sortMenu;

    for (const auto& item : sortItems)
        sortMenu.addItem (sortItemBase + (int) item.order, item.text, true, item.order == sortOrder);

    menu.addSubMenu ("Sort By", sortMenu);
    return menu;
}

void PluginMenu::handleResult (int result, PluginReferencer& slot)
{
    if (result == 0 || result == MySharedData::managePluginsCommand)
        return;

    if (result >= sortItemBase && result <= lastSortItem)
        sortOrder = static_cast<juce::KnownPluginList::SortMethod> (result - sortItemBase);
    else
        slot.selectByMenuResult (result);
}

void PluginMenu::showBelow (juce::Component& target, PluginReferencer& slot, MySharedData& shared)
{
    build (shared).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                                  [watch = juce::Component::SafePointer<juce::Component> (&target),
                                   slotRef = juce::WeakReference<PluginReferencer> (&slot)] (int result)
                                  {
                                      if (watch != nullptr && slotRef != nullptr)
                                          handleResult (result, *slotRef);
                                  });
}
