/*
 * Replaces the allocation functions of the test programs, so that AllocationCounter hears of
 * allocations made through them. The C functions note the call and pass it to the C library's own,
 * while the operator new forms go through two counting helpers. These take their memory from
 * malloc or aligned_alloc, which is why every operator delete can be a plain free. Sanitizer
 * builds leave out the C replacements and keep only the operators.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

//==============================================================================
// The C allocation functions, counted too: JUCE's heap blocks (arrays, audio buffers) allocate
// with malloc, not operator new.
#if ! QUORLANE_SANITIZER_BUILD
extern "C"
{
    // The C library's own names for its allocator. Calling malloc from its replacement would
    // recurse without end. As the blocks still come from that allocator, free needs no
    // replacement.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);

    void* malloc (std::size_t size)
    {
        // Runs within every malloc, so noteCall must not allocate: that would lead straight back
        // here.
        AllocationCounter::noteCall();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        AllocationCounter::noteCall();
        // Both factors are passed on unmultiplied, which leaves the overflow check and the zeroing
        // to the library.
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, std::size_t size)
    {
        // Every call counts, even one that shrinks a block or leaves it in place.
        AllocationCounter::noteCall();
        return __libc_realloc (block, size);
    }
}
#endif

//==============================================================================
// The test programs' global allocation functions: plain malloc, counted.
namespace
{
    void* countedAllocate (std::size_t size)
    {
        // Where malloc is replaced as well, one new is noted twice, here and in malloc. A check
        // for a count of 0 is not affected.
        AllocationCounter::noteCall();

        // malloc (0) may return null, which would look like a failure, while operator new must
        // return a real pointer; hence at least one byte.
        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* countedAllocateAligned (std::size_t size, std::align_val_t alignment)
    {
        AllocationCounter::noteCall();
        const auto a = static_cast<std::size_t> (alignment);

        // Rounds the size up to a multiple of the alignment: 100 bytes at 64 give (163 / 64) * 64
        // = 128.
        if (auto* p = std::aligned_alloc (a, ((size + a - 1) / a) * a))
            return p;

        throw std::bad_alloc();
    }

    // Turns bad_alloc into the null that the nothrow forms promise. Any other exception would end
    // the program, as the function is noexcept.
    template <typename Allocate>
    void* tryAllocate (Allocate&& allocate) noexcept
    {
        try
        {
            return allocate();
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
    }
}

// The non-throwing forms too: a sanitizer's runtime brings its own, whose blocks the plain
// deletes below would otherwise free.
void* operator new (std::size_t size)                                        { return countedAllocate (size); }
void* operator new[] (std::size_t size)                                      { return countedAllocate (size); }
void* operator new (std::size_t size, std::align_val_t a)                    { return countedAllocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                  { return countedAllocateAligned (size, a); }
// The non-throwing forms too: a sanitizer's own versions of them would hand out memory that
// the replaced delete then frees with free().
void* operator new (std::size_t size, const std::nothrow_t&) noexcept                         { return tryAllocate ([&] { return countedAllocate (size); }); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept                       { return tryAllocate ([&] { return countedAllocate (size); }); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept     { return tryAllocate ([&] { return countedAllocateAligned (size, a); }); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept   { return tryAllocate ([&] { return countedAllocateAligned (size, a); }); }
// The language calls these nothrow forms itself when a constructor throws after a nothrow new.
void operator delete (void* p, const std::nothrow_t&) noexcept                                { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept                              { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept              { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept            { std::free (p); }
void operator delete (void* p) noexcept                                      { std::free (p); }
void operator delete[] (void* p) noexcept                                    { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                         { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                       { std::free (p); }
// Blocks from aligned_alloc are released with free too, so the size and alignment arguments are
// not needed.
void operator delete (void* p, std::align_val_t) noexcept                    { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                  { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept       { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept     { std::free (p); }
