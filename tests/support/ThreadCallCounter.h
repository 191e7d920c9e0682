#pragma once

#include <cstddef>

/** The frame of the counters that the test programs feed from the C library and allocation
    functions they replace: while an instance is alive, it counts the calls the current thread
    makes. Instances nest, each counting what happens in its own lifetime; `Counter` (the
    deriving class) keeps the counts of different kinds of call apart.
*/
template <typename Counter>
class ThreadCallCounter
{
public:
    ThreadCallCounter() noexcept : previous (active())     { active() = this; }
    ~ThreadCallCounter() noexcept                           { active() = previous; }

    std::size_t getCount() const noexcept                   { return count; }

    /** Called by the replaced functions: one more call for every live counter of the thread. */
    static void noteCall() noexcept
    {
        for (auto* c = active(); c != nullptr; c = c->previous)
            ++c->count;
    }

    ThreadCallCounter (const ThreadCallCounter&) = delete;
    ThreadCallCounter& operator= (const ThreadCallCounter&) = delete;

private:
    /** The thread's innermost live counter; a constant-initialised pointer, so that reaching it
        from inside malloc allocates nothing.
    */
    static ThreadCallCounter*& active() noexcept
    {
        static thread_local ThreadCallCounter* innermost = nullptr;
        return innermost;
    }

    ThreadCallCounter* previous;
    std::size_t count = 0;
};

// A sanitizer's runtime brings its own versions of the functions the counters replace, so
// sanitizer builds leave the replacements out.
#if defined (__has_feature)
 #define QUORLANE_HAS_FEATURE(x) __has_feature (x)
#else
 #define QUORLANE_HAS_FEATURE(x) 0
#endif

#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__) \
        || QUORLANE_HAS_FEATURE (address_sanitizer) || QUORLANE_HAS_FEATURE (thread_sanitizer)
 #define QUORLANE_SANITIZER_BUILD 1
#else
 #define QUORLANE_SANITIZER_BUILD 0
#endif
