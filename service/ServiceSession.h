#pragma once

#include "AccountSettings.h"

#include <juce_core/juce_core.h>

#include <functional>

/** What every service client of the process shares: the service's base address, the clock that
    stamps stored answers, where notices to the user go, and the reports sent once per process.

    All members may be used from any thread.
*/
class ServiceSession
{
public:
    //==============================================================================
    /** The base address requests are built on, ending in "/"; empty when none is set or the set
        one is not acceptable, in which case no request is sent.
    */
    static juce::String getBaseAddress();

    /** Replaces the base address (an empty text switches the service off). */
    static void setBaseAddress (const juce::String& newAddress);

    /** Returns to the address the program was built with. */
    static void useDefaultBaseAddress();

    /** True for an https address with a host, or plain http to this machine's loopback
        interface (127.0.0.1, localhost, [::1]), which local test services use.
    */
    static bool isAcceptableBaseAddress (const juce::String& address);

    /** The service address of a path below the base address; an empty URL when there is no
        usable base address.
    */
    static juce::URL serviceUrl (const juce::String& path);

    //==============================================================================
    /** Milliseconds of the clock that stamps and ages stored answers. */
    static juce::uint32 now();

    /** Replaces the clock; an empty function returns to the framework's millisecond counter. */
    static void setClock (std::function<juce::uint32()> newClock);

    //==============================================================================
    /** Shows a short text to the user; callable from any thread. */
    static void showNotice (const juce::String& text);

    /** Replaces where notices go; an empty function returns to the default output. */
    static void setNoticeOutput (std::function<void (const juce::String&)> newOutput);

    //==============================================================================
    /** The address sent for a user who has not registered. */
    static constexpr const char* placeholderEmail = AccountSettings::notSignedInAddress;

    /** True only for the first caller in the process: that one sends the crash report. */
    static bool claimCrashReport();

    /** True only for the first caller in the process: that one announces the usage session. */
    static bool claimUsageSession();

    /** Lets both reports be sent again, as after a new start of the program. */
    static void resetOnceOnlyReports();
};
