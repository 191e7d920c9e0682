#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <optional>

/** The channel formats ("stems") a host offers a track with, numbered as the host and the module
    exchange them.
*/
enum class AaxStemFormat : std::int32_t
{
    none = 0,
    mono,
    stereo,
    lcr,
    lcrs,
    quad,
    surround50,
    surround51,
    surround60,
    surround61,
    surround70,
    surround71,
    surround70Sdds,
    surround71Sdds,
    surround702,
    surround712,
    ambisonics1,
    ambisonics2,
    ambisonics3
};

namespace AaxStemFormats
{
    inline constexpr int count = static_cast<int> (AaxStemFormat::ambisonics3) + 1;

    /** The channel set a stem format stands for; disabled for none and for numbers out of range. */
    juce::AudioChannelSet toChannelSet (AaxStemFormat format);

    /** True when the number names one of the formats above. */
    bool isValid (AaxStemFormat format) noexcept;

    /** The given layout with its main input and output buses set to the stem formats; nothing when
        a format is invalid or names channels for a bus the layout does not have.
    */
    std::optional<juce::AudioProcessor::BusesLayout> withMainBuses (juce::AudioProcessor::BusesLayout layout,
                                                                   AaxStemFormat input, AaxStemFormat output);
}
