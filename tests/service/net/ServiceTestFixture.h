#pragma once

#include "LoopbackServer.h"

#include "base/shell/ProgramConstants.h"
#include "service/API_Adaptor.h"
#include "service/ServiceSession.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <atomic>

/** Counts the change messages of a service client. */
struct ChangeCounter  : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override  { ++count; }
    std::atomic<int> count { 0 };
};

/** Fresh folders, a loopback service as base address, a settable clock, captured notices and
    a signed-out user for every test. Only the loopback address is ever used.
*/
class ServiceTest  : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServiceSession::setBaseAddress (server.getBaseAddress());
        ServiceSession::resetOnceOnlyReports();
        ServiceSession::setClock ([this] { return clock.load(); });
        ServiceSession::setNoticeOutput ([this] (const juce::String& text)
        {
            const juce::ScopedLock sl (noticeLock);
            notices.add (text);
        });
        userDataTree.removeAllChildren (nullptr);
        userDataTree.removeAllProperties (nullptr);
    }

    void TearDown() override
    {
        ServiceSession::setBaseAddress ({});
        ServiceSession::setClock ({});
        ServiceSession::setNoticeOutput ({});
        userDataTree.removeAllProperties (nullptr);
    }

    juce::URL at (const juce::String& path) const  { return juce::URL (server.getBaseAddress() + path); }

    /** Lets queued work go out, then reports whether the server saw nothing at all. */
    bool nothingSentWithin (int milliseconds)
    {
        pumpMessages (milliseconds);
        return server.allRequests().empty();
    }

    /** A loopback port with nobody listening. */
    static int closedPort()
    {
        juce::StreamingSocket probe;
        probe.createListener (0, "127.0.0.1");
        const auto port = probe.getBoundPort();
        probe.close();
        return port;
    }

    TemporaryAppData appData;
    std::atomic<juce::uint32> clock { 100000 };
    juce::CriticalSection noticeLock;
    juce::StringArray notices;
    LoopbackServer server;
};
