#pragma once

#include "service/ServiceSession.h"

/** Switches the web service off for its lifetime, so that nothing a test builds sends a request;
    the built-in address is back afterwards.
*/
struct ServiceSwitchedOff
{
    ServiceSwitchedOff()    { ServiceSession::setBaseAddress ({}); }
    ~ServiceSwitchedOff()   { ServiceSession::useDefaultBaseAddress(); }

    JUCE_DECLARE_NON_COPYABLE (ServiceSwitchedOff)
};
