#include "platform/JackMessages.h"
#include "support/CapturingLogger.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    /** What the process writes to its standard error stream while it lives, into a file. */
    class StandardErrorCapture
    {
    public:
        StandardErrorCapture()
        {
            std::fflush (stderr);
            saved = dup (STDERR_FILENO);
            const auto fd = ::open (file.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2 (fd, STDERR_FILENO);
            ::close (fd);
        }

        ~StandardErrorCapture()     { restore(); }

        juce::String finish()
        {
            restore();
            return file.getFile().loadFileAsString();
        }

    private:
        void restore()
        {
            if (saved < 0)
                return;

            std::fflush (stderr);
            dup2 (saved, STDERR_FILENO);
            ::close (saved);
            saved = -1;
        }

        juce::TemporaryFile file;
        int saved = -1;
    };

    using ClientOpen = void* (*) (const char*, int, int*, ...);

    /** The JACK library's client opener, as the framework's probe calls it; null where the
        library is not installed.
    */
    ClientOpen jackClientOpen()
    {
        auto* library = dlopen ("libjack.so.0", RTLD_LAZY);
        return library != nullptr ? reinterpret_cast<ClientOpen> (dlsym (library, "jack_client_open")) : nullptr;
    }

    // No server is started, as the framework's probe asks; the test machine runs none.
    constexpr int noStartServer = 0x01;
}

TEST (JackMessages, AProbeForAServerThatIsNotRunningWritesToTheLogNotToStandardError)
{
    const auto clientOpen = jackClientOpen();

    if (clientOpen == nullptr)
        GTEST_SKIP() << "the JACK library is not installed";

    CapturingLogger log;
    StandardErrorCapture standardError;
    ASSERT_TRUE (JackMessages::sendToLog());
    int status = 0;
    auto* client = clientOpen ("probe", noStartServer, &status);

    if (client != nullptr)
        GTEST_SKIP() << "a JACK server is running";

    EXPECT_EQ (standardError.finish(), "");
    EXPECT_TRUE (log.get().contains ("JACK: ")) << log.get();
}

TEST (JackMessages, WithoutALoggerTheProbeLeavesTheTerminalQuiet)
{
    const auto clientOpen = jackClientOpen();

    if (clientOpen == nullptr)
        GTEST_SKIP() << "the JACK library is not installed";

    // The standalone program installs no logger: the framework's own would print each line.
    ASSERT_EQ (juce::Logger::getCurrentLogger(), nullptr);
    StandardErrorCapture standardError;
    ASSERT_TRUE (JackMessages::sendToLog());
    int status = 0;

    if (clientOpen ("probe", noStartServer, &status) != nullptr)
        GTEST_SKIP() << "a JACK server is running";

    EXPECT_EQ (standardError.finish(), "");
}
