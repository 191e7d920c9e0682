#pragma once

#include "host/hosting/PluginReferencer.h"

/** The plug-in menu of a rack slot, which the row's load button and the panel's selector both
    open: the effect types of the shared known plug-in list in the current sort order, "Manage
    Plugins" and a "Sort By" sub-menu. The sort order is one for the whole process, so every
    menu opens in the order last chosen. Message thread only.
*/
class PluginMenu
{
public:
    /** The "Sort By" items: 1000 + the framework's sort method. */
    static constexpr int sortItemBase = 1000;
    static constexpr int lastSortItem = 1100;

    /** The framework's sort method the menus use now (initially by manufacturer). */
    static juce::KnownPluginList::SortMethod getSortOrder() noexcept;
    static void setSortOrder (juce::KnownPluginList::SortMethod order) noexcept;

    /** The menu as it opens now. */
    static juce::PopupMenu build (MySharedData& shared);

    /** What a closed menu's result does: 0 (dismissed) and "Manage Plugins" (already carried out
        by the command manager) nothing, a sort item sets the sort order, anything else chooses
        the effect type behind it for the slot.
    */
    static void handleResult (int result, PluginReferencer& slot);

    /** Opens the menu under target; the result reaches the slot only while target still exists. */
    static void showBelow (juce::Component& target, PluginReferencer& slot, MySharedData& shared);
};
