#include "support/BlockingCallCounter.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

//==============================================================================
// The blocking calls, counted and passed on to the C library's own.
#if ! QUORLANE_SANITIZER_BUILD

namespace
{
    // The version the C library's headers bind new programs to; dlsym alone could hand out the
    // old condition variable functions, which take a different structure.
    constexpr const char* conditionVersion = "GLIBC_2.3.2";

    template <typename Function>
    Function* nextDefinition (const char* name, const char* version = nullptr) noexcept
    {
        void* symbol = version != nullptr ? dlvsym (RTLD_NEXT, name, version) : nullptr;

        if (symbol == nullptr)
            symbol = dlsym (RTLD_NEXT, name);

        return reinterpret_cast<Function*> (symbol);
    }
}

extern "C"
{
    // The C library exports the mutex lock under this older name too, bound here at link time:
    // a look-up at run time would itself take locks.
    __asm__ (".symver libraryMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
    int libraryMutexLock (pthread_mutex_t*);

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        BlockingCallCounter::noteCall();
        return libraryMutexLock (mutex);
    }

    int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
    {
        static auto* const next = nextDefinition<int (pthread_cond_t*, pthread_mutex_t*)> ("pthread_cond_wait", conditionVersion);
        BlockingCallCounter::noteCall();
        return next (condition, mutex);
    }

    int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const struct timespec* until)
    {
        static auto* const next = nextDefinition<int (pthread_cond_t*, pthread_mutex_t*, const struct timespec*)> ("pthread_cond_timedwait", conditionVersion);
        BlockingCallCounter::noteCall();
        return next (condition, mutex, until);
    }

    int sem_wait (sem_t* semaphore)
    {
        static auto* const next = nextDefinition<int (sem_t*)> ("sem_wait");
        BlockingCallCounter::noteCall();
        return next (semaphore);
    }
}

#endif
