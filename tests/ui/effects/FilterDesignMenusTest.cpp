/*
 * Checks the menus that choose a filter design and the function that builds it from the chosen
 * pair. The family menu comes first, its id selects the contents of the type menu, and both ids
 * together go to createFilterDesign. The type menus are compared with the design catalogue, so
 * menu and catalogue cannot drift apart unnoticed.
 */
#include "support/GuiTestSupport.h"
#include "ui/effects/filters/FilterDesignMenus.h"

TEST (FilterDesignMenus, TheFamilyMenuListsTheEightFamiliesAndSelectsNone)
{
    juce::ComboBox box;
    // An old, selected item shows that filling clears the box and its selection first.
    box.addItem ("left over", 42);
    box.setSelectedId (42);
    fillFamilyMenu (box);

    const char* const names[] { "RBJ Biquad", "Butterworth", "Chebyshev I", "Chebyshev II", "Elliptic", "Bessel", "Legendre", "Custom" };
    ASSERT_EQ (box.getNumItems(), 8);

    for (int i = 0; i < 8; ++i)
    {
        // Ids start at 1, because a ComboBox uses 0 for no selection.
        EXPECT_EQ (box.getItemId (i), i + 1);
        EXPECT_EQ (box.getItemText (i), names[i]);
    }

    EXPECT_EQ (box.getSelectedId(), 0);
}

TEST (FilterDesignMenus, EachTypeMenuHoldsTheCatalogueItemsOfItsFamily)
{
    // Families 0 and 9 lie just outside the eight and must give empty menus.
    const struct { int family, count; } menus[] {
        { 0, 0 }, { 1, 9 }, { 2, 7 }, { 3, 7 }, { 4, 7 }, { 5, 4 }, { 6, 4 }, { 7, 4 }, { 8, 2 }, { 9, 0 },
    };

    for (const auto& m : menus)
    {
        SCOPED_TRACE (m.family);
        juce::ComboBox box;
        box.addItem ("left over", 1);
        box.setSelectedId (1);
        fillTypeMenu (box, m.family);

        ASSERT_EQ (box.getNumItems(), m.count);
        EXPECT_EQ (box.getSelectedId(), 0) << "nothing is selected";

        // Room for 16 ids is more than the largest family needs, which has 9.
        int ids[16] {};
        ASSERT_EQ (Dsp::DesignCatalogue::getTypeIds (m.family, ids, 16), m.count);

        for (int i = 0; i < m.count; ++i)
        {
            // Ids are compared with the catalogue and not with i + 1, because a family may leave
            // some out: Butterworth has 4 but not 3.
            EXPECT_EQ (box.getItemId (i), ids[i]);
            EXPECT_EQ (box.getItemText (i), Dsp::DesignCatalogue::getTypeName (m.family, ids[i]));
        }
    }

    juce::ComboBox rbj, butterworth;
    fillTypeMenu (rbj, 1);
    fillTypeMenu (butterworth, 2);
    EXPECT_EQ (rbj.getItemText (rbj.indexOfItemId (3)), "Band Pass 1");
    EXPECT_EQ (rbj.getItemText (rbj.indexOfItemId (4)), "Band Pass 2");
    EXPECT_EQ (butterworth.getItemText (butterworth.indexOfItemId (4)), "Band Pass") << "the same id across families";
    // indexOfItemId returns -1 for an id that is not in the menu.
    EXPECT_LT (butterworth.indexOfItemId (3), 0);
    EXPECT_LT (butterworth.indexOfItemId (9), 0);
}

TEST (FilterDesignMenus, OnlyListedPairsMakeDesigns)
{
    // Each point holds a family and a type. Type 3 exists for family 1 but not for family 2, so
    // the pair has to be checked as a whole.
    for (const auto pair : { juce::Point<int> (2, 3), juce::Point<int> (8, 3), juce::Point<int> (0, 1), juce::Point<int> (5, 6) })
    {
        const auto products = createFilterDesign (pair.x, pair.y);
        EXPECT_EQ (products.designFilter, nullptr) << pair.toString();
        EXPECT_EQ (products.smoothedFilter, nullptr) << pair.toString();
    }

    const auto products = createFilterDesign (5, 1);
    ASSERT_NE (products.designFilter, nullptr);
    ASSERT_NE (products.smoothedFilter, nullptr);
    // The two filters of a design differ in channels: one for the design filter, two for the
    // smoothed one.
    EXPECT_EQ (products.designFilter->getNumChannels(), 1);
    EXPECT_EQ (products.smoothedFilter->getNumChannels(), 2);
    EXPECT_EQ (products.smoothedFilter->getFamilyId(), 5);
    EXPECT_EQ (products.smoothedFilter->getTypeId(), 1);
}
