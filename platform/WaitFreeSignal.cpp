/*
 * Wraps a counting semaphore of the system, Win32 or POSIX, behind one small type chosen at
 * compile time. A signal adds one to the count and a wait takes one off, so a signal given before
 * the worker waits is not lost.
 */
#include "platform/WaitFreeSignal.h"

#if JUCE_WINDOWS
 #include <windows.h>

struct WaitFreeSignal::Semaphore
{
    // The count starts at zero, so the first wait sleeps until a post. Three posts without a
    // waiter let the next three waits return at once.
    Semaphore()                                         : handle (CreateSemaphoreW (nullptr, 0, LONG_MAX, nullptr)) {}
    ~Semaphore()                                        { CloseHandle (handle); }

    void post() noexcept                                { ReleaseSemaphore (handle, 1, nullptr); }
    void wait() noexcept                                { WaitForSingleObject (handle, INFINITE); }

    HANDLE handle;
};

#else
 #include <semaphore.h>
 #include <cerrno>

struct WaitFreeSignal::Semaphore
{
    // The middle zero keeps the semaphore private to this process's threads.
    Semaphore()                                         { sem_init (&semaphore, 0, 0); }
    ~Semaphore()                                        { sem_destroy (&semaphore); }

    void post() noexcept                                { sem_post (&semaphore); }

    void wait() noexcept
    {
        // A signal handler run on this thread ends the wait early; it is resumed.
        while (sem_wait (&semaphore) != 0 && errno == EINTR)
            ;
    }

    sem_t semaphore;
};
#endif

WaitFreeSignal::WaitFreeSignal() : semaphore (std::make_unique<Semaphore>()) {}
// Defined here because unique_ptr needs the complete Semaphore type to delete it.
WaitFreeSignal::~WaitFreeSignal() = default;

void WaitFreeSignal::signal() noexcept                  { semaphore->post(); }
void WaitFreeSignal::wait() noexcept                    { semaphore->wait(); }
