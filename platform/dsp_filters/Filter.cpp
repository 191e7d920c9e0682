/*
 * Keeps the parameter descriptions and values that filter designs share, and guards the writes to
 * them. A write is clamped to the range in infos, stored in params and then passed to applyParams,
 * where the derived design takes it over. Access by id is translated to an index first.
 */
#include "platform/dsp_filters/Filter.h"

#include <algorithm>
#include <cmath>

namespace Dsp
{

Filter::Filter (const ParamInfo::Row* rows, int numRows, int maxOrder, int family, int type) noexcept
    : numParams (std::min (numRows, maxParameters)),
      familyId (family),
      typeId (type)
{
    for (int i = 0; i < numParams; ++i)
        infos[i] = ParamInfo::describe (rows[i], maxOrder);

    // Needs the infos filled above. The defaults are only stored: applyParams is pure virtual and
    // the derived object does not exist yet.
    params = getDefaultParams();
}

const ParamInfo& Filter::getParamInfo (int index) const noexcept
{
    return index >= 0 && index < numParams ? infos[index] : ParamInfo::invalid();
}

int Filter::findParamId (int paramId) const noexcept
{
    for (int i = numParams; --i >= 0;)
        if (infos[i].getId() == paramId)
            return i;

    return -1;
}

double Filter::getParam (int index) const noexcept
{
    return index >= 0 && index < numParams ? params[(size_t) index] : 0.0;
}

void Filter::setParam (int index, double nativeValue) noexcept
{
    if (index < 0 || index >= numParams || ! std::isfinite (nativeValue))
        return;

    params[(size_t) index] = infos[index].clamp (nativeValue);
    applyParams (params);
}

void Filter::setParamById (int paramId, double nativeValue) noexcept
{
    // An unknown id gives index -1, which the range check in setParam rejects.
    setParam (findParamId (paramId), nativeValue);
}

void Filter::setParams (const Params& values) noexcept
{
    for (int i = 0; i < numParams; ++i)
        if (std::isfinite (values[(size_t) i]))
            params[(size_t) i] = infos[i].clamp (values[(size_t) i]);

    // Called once after the loop, so the design does not see a half-written set.
    applyParams (params);
}

void Filter::copyParamsFrom (const Filter* other) noexcept
{
    auto values = getDefaultParams();

    if (other != nullptr)
    {
        for (int i = 0; i < numParams; ++i)
        {
            // Matched by id because the same parameter may sit at another index in the other
            // design. The value is clamped again, as the two ranges can differ.
            const auto j = other->findParamId (infos[i].getId());

            if (j >= 0)
                values[(size_t) i] = infos[i].clamp (other->getParam (j));
        }
    }

    params = values;
    applyParams (params);
}

Params Filter::getDefaultParams() const noexcept
{
    Params values {};

    for (int i = 0; i < numParams; ++i)
        values[(size_t) i] = infos[i].getDefaultValue();

    return values;
}

} // namespace Dsp
