#include "service/ServiceSession.h"

#include "ProductIdentity.h"

#include <atomic>
#include <mutex>

namespace
{
    struct SessionState
    {
        std::mutex lock;
        juce::String baseAddress { ProductIdentity::serviceBaseAddress };
        std::function<juce::uint32()> clock;
        std::function<void (const juce::String&)> noticeOutput;
    };

    // Function-local, so clients built during static initialisation find it ready.
    SessionState& getState()
    {
        static SessionState state;
        return state;
    }

    std::atomic<bool> crashReportClaimed { false };
    std::atomic<bool> usageSessionClaimed { false };

    bool isLoopbackHost (const juce::String& hostAndPort)
    {
        const auto host = hostAndPort.startsWithChar ('[')
                              ? hostAndPort.upToFirstOccurrenceOf ("]", true, false)
                              : hostAndPort.upToFirstOccurrenceOf (":", false, false);

        return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
    }
}

juce::String ServiceSession::getBaseAddress()
{
    auto& s = getState();
    const std::scoped_lock sl (s.lock);
    return isAcceptableBaseAddress (s.baseAddress) ? s.baseAddress : juce::String();
}

void ServiceSession::setBaseAddress (const juce::String& newAddress)
{
    auto address = newAddress.trim();

    if (address.isNotEmpty() && ! address.endsWithChar ('/'))
        address << '/';

    auto& s = getState();
    const std::scoped_lock sl (s.lock);
    s.baseAddress = address;
}

void ServiceSession::useDefaultBaseAddress()
{
    setBaseAddress (ProductIdentity::serviceBaseAddress);
}

bool ServiceSession::isAcceptableBaseAddress (const juce::String& address)
{
    const auto lower = address.toLowerCase();

    // Credentials or whitespace in the address have no place in a service setting.
    if (lower.containsAnyOf (" \t\r\n@\\"))
        return false;

    const auto hostOf = [&] (int schemeLength) { return lower.substring (schemeLength).upToFirstOccurrenceOf ("/", false, false); };

    if (lower.startsWith ("https://"))
        return hostOf (8).isNotEmpty();

    if (lower.startsWith ("http://"))
        return isLoopbackHost (hostOf (7));

    return false;
}

juce::URL ServiceSession::serviceUrl (const juce::String& path)
{
    const auto base = getBaseAddress();
    return base.isEmpty() ? juce::URL() : juce::URL (base + path);
}

juce::uint32 ServiceSession::now()
{
    std::function<juce::uint32()> clock;

    {
        auto& s = getState();
        const std::scoped_lock sl (s.lock);
        clock = s.clock;
    }

    return clock != nullptr ? clock() : juce::Time::getMillisecondCounter();
}

void ServiceSession::setClock (std::function<juce::uint32()> newClock)
{
    auto& s = getState();
    const std::scoped_lock sl (s.lock);
    s.clock = std::move (newClock);
}

void ServiceSession::showNotice (const juce::String& text)
{
    std::function<void (const juce::String&)> output;

    {
        auto& s = getState();
        const std::scoped_lock sl (s.lock);
        output = s.noticeOutput;
    }

    if (output != nullptr)
        output (text);
    else
        juce::Logger::writeToLog (text);
}

void ServiceSession::setNoticeOutput (std::function<void (const juce::String&)> newOutput)
{
    auto& s = getState();
    const std::scoped_lock sl (s.lock);
    s.noticeOutput = std::move (newOutput);
}

bool ServiceSession::claimCrashReport()
{
    return ! crashReportClaimed.exchange (true);
}

bool ServiceSession::claimUsageSession()
{
    return ! usageSessionClaimed.exchange (true);
}

void ServiceSession::resetOnceOnlyReports()
{
    crashReportClaimed = false;
    usageSessionClaimed = false;
}
