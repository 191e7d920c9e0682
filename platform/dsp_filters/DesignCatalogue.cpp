/*
 * Maps a family id and a type id to the code that builds the matching filters, through one static
 * table. Each entry holds a function pointer instantiated for one design class, so ids known only
 * at run time select types fixed at compile time. Lookups by id pair go through find, and an
 * unlisted pair yields null, false or an empty text rather than an error. The order of the table
 * is also the order in which getTypeIds reports a family's types.
 */
#include "platform/dsp_filters/DesignCatalogue.h"

#include "platform/dsp_filters/Bessel.h"
#include "platform/dsp_filters/Butterworth.h"
#include "platform/dsp_filters/ChebyshevI.h"
#include "platform/dsp_filters/ChebyshevII.h"
#include "platform/dsp_filters/Custom.h"
#include "platform/dsp_filters/Elliptic.h"
#include "platform/dsp_filters/Legendre.h"
#include "platform/dsp_filters/RBJ.h"
#include "platform/dsp_filters/SmoothedFilterDesign.h"

namespace Dsp
{

namespace
{
    /** The maximum order of the families sized to 50 and of those sized to 25. */
    constexpr int highOrder = 50;
    constexpr int lowOrder = 25;

    using Maker = DesignCatalogue::Products (*) (int transitionSamples, bool withDesignFilter);

    // Instantiated once per design class D, which gives all designs the single signature that
    // Maker needs. The designFilter stays null when withDesignFilter is false; the caller owns
    // whatever is returned.
    template <class D>
    DesignCatalogue::Products makePair (int transitionSamples, bool withDesignFilter)
    {
        DesignCatalogue::Products products;

        if (withDesignFilter)
            products.designFilter = std::make_unique<FilterDesign<D, 1, DirectFormII>>();

        products.smoothedFilter = std::make_unique<SmoothedFilterDesign<D, 2, StateVariableForm>> (transitionSamples);
        return products;
    }

    // One row of the table. The pair of ids must be unique, as find stops at the first match and a
    // second equal row would not be reached. The typeName must be a string that lasts for the
    // whole run, because getTypeName hands out the pointer itself.
    struct Entry
    {
        int familyId;
        int typeId;
        const char* typeName;
        Maker make;
    };

    // Takes the class template and its order separately, so that the macros below can combine
    // them: poleMaker<Butterworth::Design::LowPass, highOrder> is the address of makePair for
    // LowPass<50>.
    template <template <int> class D, int MaxOrder>
    constexpr Maker poleMaker = &makePair<D<MaxOrder>>;

    // Menu order within each family is table order.
    const Entry entries[] {
        { familyRbj, typeLowPass,   "Low Pass",    &makePair<RBJ::Design::LowPass> },
        { familyRbj, typeHighPass,  "High Pass",   &makePair<RBJ::Design::HighPass> },
        { familyRbj, typeBandPass1, "Band Pass 1", &makePair<RBJ::Design::BandPass1> },
        { familyRbj, typeBandPass,  "Band Pass 2", &makePair<RBJ::Design::BandPass2> },
        { familyRbj, typeBandStop,  "Band Stop",   &makePair<RBJ::Design::BandStop> },
        { familyRbj, typeLowShelf,  "Low Shelf",   &makePair<RBJ::Design::LowShelf> },
        { familyRbj, typeHighShelf, "High Shelf",  &makePair<RBJ::Design::HighShelf> },
        { familyRbj, typeBandShelf, "Band Shelf",  &makePair<RBJ::Design::BandShelf> },
        { familyRbj, typeAllPass,   "All Pass",    &makePair<RBJ::Design::AllPass> },

#define DSP_CATALOGUE_PASSES(family, Namespace, order) \
        { family, typeLowPass,   "Low Pass",   poleMaker<Namespace::Design::LowPass, order> }, \
        { family, typeHighPass,  "High Pass",  poleMaker<Namespace::Design::HighPass, order> }, \
        { family, typeBandPass,  "Band Pass",  poleMaker<Namespace::Design::BandPass, order> }, \
        { family, typeBandStop,  "Band Stop",  poleMaker<Namespace::Design::BandStop, order> },
#define DSP_CATALOGUE_SHELVES(family, Namespace, order) \
        { family, typeLowShelf,  "Low Shelf",  poleMaker<Namespace::Design::LowShelf, order> }, \
        { family, typeHighShelf, "High Shelf", poleMaker<Namespace::Design::HighShelf, order> }, \
        { family, typeBandShelf, "Band Shelf", poleMaker<Namespace::Design::BandShelf, order> },

        DSP_CATALOGUE_PASSES (familyButterworth, Butterworth, highOrder)
        DSP_CATALOGUE_SHELVES (familyButterworth, Butterworth, highOrder)
        DSP_CATALOGUE_PASSES (familyChebyshevI, ChebyshevI, highOrder)
        DSP_CATALOGUE_SHELVES (familyChebyshevI, ChebyshevI, highOrder)
        DSP_CATALOGUE_PASSES (familyChebyshevII, ChebyshevII, highOrder)
        DSP_CATALOGUE_SHELVES (familyChebyshevII, ChebyshevII, highOrder)
        DSP_CATALOGUE_PASSES (familyElliptic, Elliptic, highOrder)
        DSP_CATALOGUE_PASSES (familyBessel, Bessel, lowOrder)
        DSP_CATALOGUE_PASSES (familyLegendre, Legendre, lowOrder)

#undef DSP_CATALOGUE_PASSES
#undef DSP_CATALOGUE_SHELVES

        { familyCustom, typeTwoPole, "Two-Pole", &makePair<Custom::Design::TwoPole> },
        { familyCustom, typeOnePole, "One-Pole", &makePair<Custom::Design::OnePole> },
    };

    // Indexed by family id minus 1, so the order must follow FamilyId and the count must equal
    // numFamilies: familyCustom is 8 and reads familyNames[7], "Custom".
    const char* const familyNames[] { "RBJ Biquad", "Butterworth", "Chebyshev I", "Chebyshev II",
                                      "Elliptic", "Bessel", "Legendre", "Custom" };

    // Both ids are compared because type ids repeat across families: type 1 is "Low Pass" in
    // family 1 but "Two-Pole" in family 8. The result points into the static table, so callers
    // neither free it nor need to copy it.
    const Entry* find (int familyId, int typeId) noexcept
    {
        for (const auto& entry : entries)
            if (entry.familyId == familyId && entry.typeId == typeId)
                return &entry;

        return nullptr;
    }
}

DesignCatalogue::Products DesignCatalogue::create (int familyId, int typeId, int transitionSamples)
{
    if (const auto* entry = find (familyId, typeId))
        return entry->make (transitionSamples, true);

    return {};
}

std::unique_ptr<Filter> DesignCatalogue::createSmoothed (int familyId, int typeId, int transitionSamples)
{
    // Passing false skips the design filter, so only the gliding one is built, and its ownership
    // moves out of the temporary Products.
    if (const auto* entry = find (familyId, typeId))
        return std::move (entry->make (transitionSamples, false).smoothedFilter);

    return {};
}

bool DesignCatalogue::hasDesign (int familyId, int typeId) noexcept
{
    return find (familyId, typeId) != nullptr;
}

const char* DesignCatalogue::getFamilyName (int familyId) noexcept
{
    return familyId >= 1 && familyId <= numFamilies ? familyNames[familyId - 1] : "";
}

const char* DesignCatalogue::getTypeName (int familyId, int typeId) noexcept
{
    // The text depends on the family too: type 4 is "Band Pass 2" in family 1 and "Band Pass" in
    // family 2.
    const auto* entry = find (familyId, typeId);
    return entry != nullptr ? entry->typeName : "";
}

int DesignCatalogue::getTypeIds (int familyId, int* ids, int capacity) noexcept
{
    int count = 0;

    // A full buffer drops the remaining ids without notice, so count tells what was written, not
    // what the family has. The RBJ family needs room for 9; with a capacity of 0 the ids pointer
    // is not touched.
    for (const auto& entry : entries)
        if (entry.familyId == familyId && count < capacity)
            ids[count++] = entry.typeId;

    return count;
}

} // namespace Dsp
