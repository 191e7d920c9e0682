/*
 * Records the stack of a crash in a log file, with the work split between two moments. On POSIX
 * systems install prepares the paths, the module line and the folder in advance, and handleCrash
 * later only reads those buffers and passes raw frames to the small write helpers. On Windows the
 * handler fetches the back-trace as text and hands it to write, which can also be called on its
 * own.
 */
#include "appdata/CrashLog.h"

#include "appdata/SafeFileWrite.h"
#include "base/shell/ProgramConstants.h"

#if ! JUCE_WINDOWS
 #include <dlfcn.h>
 #include <execinfo.h>
 #include <fcntl.h>
 #include <unistd.h>

 #include <cstdio>
 #include <cstdint>
#endif

#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define QUORLANE_SANITIZED_BUILD 1
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer) || __has_feature (memory_sanitizer)
  #define QUORLANE_SANITIZED_BUILD 1
 #endif
#endif

#ifndef QUORLANE_SANITIZED_BUILD
 // The macro ends up as 0 or 1 in every build, so handlesCrashes can use it as an ordinary
 // expression.
 #define QUORLANE_SANITIZED_BUILD 0
#endif

#if ! JUCE_WINDOWS
namespace
{
    // Far longer than the program's folders; a longer path leaves the handler without a log.
    constexpr size_t maxPathBytes = 4096;
    // The frame array lives on the crashing thread's stack, so it is kept small; a deeper stack is
    // cut off after 64 frames.
    constexpr int maxFrames = 64;

    // Written once, when the handler is installed; only read in the handler.
    char logPath[maxPathBytes], temporaryPath[maxPathBytes], moduleLine[maxPathBytes];

    /** Copies text into a buffer of fixed size; an empty buffer when it does not fit. */
    void keep (char (&buffer)[maxPathBytes], const juce::String& text)
    {
        // The byte count leaves out the terminating null, hence the strict comparison below: 4095
        // bytes fit, 4096 do not.
        const auto bytes = text.getNumBytesAsUTF8();
        buffer[0] = '\0';

        if (bytes < maxPathBytes)
            text.copyToUTF8 (buffer, maxPathBytes);
    }

    // What follows runs in the signal handler: no allocation, no locks, no buffered streams.
    void writeAll (int fd, const char* text, size_t length) noexcept
    {
        while (length > 0)
        {
            // write may take only part of the text, so the loop goes on with the rest. An error or
            // a count of 0 gives up, since retrying could loop forever inside the handler.
            const auto written = ::write (fd, text, length);

            if (written <= 0)
                return;

            text += written;
            length -= (size_t) written;
        }
    }

    void writeText (int fd, const char* text) noexcept
    {
        size_t length = 0;

        while (text[length] != '\0')
            ++length;

        writeAll (fd, text, length);
    }

    void writeNumber (int fd, std::uintptr_t value, unsigned base) noexcept
    {
        // With an 8-byte value this holds 17 digits. Base 16 needs at most 16; base 10 can need
        // 20, so it is used only for small numbers such as the signal and the frame index.
        char digits[2 * sizeof (value) + 1];
        auto position = sizeof (digits);

        // Digits are filled in from the end, lowest first: 255 in base 16 takes the last two
        // places. The test comes after the body so that 0 still prints one digit.
        do
        {
            digits[--position] = "0123456789abcdef"[value % base];
            value /= base;
        }
        while (value != 0);

        writeAll (fd, digits + position, sizeof (digits) - position);
    }

    void writeFrames (int fd, int signal, void* const* frames, int numFrames) noexcept
    {
        writeText (fd, "Signal ");
        writeNumber (fd, (std::uintptr_t) signal, 10);
        writeText (fd, "\r\n");
        writeText (fd, moduleLine);

        for (int i = 0; i < numFrames; ++i)
        {
            writeNumber (fd, (std::uintptr_t) i, 10);
            writeText (fd, ": 0x");
            writeNumber (fd, reinterpret_cast<std::uintptr_t> (frames[i]), 16);
            writeText (fd, "\r\n");
        }
    }
}
#endif

bool CrashLog::handlesCrashes() noexcept
{
    return ! QUORLANE_SANITIZED_BUILD;
}

void CrashLog::install()
{
    if (! handlesCrashes())
        return;

   #if ! JUCE_WINDOWS
    const auto file = getFile();
    keep (logPath, file.getFullPathName());
    keep (temporaryPath, file.getFullPathName() + ".writing");

    // Looking up a function of this program gives the module's load address. Taking it from a
    // frame's address gives the offset to look up in the symbols: 0x101a40 less 0x100000 is
    // 0x1a40.
    Dl_info module {};
    const auto found = ::dladdr (reinterpret_cast<void*> (&CrashLog::handleCrash), &module) != 0 && module.dli_fname != nullptr;
    keep (moduleLine, found ? juce::String (module.dli_fname) + " at 0x" + juce::String::toHexString ((juce::pointer_sized_int) module.dli_fbase) + "\r\n"
                            : juce::String());

    // The first back-trace loads the unwinder, which allocates: done here, not in the handler.
    void* frames[maxFrames];
    juce::ignoreUnused (::backtrace (frames, maxFrames));

    // The handler's open creates a file but no folder, so the folder has to exist beforehand.
    file.getParentDirectory().createDirectory();
   #endif

    // Installed last, so that a crash cannot reach the handler before its buffers are filled.
    juce::SystemStats::setApplicationCrashHandler (handleCrash);
}

void CrashLog::handleCrash (void* signal)
{
   #if JUCE_WINDOWS
    juce::ignoreUnused (signal);
    write (juce::SystemStats::getStackBacktrace(), getFile());
   #else
    void* frames[maxFrames];
    const auto numFrames = ::backtrace (frames, maxFrames);

    // An empty path means that keep found it too long; nothing is written then, but the process
    // still ends.
    if (numFrames > 0 && logPath[0] != '\0' && temporaryPath[0] != '\0')
    {
        const auto fd = ::open (temporaryPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

        if (fd >= 0)
        {
            writeFrames (fd, (int) reinterpret_cast<std::intptr_t> (signal), frames, numFrames);
            ::close (fd);
            ::rename (temporaryPath, logPath);
        }
    }

    ::_exit (128 + (int) reinterpret_cast<std::intptr_t> (signal));
   #endif
}

bool CrashLog::write (const juce::String& backtrace, const juce::File& target)
{
    const auto text = backtrace.trim();

    if (text.isEmpty())
        return false;

    // Existing "\r\n" pairs are folded to "\n" first; otherwise "a\r\nb" would turn into
    // "a\r\r\nb".
    const auto windowsLines = text.replace ("\r\n", "\n").replace ("\n", "\r\n").toStdString();
    return replaceFileContent (target, windowsLines.data(), windowsLines.size());
}

juce::File CrashLog::getFile()
{
    return userSupportFolder.getChildFile ("crashLog");
}
