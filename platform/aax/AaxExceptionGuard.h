#pragma once

#include "platform/aax/AcfUnknown.h"

/** Runs a call made across the module boundary and turns any exception it throws into the given
    result code, so that no exception ever leaves the module.
*/
template <typename Call>
AcfResult aaxGuardedCall (AcfResult resultOnException, Call&& call) noexcept
{
    try
    {
        return call();
    }
    catch (...)
    {
        return resultOnException;
    }
}
