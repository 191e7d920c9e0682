#pragma once

#include "platform/aax/AaxEffectDescriptor.h"

#include <optional>
#include <string>
#include <vector>

/** An effect descriptor that keeps everything the module describes, for a host that reads the
    description back (a test host, or a tool that lists a module's identity).
*/
class AaxRecordingEffectDescriptor final : public AaxEffectDescriptor
{
public:
    struct Component
    {
        AaxComponentDescription description;   ///< with its text pointers cleared: see the copies below
        std::optional<std::string> midiInputName;
        std::optional<std::string> midiOutputName;
    };

    AcfResult addName (const char* name) override;
    AcfResult addCategory (std::uint32_t categoryMask) override;
    AcfResult addComponent (const AaxComponentDescription& component) override;
    AcfResult setFactories (const AaxEffectFactories& factories) override;

    const std::vector<std::string>& getNames() const noexcept        { return names; }
    std::uint32_t getCategories() const noexcept                    { return categories; }
    const std::vector<Component>& getComponents() const noexcept     { return components; }
    const AaxEffectFactories& getFactories() const noexcept          { return factories; }

private:
    std::vector<std::string> names;
    std::uint32_t categories = 0;
    std::vector<Component> components;
    AaxEffectFactories factories;
};
