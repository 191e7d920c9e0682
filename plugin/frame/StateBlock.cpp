/*
 * Checks the announced length and then the text of a state block, and passes the block to the
 * framework's parser only when both hold.
 */
#include "plugin/frame/StateBlock.h"

#include "base/text/XmlTextCheck.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    constexpr int headerBytes = 8;

    /** The length of the text the block announces, when the block holds all of it; 0 otherwise. */
    size_t wholeTextLength (const void* data, int sizeInBytes)
    {
        // Rules out a negative size too, which the unsigned cast below would turn into a huge one.
        if (data == nullptr || sizeInBytes <= headerBytes)
            return 0;

        const auto announced = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        // A 20-byte block leaves 12 for the text: 12 announced is accepted, 13 gives 0.
        return announced <= (juce::uint32) (sizeInBytes - headerBytes) ? (size_t) announced : 0;
    }
}

std::unique_ptr<juce::XmlElement> StateBlock::parse (const void* data, int sizeInBytes)
{
    const auto length = wholeTextLength (data, sizeInBytes);

    if (length == 0 || ! XmlTextCheck::isSafeToParse (juce::addBytesToPointer (data, headerBytes), length))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}
