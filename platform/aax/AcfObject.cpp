/*
 * Keeps one atomic count that the AcfObject constructors and destructors of every interface type
 * share.
 */
#include "platform/aax/AcfObject.h"

namespace
{
    std::atomic<std::int32_t> liveObjects { 0 };
}

std::int32_t AcfObjectCount::get() noexcept     { return liveObjects.load(); }
void AcfObjectCount::increment() noexcept       { ++liveObjects; }
void AcfObjectCount::decrement() noexcept       { --liveObjects; }
