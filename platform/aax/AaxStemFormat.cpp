/*
 * Translates the host's stem numbers into JUCE channel sets and puts a pair of them into a
 * processor's bus layout. withMainBuses tests each number with isValid before converting it, so an
 * out-of-range number yields no layout, whereas toChannelSet alone turns it into a disabled set.
 */
#include "platform/aax/AaxStemFormat.h"

namespace AaxStemFormats
{
    bool isValid (AaxStemFormat format) noexcept
    {
        // The enum's underlying type is fixed, so a number without an enumerator is still a
        // defined value that can be tested. ambisonics3 is 18, so count is 19 and 0 to 18 pass.
        const auto index = static_cast<int> (format);
        return index >= 0 && index < count;
    }

    juce::AudioChannelSet toChannelSet (AaxStemFormat format)
    {
        using Set = juce::AudioChannelSet;

        switch (format)
        {
            case AaxStemFormat::mono:           return Set::mono();
            case AaxStemFormat::stereo:         return Set::stereo();
            case AaxStemFormat::lcr:            return Set::createLCR();
            case AaxStemFormat::lcrs:           return Set::createLCRS();
            case AaxStemFormat::quad:           return Set::quadraphonic();
            case AaxStemFormat::surround50:     return Set::create5point0();
            case AaxStemFormat::surround51:     return Set::create5point1();
            case AaxStemFormat::surround60:     return Set::create6point0();
            case AaxStemFormat::surround61:     return Set::create6point1();
            case AaxStemFormat::surround70:     return Set::create7point0();
            case AaxStemFormat::surround71:     return Set::create7point1();
            case AaxStemFormat::surround70Sdds: return Set::create7point0SDDS();
            case AaxStemFormat::surround71Sdds: return Set::create7point1SDDS();
            case AaxStemFormat::surround702:    return Set::create7point0point2();
            case AaxStemFormat::surround712:    return Set::create7point1point2();
            // The argument is the ambisonic order n, which has (n + 1)^2 channels: 4, 9 and 16 for
            // these three.
            case AaxStemFormat::ambisonics1:    return Set::ambisonic (1);
            case AaxStemFormat::ambisonics2:    return Set::ambisonic (2);
            case AaxStemFormat::ambisonics3:    return Set::ambisonic (3);
            case AaxStemFormat::none:
            default:                            return Set::disabled();
        }
    }

    std::optional<juce::AudioProcessor::BusesLayout> withMainBuses (juce::AudioProcessor::BusesLayout layout,
                                                                   AaxStemFormat input, AaxStemFormat output)
    {
        const auto setMainBus = [] (juce::Array<juce::AudioChannelSet>& buses, AaxStemFormat format)
        {
            if (! isValid (format))
                return false;

            // With no bus to set, only none can be met; when the bus exists, none disables it
            // below.
            if (buses.isEmpty())
                return format == AaxStemFormat::none;

            buses.getReference (0) = toChannelSet (format);
            return true;
        };

        // The layout is a by-value copy, so an input bus already changed when the output fails
        // never reaches the caller.
        if (! setMainBus (layout.inputBuses, input) || ! setMainBus (layout.outputBuses, output))
            return std::nullopt;

        return layout;
    }
}
