#pragma once

#include <atomic>

/** A value that one thread sets while another reads it, with no ordering against anything else.

    Parameter listeners write oscillator settings (rates, ratios, warp) from whichever thread moved
    the parameter while the audio thread renders. Each value stands alone, so relaxed loads and
    stores are enough: they cost what plain ones do, yet the exchange is well defined. Assignment
    and conversion keep the call sites as simple as with a plain field.
*/
template <typename Type>
class RelaxedAtomic
{
public:
    RelaxedAtomic (Type initialValue = {}) noexcept : value (initialValue) {}

    RelaxedAtomic& operator= (Type newValue) noexcept
    {
        value.store (newValue, std::memory_order_relaxed);
        return *this;
    }

    operator Type() const noexcept     { return value.load (std::memory_order_relaxed); }
    Type get() const noexcept          { return value.load (std::memory_order_relaxed); }

private:
    std::atomic<Type> value;

    RelaxedAtomic (const RelaxedAtomic&) = delete;
    RelaxedAtomic& operator= (const RelaxedAtomic&) = delete;
};
