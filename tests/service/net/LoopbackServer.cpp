/*
 * Accepts connections on one thread and serves each on a thread of its own, which reads the
 * request, parses its fields, records it and only then picks and writes the answer. A test can
 * therefore wait for a request to arrive even when its answer is held or dropped. `lock` guards
 * the answers, the recorded requests and the list of handler threads, while `stopping` and
 * `released` are atomics that the waiting loops poll. An answer has to be set before the client
 * asks for its path, otherwise the client gets a 404.
 */
#include "LoopbackServer.h"

#include "support/MessagePump.h"

#include <csignal>

namespace
{
    // The longest single wait on a socket or a release, and so roughly how late a thread notices
    // that it should stop.
    constexpr int pollMs = 20;
    constexpr int largestHeadBytes = 65536;

    juce::String reasonFor (int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            case 503: return "Service Unavailable";
            default:  return "Status";
        }
    }

    void sendText (juce::StreamingSocket& socket, const juce::String& text)
    {
        // The length is in UTF-8 bytes, not characters: "é" is one character but two bytes.
        socket.write (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
    }
}

juce::String LoopbackServer::Request::field (const juce::String& name) const
{
    // Finds the first field of that name, matching case. An absent field and an empty one both
    // give an empty string; hasField tells them apart.
    const auto index = fieldNames.indexOf (name);
    return index >= 0 ? fieldValues[index] : juce::String();
}

// Shows repeated fields, which field() hides by returning the first.
int LoopbackServer::Request::countOf (const juce::String& name) const
{
    int count = 0;

    for (const auto& n : fieldNames)
        count += n == name ? 1 : 0;

    return count;
}

// The pointer leads into this request's own `parts`, so it is valid only while the request lives
// and the vector is unchanged. Null means no such part.
const LoopbackServer::Part* LoopbackServer::Request::part (const juce::String& name) const
{
    for (const auto& p : parts)
        if (p.name == name)
            return &p;

    return nullptr;
}

LoopbackServer::LoopbackServer()
    : startedAt (juce::Time::getMillisecondCounter())
{
    // Answers written to a connection the client already gave up must not end the test program.
    std::signal (SIGPIPE, SIG_IGN);

    // Port 0 lets the system pick a free port, so several servers can run side by side. `port`
    // stays 0 if listening fails.
    if (listener.createListener (0, "127.0.0.1"))
        port = listener.getBoundPort();

    // Started last, because acceptLoop uses the listener at once.
    acceptor = std::thread ([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer()
{
    stopping = true;
    // Once the acceptor has ended no handler can be added, so the list taken below is complete.
    acceptor.join();
    listener.close();

    std::vector<std::thread> running;

    {
        const std::scoped_lock sl (lock);
        // The threads are moved out under the lock but joined without it. A handler takes the same
        // lock to record its request, so joining while holding it would deadlock.
        running.swap (handlers);
    }

    for (auto& t : running)
        t.join();
}

juce::String LoopbackServer::getBaseAddress() const
{
    return "http://127.0.0.1:" + juce::String (port) + "/";
}

void LoopbackServer::setAnswer (const juce::String& path, Answer answer)
{
    const std::scoped_lock sl (lock);
    // Replaces an earlier answer for the path. A request already being answered keeps the copy it
    // took.
    answers[path] = std::move (answer);
}

void LoopbackServer::setAnswer (const juce::String& path, const juce::String& jsonBody)
{
    Answer answer;
    answer.body = jsonBody;
    setAnswer (path, answer);
}

void LoopbackServer::releaseHeldAnswers()
{
    // Never reset: answers that would be held later go out at once too.
    released = true;
}

std::vector<LoopbackServer::Request> LoopbackServer::requestsFor (const juce::String& path) const
{
    // Copies are returned, so the caller can read them while handler threads go on recording.
    const std::scoped_lock sl (lock);
    std::vector<Request> matching;

    for (const auto& r : received)
        if (r.path == path)
            matching.push_back (r);

    return matching;
}

std::vector<LoopbackServer::Request> LoopbackServer::allRequests() const
{
    const std::scoped_lock sl (lock);
    return received;
}

bool LoopbackServer::waitForRequests (const juce::String& path, size_t count, int timeoutMs) const
{
    // Satisfied by `count` or more requests, so a test that needs an exact number must check the
    // size as well.
    return pumpMessagesUntil ([&] { return requestsFor (path).size() >= count; }, timeoutMs);
}

void LoopbackServer::waitForRelease() const
{
    // Returns on release and on stopping alike, so callers check shouldStop before they write.
    while (! released && ! shouldStop())
        juce::Thread::sleep (pollMs);
}

bool LoopbackServer::shouldStop() const
{
    // The unsigned difference stays right when the counter wraps: started at 4294967290 and now at
    // 10 gives 16 ms. The lifetime runs from construction, not from each request.
    return stopping || juce::Time::getMillisecondCounter() - startedAt > (juce::uint32) lifetimeMs;
}

// Returns a copy, so the lock is not held while an answer waits for its release.
LoopbackServer::Answer LoopbackServer::answerFor (const juce::String& path) const
{
    const std::scoped_lock sl (lock);
    const auto found = answers.find (path);

    if (found != answers.end())
        return found->second;

    Answer notFound;
    notFound.status = 404;
    notFound.contentType = "text/html";
    notFound.body = "<html><body>Not Found</body></html>";
    return notFound;
}

void LoopbackServer::acceptLoop()
{
    while (! shouldStop())
    {
        // The wait is timed so that the loop gets to check shouldStop even when no client
        // connects.
        if (listener.waitUntilReady (true, pollMs) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());

        if (socket == nullptr)
            continue;

        const std::scoped_lock sl (lock);
        // Ownership of the socket passes through the lambda as a raw pointer and into a unique_ptr
        // on the new thread, so the connection closes when serve returns.
        handlers.emplace_back ([this, s = socket.release()] { serve (std::unique_ptr<juce::StreamingSocket> (s)); });
    }
}

// Collects exactly `bytes` bytes however they are split on arrival: with 10 wanted and 4 read,
// `out` moves on by 4 and 6 remain. False means that the server is stopping, the socket failed or
// the client closed early.
bool LoopbackServer::readExactly (juce::StreamingSocket& socket, void* dest, int bytes)
{
    auto* out = static_cast<char*> (dest);

    while (bytes > 0)
    {
        if (shouldStop())
            return false;

        const auto ready = socket.waitUntilReady (true, pollMs);

        if (ready < 0)
            return false;

        if (ready == 0)
            continue;

        const auto got = socket.read (out, bytes, false);

        // Nothing to read on a socket reported as ready means that the client has closed it.
        if (got <= 0)
            return false;

        out += got;
        bytes -= got;
    }

    return true;
}

bool LoopbackServer::readRequest (juce::StreamingSocket& socket, Request& request, juce::MemoryBlock& body)
{
    juce::MemoryOutputStream head;

    // Read one byte at a time so that no byte of the body is consumed with the head.
    while (! head.toString().contains ("\r\n\r\n"))
    {
        char c;

        if (head.getDataSize() > (size_t) largestHeadBytes || ! readExactly (socket, &c, 1))
            return false;

        head.writeByte (c);
    }

    auto lines = juce::StringArray::fromLines (head.toString().upToFirstOccurrenceOf ("\r\n\r\n", false, false));
    // "POST /a?x=1 HTTP/1.1" gives the method "POST", the target "/a?x=1" and the path "/a".
    const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", "");
    request.method = requestLine[0];
    const auto target = requestLine[1];
    request.target = target;
    request.path = target.upToFirstOccurrenceOf ("?", false, false);

    int contentLength = 0;
    bool expectsContinue = false;

    for (int i = 1; i < lines.size(); ++i)
    {
        // Header names are case-insensitive in HTTP, so they are compared in lower case.
        const auto name = lines[i].upToFirstOccurrenceOf (":", false, false).trim().toLowerCase();
        const auto value = lines[i].fromFirstOccurrenceOf (":", false, false).trim();
        request.headerLines.add (lines[i]);

        if (name == "content-length")
            contentLength = value.getIntValue();
        else if (name == "content-type")
            request.contentType = value;
        else if (name == "expect")
            expectsContinue = value.equalsIgnoreCase ("100-continue");
    }

    // Such a client holds its body back until it sees this interim reply, so it must go out before
    // the body is read.
    if (expectsContinue)
        sendText (socket, "HTTP/1.1 100 Continue\r\n\r\n");

    // A missing or negative length gives an empty body.
    body.setSize ((size_t) juce::jmax (0, contentLength));

    if (contentLength > 0 && ! readExactly (socket, body.getData(), contentLength))
        return false;

    if (target.containsChar ('?'))
    {
        juce::MemoryBlock query (target.fromFirstOccurrenceOf ("?", false, false).toRawUTF8(),
                                 target.fromFirstOccurrenceOf ("?", false, false).getNumBytesAsUTF8());
        // The scratch request has no content type, so the query is parsed as a URL-encoded form
        // even if the body is multipart. Its fields come before those of the body, which serve
        // parses later.
        Request queryFields;
        parseBody (queryFields, query);
        request.fieldNames.addArray (queryFields.fieldNames);
        request.fieldValues.addArray (queryFields.fieldValues);
    }

    return true;
}

void LoopbackServer::parseBody (Request& request, const juce::MemoryBlock& body)
{
    if (request.contentType.startsWithIgnoreCase ("multipart/form-data"))
    {
        const auto boundary = "--" + request.contentType.fromFirstOccurrenceOf ("boundary=", false, true).trim();
        // File data may be binary: split the raw bytes, not a decoded text.
        const auto* data = static_cast<const char*> (body.getData());
        const std::string raw (data, body.getSize());
        const std::string mark (boundary.toRawUTF8());
        size_t position = raw.find (mark);

        while (position != std::string::npos)
        {
            const auto start = position + mark.size();
            // A section lies between two boundary marks. The closing mark has none after it, which
            // ends the loop.
            const auto next = raw.find (mark, start);

            if (next == std::string::npos)
                break;

            // A part: "\r\n" headers "\r\n\r\n" content "\r\n" before the next boundary.
            const auto section = raw.substr (start, next - start);
            const auto headEnd = section.find ("\r\n\r\n");

            if (headEnd != std::string::npos)
            {
                const juce::String headers (section.substr (0, headEnd).c_str());
                auto content = section.substr (headEnd + 4);

                // Drops the line end that belongs to the next boundary: "12\r\n" becomes "12".
                if (content.size() >= 2)
                    content.resize (content.size() - 2);

                const auto name = headers.fromFirstOccurrenceOf ("name=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);

                // A file name makes it a file part with its bytes kept raw; without one it is a
                // text field.
                if (headers.contains ("filename=\""))
                {
                    Part part;
                    part.name = name;
                    part.fileName = headers.fromFirstOccurrenceOf ("filename=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
                    part.contentType = headers.fromFirstOccurrenceOf ("Content-Type:", false, true)
                                           .upToFirstOccurrenceOf ("\r\n", false, false).trim();
                    part.data.append (content.data(), content.size());
                    request.parts.push_back (std::move (part));
                }
                else
                {
                    request.fieldNames.add (name);
                    request.fieldValues.add (juce::String::fromUTF8 (content.data(), (int) content.size()));
                }
            }

            position = next;
        }

        return;
    }

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (body.getData()), (int) body.getSize());

    for (const auto& pair : juce::StringArray::fromTokens (text, "&", ""))
    {
        if (pair.isEmpty())
            continue;

        // Unescaped only after splitting, so an escaped "&" or "=" stays inside its value:
        // "title=A%26B" gives "title" and "A&B". A name without "=" gets an empty value.
        request.fieldNames.add (juce::URL::removeEscapeChars (pair.upToFirstOccurrenceOf ("=", false, false)));
        request.fieldValues.add (juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false)));
    }
}

void LoopbackServer::serve (std::unique_ptr<juce::StreamingSocket> socket)
{
    Request request;
    juce::MemoryBlock body;

    // A request that was cut off is not recorded and gets no answer.
    if (! readRequest (*socket, request, body))
        return;

    parseBody (request, body);

    {
        const std::scoped_lock sl (lock);
        received.push_back (request);
    }

    auto answer = answerFor (request.path);

    if (answer.echoFields)
    {
        auto fields = std::make_unique<juce::DynamicObject>();

        // A repeated field name keeps only its last value in the JSON object.
        for (int i = 0; i < request.fieldNames.size(); ++i)
            fields->setProperty (request.fieldNames[i], request.fieldValues[i]);

        answer.body = juce::JSON::toString (juce::var (fields.release()), true);
    }

    if (answer.behaviour == Behaviour::drop)
        return;

    if (answer.behaviour == Behaviour::hold)
        waitForRelease();

    if (shouldStop())
        return;

    // Binary data goes out whole: of the behaviours, only drop and hold, handled above, affect it.
    if (answer.data.getSize() > 0)
    {
        sendText (*socket, "HTTP/1.1 " + juce::String (answer.status) + " " + reasonFor (answer.status) + "\r\n"
                           + "Content-Type: " + answer.contentType + "\r\n"
                           + "Content-Length: " + juce::String ((int) answer.data.getSize()) + "\r\n"
                           + "Connection: close\r\n\r\n");
        socket->write (answer.data.getData(), (int) answer.data.getSize());
        return;
    }

    const auto bodyBytes = (int) answer.body.getNumBytesAsUTF8();
    // With an 11-byte body, truncate announces 111 bytes. The connection closes after 11, so the
    // client can tell that the body is short.
    const auto announced = answer.behaviour == Behaviour::truncate ? bodyBytes + 100 : bodyBytes;

    sendText (*socket, "HTTP/1.1 " + juce::String (answer.status) + " " + reasonFor (answer.status) + "\r\n"
                       + "Content-Type: " + answer.contentType + "\r\n"
                       + "Content-Length: " + juce::String (announced) + "\r\n"
                       + "Connection: close\r\n\r\n");

    if (answer.behaviour == Behaviour::halfThenHold)
    {
        // Split by bytes: 11 bytes go out as 5 and then 6, and a multi-byte character may be cut
        // in two.
        const auto half = bodyBytes / 2;
        socket->write (answer.body.toRawUTF8(), half);
        waitForRelease();

        if (! shouldStop())
            socket->write (answer.body.toRawUTF8() + half, bodyBytes - half);

        return;
    }

    sendText (*socket, answer.body);
}
