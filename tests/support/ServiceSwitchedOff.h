#pragma once

#include "service/ServiceSession.h"

/** Switches the web service off for its lifetime, so that nothing a test builds sends a request;
    the address in use before is back afterwards. Every test program's `main` switches the
    service off for the whole run, and a fixture that points it at its loopback server switches
    it off again at its end, so a test reaches a service only where it names one.
*/
struct ServiceSwitchedOff
{
    ServiceSwitchedOff()    { ServiceSession::setBaseAddress ({}); }
    ~ServiceSwitchedOff()   { ServiceSession::setBaseAddress (before); }

    const juce::String before = ServiceSession::getBaseAddress();

    JUCE_DECLARE_NON_COPYABLE (ServiceSwitchedOff)
};
