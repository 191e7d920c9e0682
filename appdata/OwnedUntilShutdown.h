#pragma once

#include <juce_events/juce_events.h>

/** Owns an object that is also a `juce::DeletedAtShutdown`, so that it is deleted exactly once:
    by this owner when the owner goes first, by the framework's shut-down otherwise, in which case
    the owner finds it gone. The object's class must be weak-referenceable. Both deletions run on
    the message thread.
*/
template <typename ObjectType>
class OwnedUntilShutdown
{
public:
    OwnedUntilShutdown() = default;
    ~OwnedUntilShutdown()                                   { reset(); }

    /** Deletes the object held, if it still exists, and takes the new one. */
    void reset (ObjectType* newObject = nullptr)
    {
        auto* old = object.get();
        object = newObject;
        delete old;
    }

    /** The object, or null when it was never set or has been deleted. */
    ObjectType* get() const noexcept                        { return object.get(); }
    ObjectType* operator->() const noexcept                 { return object.get(); }

private:
    juce::WeakReference<ObjectType> object;

    JUCE_DECLARE_NON_COPYABLE (OwnedUntilShutdown)
};
