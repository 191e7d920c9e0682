#pragma once

#include "platform/aax/AcfUnknown.h"

/** The module's hold on the host from ACFStartup to ACFShutdown: one reference to the host's
    base interface, through which the module reaches the host's services.
*/
class AaxHostServices final
{
public:
    explicit AaxHostServices (AcfUnknown& hostToHold);
    ~AaxHostServices();

private:
    AcfUnknown& host;

    AaxHostServices (const AaxHostServices&) = delete;
    AaxHostServices& operator= (const AaxHostServices&) = delete;
};
