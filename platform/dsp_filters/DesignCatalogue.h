#pragma once

#include "platform/dsp_filters/DesignTraits.h"
#include "platform/dsp_filters/Filter.h"

#include <memory>

namespace Dsp
{

/** The designs chosen by family id and type id (the numbers of DesignTraits.h), with their
    menu texts. For each listed pair it makes two new filters: a one-channel direct-form-II
    design that carries the parameter set and answers the response, and the two-channel,
    state-variable gliding design that processes stereo audio (see StateVariableForm: its
    sections stay within their gain when swept fast).

    Designs of order 25 and 50 are large; they are made on the message thread only.
*/
namespace DesignCatalogue
{
    /** The transition length (samples) of the gliding designs a choice makes. */
    constexpr int defaultTransition = 1024;

    struct Products
    {
        std::unique_ptr<Filter> designFilter;
        std::unique_ptr<Filter> smoothedFilter;
    };

    /** Both products of a listed pair; both null, nothing allocated, for any other pair. */
    Products create (int familyId, int typeId, int transitionSamples = defaultTransition);

    /** Only the gliding two-channel design of a pair, or null. */
    std::unique_ptr<Filter> createSmoothed (int familyId, int typeId, int transitionSamples = defaultTransition);

    bool hasDesign (int familyId, int typeId) noexcept;

    /** The family's menu text ("RBJ Biquad" ...), empty for an id outside 1 ... 8. */
    const char* getFamilyName (int familyId) noexcept;

    /** The type's menu text within its family ("Low Pass", "Band Pass 2" ...), or empty. */
    const char* getTypeName (int familyId, int typeId) noexcept;

    /** The family's type ids in menu order; returns how many were written (at most 9). */
    int getTypeIds (int familyId, int* ids, int capacity) noexcept;

    /** The number of families (their ids run from 1). */
    constexpr int numFamilies = 8;
}

} // namespace Dsp
