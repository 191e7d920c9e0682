#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/** A small HTTP server on 127.0.0.1 with an ephemeral port, for the service client's tests.

    It records every request (method, target, header lines, form fields in order, multipart
    parts) and answers
    by path with what the test set: a body and status, an answer held back until released, a
    connection dropped without an answer, or a body cut short of its announced length. Every
    loop is bounded; the server stops when destroyed or after `lifetimeMs` at the latest.
*/
class LoopbackServer
{
public:
    struct Part
    {
        juce::String name, fileName, contentType;
        juce::MemoryBlock data;
    };

    struct Request
    {
        juce::String method, path, contentType;
        juce::String target;            ///< the request line's target as sent: path and query, still escaped
        juce::StringArray headerLines;  ///< the header lines as sent, without their line ends
        juce::StringArray fieldNames, fieldValues;
        std::vector<Part> parts;

        bool hasField (const juce::String& name) const   { return fieldNames.contains (name); }
        juce::String field (const juce::String& name) const;
        int countOf (const juce::String& name) const;
        const Part* part (const juce::String& name) const;
    };

    enum class Behaviour
    {
        answer,         ///< answers at once
        hold,           ///< answers once `releaseHeldAnswers` is called (or never, for a stall)
        drop,           ///< closes the connection without answering
        truncate,       ///< announces a longer body than it sends, then closes
        halfThenHold    ///< sends the first half of the body at once, the rest once `releaseHeldAnswers` is called
    };

    struct Answer
    {
        int status = 200;
        juce::String body;
        juce::String contentType = "application/json";
        Behaviour behaviour = Behaviour::answer;
        bool echoFields = false;    ///< answers with a JSON object of the request's fields instead of `body`
        juce::MemoryBlock data;     ///< when not empty, sent as the body in place of `body` (pictures and other binary files)
    };

    LoopbackServer();
    ~LoopbackServer();

    int getPort() const noexcept { return port; }

    /** "http://127.0.0.1:<port>/" */
    juce::String getBaseAddress() const;

    /** Sets the answer for a path (with its leading "/", without query). */
    void setAnswer (const juce::String& path, Answer answer);
    void setAnswer (const juce::String& path, const juce::String& jsonBody);

    void releaseHeldAnswers();

    std::vector<Request> requestsFor (const juce::String& path) const;
    std::vector<Request> allRequests() const;

    /** Pumps the message loop until the path has had `count` requests; false on time-out. */
    bool waitForRequests (const juce::String& path, size_t count, int timeoutMs = 10000) const;

    /** Held answers and connections are given up after this long. */
    static constexpr int lifetimeMs = 60000;

private:
    void acceptLoop();
    void serve (std::unique_ptr<juce::StreamingSocket> socket);
    bool readRequest (juce::StreamingSocket& socket, Request& request, juce::MemoryBlock& body);
    bool readExactly (juce::StreamingSocket& socket, void* dest, int bytes);
    bool shouldStop() const;
    void waitForRelease() const;
    Answer answerFor (const juce::String& path) const;
    static void parseBody (Request& request, const juce::MemoryBlock& body);

    juce::StreamingSocket listener;
    int port = 0;
    const juce::uint32 startedAt;
    std::atomic<bool> stopping { false }, released { false };

    mutable std::mutex lock;
    std::map<juce::String, Answer> answers;
    std::vector<Request> received;
    std::vector<std::thread> handlers;
    std::thread acceptor;
};
