/*
 * Runs a small send cycle around a thread, a timer, a request queue and an answer store. enqueue()
 * adds a request and wakes the thread, run() posts the oldest one and ends, and the timer notices
 * that end and calls checkQueues(), which starts the thread again while requests wait. Answers
 * pass through storeResponse(), where getResponse() finds them after the change message;
 * handed-over ones go to their callback alone. A waited fetch skips the queue and posts on the
 * caller's thread, but shares the same store.
 */
#include "service/API_Adaptor.h"

#include "service/JsonToJuceReader.h"
#include "service/MediaDownloadTask.h"
#include "service/ServiceConnection.h"
#include "service/ServiceSession.h"

namespace
{
    // The timer checks this often whether the thread has finished its request.
    constexpr int pumpWhileSendingMs = 100;
    // After a run that left requests waiting, the next check comes sooner.
    constexpr int pumpWhileQueuedMs = 50;

    constexpr int ordinaryTimeoutMs = 6000;
    constexpr int extendedTimeoutMs = 150000;
    constexpr int waitedFetchTimeoutMs = 5000;

    // Telling the thread to stop cancels its request in flight, so it ends at once; the bound
    // is only a guard.
    constexpr int destructionStopWaitMs = 100000;

    // Room for the few answers a client usually holds at once.
    constexpr int reservedResponses = 8;

    // The queue compares requests with their fields, the store without them. Two searches on one
    // path with pages 1 and 2 therefore wait side by side, yet the answer to the second replaces
    // the first one's in the store.
    juce::String fullAddress (const juce::URL& url)
    {
        return url.toString (true);
    }

    juce::String addressWithoutFields (const juce::URL& url)
    {
        return url.toString (false);
    }
}

API_Adaptor::API_Adaptor()
    : juce::Thread (threadName)
{
    responses.ensureStorageAllocated (reservedResponses);
    CancellableTransfer::watchFrameworkShutdown();

    if (crashLogFile().existsAsFile())
        sendCrashLog();
}

API_Adaptor::~API_Adaptor()
{
    // The timer goes first because a tick that finds the thread ended calls checkQueues(), which
    // could start it again.
    stopTimer();
    stopThread (destructionStopWaitMs);
    // From here on, callbacks already posted to the message thread find their weak reference null
    // and do nothing.
    masterReference.clear();

    {
        const juce::ScopedLock sl (responseLock);
        responses.clear();
    }

    {
        const juce::ScopedLock sl (requestLock);
        requestQueue.clear();
    }

    const juce::ScopedLock sl (downloadLock);
    downloadTasks.clear();
}

//==============================================================================
void API_Adaptor::checkQueues()
{
    bool requestsWait;

    {
        const juce::ScopedLock sl (requestLock);
        requestsWait = ! requestQueue.isEmpty();
    }

    if (requestsWait)
    {
        startThread();
        startTimer (pumpWhileQueuedMs);
    }

    purgeOldResponses();
}

void API_Adaptor::queueRequest (const juce::URL& request, int kind)
{
    enqueue ({ request, kind, 0, {}, {} });
}

void API_Adaptor::queueRequest (const juce::URL& request, std::function<void (const ServiceResponse&)> onAnswer)
{
    enqueue ({ request, QueuedRequest::ordinary, 0, whileClientLives (std::move (onAnswer)), {} });
}

void API_Adaptor::queueHandedOver (const juce::URL& request, int connectionTimeoutMs,
                                   std::function<void (const ServiceResponse&)> onAnswer, FileUploads uploads)
{
    // An empty callback is passed on as null instead of being wrapped: the wrapper would count as
    // set, and run() would then post a call to an empty function.
    enqueue ({ request, QueuedRequest::handedOver, connectionTimeoutMs,
               onAnswer != nullptr ? whileClientLives (std::move (onAnswer)) : nullptr, std::move (uploads) });
}

std::function<void (const ServiceResponse&)> API_Adaptor::whileClientLives (std::function<void (const ServiceResponse&)> onAnswer)
{
    // run() posts a copy of this function to the message thread, where it can outlive the client,
    // so it holds a weak reference and not a bare pointer.
    return [client = juce::WeakReference<API_Adaptor> (this), onAnswer = std::move (onAnswer)] (const ServiceResponse& response)
    {
        if (client != nullptr)
            onAnswer (response);
    };
}

void API_Adaptor::enqueue (QueuedRequest queued)
{
    const auto& request = queued.url;

    if (addressWithoutFields (request).isEmpty())
        return;

    // Built before the move below, which empties the request this key is read from.
    const auto key = fullAddress (request);

    {
        const juce::ScopedLock sl (requestLock);

        // Only waiting requests count. The one being sent has already left the queue, so an equal
        // request can be queued again meanwhile. On a match the earlier entry keeps its place,
        // kind and callback.
        for (int i = requestQueue.size(); --i >= 0;)
            if (fullAddress (requestQueue.getReference (i).url) == key)
                return;

        requestQueue.add (std::move (queued));
    }

    // A running thread takes no second request, so the timer has to see it end and start it anew.
    // A fresh thread starts the timer itself in run().
    if (isThreadRunning())
        startTimer (pumpWhileSendingMs);
    else
        startThread();
}

void API_Adaptor::queueOrdinary (const juce::URL& request)
{
    queueRequest (request, QueuedRequest::ordinary);
}

ServiceResponse API_Adaptor::storeResponse (const juce::URL& request, const juce::String& text)
{
    if (text.startsWith ("file"))
        return {};

    ServiceResponse response;
    response.request = request;
    response.text = text;
    JsonToJuceReader().readJson (text, response.tree);
    response.receivedAt = ServiceSession::now();

    const auto address = addressWithoutFields (request);
    const juce::ScopedLock sl (responseLock);

    // Removing before appending keeps one answer per address and the array in order of arrival,
    // which getLastResponse() relies on.
    for (int i = responses.size(); --i >= 0;)
        if (addressWithoutFields (responses.getReference (i).request) == address)
            responses.remove (i);

    responses.add (response);
    return response;
}

ServiceResponse API_Adaptor::fetchResponse (const juce::URL& request, bool wait)
{
    if (ServiceSession::getBaseAddress().isEmpty())
        return {};

    if (! wait)
    {
        queueOrdinary (request);
        return {};
    }

    const auto response = sendAndStore (request, waitedFetchTimeoutMs);

    if (! response.has_value())
        return {};

    sendChangeMessage();
    return *response;
}

// No value means that no answer came. An answer that storeResponse() declines to keep still comes
// back as a value, holding an empty response, so fetchResponse() announces it too.
std::optional<ServiceResponse> API_Adaptor::sendAndStore (const juce::URL& request, int connectionTimeoutMs,
                                                          const FileUploads& uploads)
{
    const auto answer = ServiceConnection::post (request, connectionTimeoutMs, uploads);

    if (! answer.has_value())
        return std::nullopt;

    return storeResponse (request, *answer);
}

ServiceResponse API_Adaptor::getResponse (const juce::URL& request) const
{
    const auto address = addressWithoutFields (request);
    const juce::ScopedLock sl (responseLock);

    for (int i = responses.size(); --i >= 0;)
        if (addressWithoutFields (responses.getReference (i).request) == address)
            return responses.getReference (i);

    return {};
}

ServiceResponse API_Adaptor::getLastResponse() const
{
    const juce::ScopedLock sl (responseLock);
    return responses.isEmpty() ? ServiceResponse() : responses.getLast();
}

int API_Adaptor::getNumResponses() const
{
    const juce::ScopedLock sl (responseLock);
    return responses.size();
}

juce::Array<ServiceResponse> API_Adaptor::snapshotResponses() const
{
    const juce::ScopedLock sl (responseLock);
    return responses;
}

void API_Adaptor::removeResponsesFor (const ServiceResponse& response)
{
    // Fields count here, so an answer to the same path with other fields stays in the store.
    const auto address = fullAddress (response.request);
    const juce::ScopedLock sl (responseLock);

    for (int i = responses.size(); --i >= 0;)
        if (fullAddress (responses.getReference (i).request).equalsIgnoreCase (address))
            responses.remove (i);
}

void API_Adaptor::purgeOldResponses()
{
    const auto now = ServiceSession::now();
    const juce::ScopedLock sl (responseLock);

    // With a lifetime of 5000 ms, an answer received at 10000 survives a purge at 15000 and goes
    // at 15001. The lookups don't check age, so an older answer can be found until a purge runs.
    for (int i = responses.size(); --i >= 0;)
        if (now - responses.getReference (i).receivedAt > responseLifetimeMs)
            responses.remove (i);
}

void API_Adaptor::showNotice (const juce::String& text)
{
    ServiceSession::showNotice (text);
}

//==============================================================================
void API_Adaptor::changeListenerCallback (juce::ChangeBroadcaster*)
{
}

bool API_Adaptor::takeOldestRequest (QueuedRequest& request)
{
    const juce::ScopedLock sl (requestLock);

    if (requestQueue.isEmpty())
        return false;

    request = requestQueue.removeAndReturn (0);
    return true;
}

void API_Adaptor::run()
{
    // Started before anything can return, so that a tick follows however this run ends.
    startTimer (pumpWhileSendingMs);

    QueuedRequest request;

    if (! takeOldestRequest (request))
        return;

    const auto extended = request.kind == QueuedRequest::extended;
    const auto handedOver = request.kind == QueuedRequest::handedOver;
    busy = extended;
    const auto answer = ServiceConnection::post (request.url,
                                                 handedOver ? request.connectionTimeoutMs : (extended ? extendedTimeoutMs : ordinaryTimeoutMs),
                                                 request.uploads);
    // Cleared before the early return below, so a request given up doesn't leave the flag set.
    busy = false;

    // A request given up (the thread told to stop, the framework shutting down) has no answer.
    if (! answer.has_value())
        return;

    // A handed-over answer may carry the user's identity: it goes to its callback only.
    ServiceResponse response;

    if (handedOver)
    {
        response.text = *answer;
        JsonToJuceReader().readJson (*answer, response.tree);
    }
    else
        response = storeResponse (request.url, *answer);

    if (request.onAnswer != nullptr)
        juce::MessageManager::callAsync ([onAnswer = request.onAnswer, response] { onAnswer (response); });

    if (! handedOver)
        sendChangeMessage();
}

void API_Adaptor::timerCallback()
{
    // While the thread runs, the timer simply keeps ticking.
    if (isThreadRunning())
        return;

    stopTimer();
    checkQueues();
}

void API_Adaptor::stopSending()
{
    // Gives the request in flight up; its answer is dropped by the thread.
    constexpr int stopWaitMs = 10000;
    // Blocks the caller until the thread ends. Requests still waiting stay queued, and a running
    // timer starts the thread for them at its next tick.
    stopThread (stopWaitMs);
}
