#pragma once

#include "platform/aax/AaxComponentDescription.h"

#include <cstdint>

/** The values a module registers for its one effect; the module entry fills them in. */
struct AaxPluginIdentity
{
    const char* effectId;
    const char* manufacturerName;
    const char* packageName;        ///< also the effect's first name and its description text
    std::uint32_t packageVersion;   ///< major in bits 16 to 23, minor 8 to 15, patch 0 to 7
    std::uint32_t categories;
    std::uint32_t manufacturerId;
    std::uint32_t productId;
    const char* midiInputName;      ///< null: the effect takes no MIDI
    const char* midiOutputName;     ///< null: the effect sends no MIDI
    AaxEffectFactories factories;
};

/** The AAX category bits the project's effects use. */
namespace AaxCategories
{
    inline constexpr std::uint32_t hardwareGenerator = 0x0400;
    inline constexpr std::uint32_t softwareGenerator = 0x0800;
    inline constexpr std::uint32_t effect            = 0x2000;
}

/** The MIDI channel mask of a node that takes all 16 channels. */
inline constexpr std::uint32_t aaxAllMidiChannels = 0xFFFF;
