#pragma once

#include "platform/dsp_filters/Cascade.h"
#include "platform/dsp_filters/DesignInput.h"

#include <array>

namespace Dsp
{

/** The catalogue's type ids: one numbering for every family, so that an id means the same kind
    of filter wherever it appears. The custom family numbers its two designs itself.
*/
enum TypeId
{
    typeLowPass = 1,
    typeHighPass = 2,
    typeBandPass1 = 3,
    typeBandPass = 4,          // the second RBJ band pass in family 1
    typeBandStop = 5,
    typeLowShelf = 6,
    typeHighShelf = 7,
    typeBandShelf = 8,
    typeAllPass = 9,
    typeTwoPole = 1,
    typeOnePole = 2
};

/** The catalogue's family ids. */
enum FamilyId
{
    familyRbj = 1,
    familyButterworth,
    familyChebyshevI,
    familyChebyshevII,
    familyElliptic,
    familyBessel,
    familyLegendre,
    familyCustom
};

/** The static part every design class provides: its parameter rows, catalogue ids and sizes.
    A design adds `static void design (const DesignInput&, Cascade&)`.
*/
template <int Family, int Type, int MaxOrder, int MaxStages, ParamInfo::Row... Rows>
struct DesignTraits
{
    static constexpr int familyId = Family;
    static constexpr int typeId = Type;
    static constexpr int maxOrder = MaxOrder;
    static constexpr int maxStages = MaxStages;
    static constexpr std::array<ParamInfo::Row, sizeof... (Rows)> rows { Rows... };
};

} // namespace Dsp
