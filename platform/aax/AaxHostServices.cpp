/*
 * Pairs one addRef on construction with one release on destruction.
 */
#include "platform/aax/AaxHostServices.h"

AaxHostServices::AaxHostServices (AcfUnknown& hostToHold)
    : host (hostToHold)
{
    host.addRef();
}

AaxHostServices::~AaxHostServices()
{
    host.release();
}
