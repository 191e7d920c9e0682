/*
 * Stores an effect's description by value as it arrives, so it can be read back once the caller's
 * text is gone. Names and components accumulate, category bits merge, and a later set of factories
 * replaces the earlier one.
 */
#include "platform/aax/AaxRecordingEffectDescriptor.h"

#include "platform/aax/AaxResults.h"

AcfResult AaxRecordingEffectDescriptor::addName (const char* name)
{
    if (name == nullptr)
        return AaxResults::nullObject;

    names.emplace_back (name);
    return AaxResults::success;
}

AcfResult AaxRecordingEffectDescriptor::addCategory (std::uint32_t categoryMask)
{
    categories |= categoryMask;
    return AaxResults::success;
}

namespace
{
    std::optional<std::string> copyOf (const char* text)
    {
        return text != nullptr ? std::optional<std::string> (text) : std::nullopt;
    }
}

AcfResult AaxRecordingEffectDescriptor::addComponent (const AaxComponentDescription& component)
{
    Component copy { component, copyOf (component.midiInputName), copyOf (component.midiOutputName) };
    // The copied struct still holds the caller's pointers. They are cleared so that only the owned
    // strings are read, where nullopt means the name was null.
    copy.description.midiInputName = nullptr;
    copy.description.midiOutputName = nullptr;
    components.push_back (std::move (copy));
    return AaxResults::success;
}

AcfResult AaxRecordingEffectDescriptor::setFactories (const AaxEffectFactories& newFactories)
{
    factories = newFactories;
    return AaxResults::success;
}
