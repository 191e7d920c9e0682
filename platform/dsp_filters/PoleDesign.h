#pragma once

#include "platform/dsp_filters/AnalogPrototype.h"
#include "platform/dsp_filters/DesignTraits.h"
#include "platform/dsp_filters/Transforms.h"

#include <algorithm>

namespace Dsp
{

/** The kinds of filter the pole-zero families build from their low-pass prototypes. */
enum class Kind
{
    lowPass,
    highPass,
    bandPass,
    bandStop,
    lowShelf,
    highShelf,
    bandShelf
};

/** A design of family F (a prototype maker, see Butterworth.h) and kind K, sized for MaxOrder.

    Its parameters are the sample rate, the order, the cut-off (or centre) frequency, the
    bandwidth in Hz for band kinds, the gain for shelves, then the family's own (ripple,
    stop-band attenuation, transition width). A band kind doubles the prototype's order, so it
    needs MaxOrder sections where the others need half as many.
*/
template <class F, Kind K, int MaxOrder>
struct PoleDesign
{
    static constexpr bool isBand = K == Kind::bandPass || K == Kind::bandStop || K == Kind::bandShelf;
    static constexpr bool isShelf = K == Kind::lowShelf || K == Kind::highShelf || K == Kind::bandShelf;

    static_assert (MaxOrder >= 1 && MaxOrder <= maxPrototypeOrder, "order out of the prototypes' range");
    static_assert (! isShelf || F::hasShelves, "this family builds no shelves");

    static constexpr int familyId = F::familyId;
    static constexpr int typeId = K == Kind::lowPass   ? typeLowPass
                                : K == Kind::highPass  ? typeHighPass
                                : K == Kind::bandPass  ? typeBandPass
                                : K == Kind::bandStop  ? typeBandStop
                                : K == Kind::lowShelf  ? typeLowShelf
                                : K == Kind::highShelf ? typeHighShelf
                                                       : typeBandShelf;
    static constexpr int maxOrder = MaxOrder;
    static constexpr int maxStages = isBand ? MaxOrder : (MaxOrder + 1) / 2;

    static constexpr size_t numRows = 3 + (isBand ? 1 : 0) + (isShelf ? 1 : 0) + F::extraRows.size();

    static constexpr std::array<ParamInfo::Row, numRows> makeRows() noexcept
    {
        using Row = ParamInfo::Row;
        std::array<Row, numRows> r {};
        size_t n = 0;
        r[n++] = Row::sampleRate;
        r[n++] = Row::order;
        r[n++] = isBand ? Row::centerFrequency : Row::cutoffFrequency;

        if (isBand)
            r[n++] = Row::bandwidthHz;

        if (isShelf)
            r[n++] = Row::gain;

        for (auto extra : F::extraRows)
            r[n++] = extra;

        return r;
    }

    static constexpr std::array<ParamInfo::Row, numRows> rows = makeRows();

    static void design (const DesignInput& in, Cascade& cascade) noexcept
    {
        const auto order = std::clamp (in.order, 1, MaxOrder);
        AnalogPrototype prototype;

        if constexpr (isShelf)
            F::shelfPrototype (order, in, prototype);
        else
            F::prototype (order, in, prototype);

        switch (K)
        {
            case Kind::lowPass:
            case Kind::lowShelf:    Transforms::lowPass (prototype, in.frequency, cascade); break;
            case Kind::highPass:
            case Kind::highShelf:   Transforms::highPass (prototype, in.frequency, cascade); break;
            case Kind::bandPass:
            case Kind::bandShelf:   Transforms::bandPass (prototype, in.frequency, in.bandwidthHz, cascade); break;
            case Kind::bandStop:    Transforms::bandStop (prototype, in.frequency, in.bandwidthHz, cascade); break;
        }
    }
};

/** The seven designs of a family with shelves, as the catalogue names them. */
#define DSP_POLE_DESIGNS_WITH_SHELVES(Family) \
    template <int MaxOrder> using LowPass = PoleDesign<Family, Kind::lowPass, MaxOrder>; \
    template <int MaxOrder> using HighPass = PoleDesign<Family, Kind::highPass, MaxOrder>; \
    template <int MaxOrder> using BandPass = PoleDesign<Family, Kind::bandPass, MaxOrder>; \
    template <int MaxOrder> using BandStop = PoleDesign<Family, Kind::bandStop, MaxOrder>; \
    template <int MaxOrder> using LowShelf = PoleDesign<Family, Kind::lowShelf, MaxOrder>; \
    template <int MaxOrder> using HighShelf = PoleDesign<Family, Kind::highShelf, MaxOrder>; \
    template <int MaxOrder> using BandShelf = PoleDesign<Family, Kind::bandShelf, MaxOrder>;

/** The four designs of a family without shelves. */
#define DSP_POLE_DESIGNS(Family) \
    template <int MaxOrder> using LowPass = PoleDesign<Family, Kind::lowPass, MaxOrder>; \
    template <int MaxOrder> using HighPass = PoleDesign<Family, Kind::highPass, MaxOrder>; \
    template <int MaxOrder> using BandPass = PoleDesign<Family, Kind::bandPass, MaxOrder>; \
    template <int MaxOrder> using BandStop = PoleDesign<Family, Kind::bandStop, MaxOrder>;

} // namespace Dsp
