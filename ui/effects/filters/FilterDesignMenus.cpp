/*
 * Fills both combo boxes with the catalogue's own ids as item ids, so a box's selected id can go
 * straight to fillTypeMenu or createFilterDesign.
 */
#include "ui/effects/filters/FilterDesignMenus.h"

namespace
{
    /** More than any family offers (the RBJ family has nine types). */
    constexpr int maxTypesPerFamily = 16;
}

void fillFamilyMenu (juce::ComboBox& box)
{
    box.clear (juce::sendNotificationAsync);

    // Ids start at 1 because a combo box keeps 0 for "nothing selected".
    for (int family = 1; family <= Dsp::DesignCatalogue::numFamilies; ++family)
        box.addItem (Dsp::DesignCatalogue::getFamilyName (family), family);
}

void fillTypeMenu (juce::ComboBox& box, int familyId)
{
    box.clear (juce::sendNotificationAsync);

    int ids[maxTypesPerFamily] {};
    const auto count = Dsp::DesignCatalogue::getTypeIds (familyId, ids, maxTypesPerFamily);

    for (int i = 0; i < count; ++i)
        box.addItem (Dsp::DesignCatalogue::getTypeName (familyId, ids[i]), ids[i]);
}

Dsp::DesignCatalogue::Products createFilterDesign (int familyId, int typeId)
{
    return Dsp::DesignCatalogue::create (familyId, typeId);
}
