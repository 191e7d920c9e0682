/*
 * Runs a block through send filter, reverb engine and pre-delay ring, then mixes the result under
 * the original signal. prepare has to come first, since process leaves the block alone while
 * longestPart is 0. Settings cross from other threads through atomics and a pending flag, which
 * process collects before it splits the block into parts. The ring and its write position carry
 * the reverb from one part to the next.
 */
#include "effects/reverb/SendReverb.h"

#include "dsp/blocks/BlockChecks.h"
#include "dsp/blocks/RingBufferRoutines.h"

namespace
{
    constexpr int maxChannels = 2;

    /** Once changed, the engine gives the reverb alone: the block is mixed back by the owner. */
    constexpr float changedWetLevel = 1.0f;
    constexpr float changedDryLevel = 0.0f;
}

SendReverb::SendReverb()
{
    // applyPendingSettings always sends the whole record, so it starts from the engine's defaults;
    // otherwise changing one setting would also send three values nobody had set.
    const juce::Reverb::Parameters defaults;
    settings[(size_t) Setting::roomSize] = defaults.roomSize;
    settings[(size_t) Setting::damping] = defaults.damping;
    settings[(size_t) Setting::width] = defaults.width;
    settings[(size_t) Setting::freezeMode] = defaults.freezeMode;

    send.setSize (maxChannels, 0);
}

void SendReverb::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;

    const auto ringLength = juce::jmax (2, (int) (sampleRate * ringSeconds));

    if (ring.getNumSamples() != ringLength || ring.getNumChannels() != maxChannels)
        ring.setSize (maxChannels, ringLength);

    ring.clear();
    // A lower sample rate shortens the ring, so the old position is wrapped to stay inside it.
    writePosition %= ringLength;

    // A part may not run past the oldest sample the longest pre-delay still reads.
    const auto longestDelay = (int) std::ceil (sampleRate * maximumPreDelayMs / 1000.0);
    // At 44.1 kHz the ring has 22050 samples and the longest delay is 8820, so a part may have at
    // most 13229. A block size of 512 stays 512, and 0 becomes 1.
    longestPart = juce::jlimit (1, juce::jmax (1, ringLength - longestDelay - 1), maximumBlockSize);

    send.setSize (maxChannels, longestPart);
    send.clear();
}

void SendReverb::setSetting (Setting setting, float value) noexcept
{
    settings[(size_t) setting] = value;
    // Raised after the value is stored. The other way round, a block could take the flag, read the
    // old value and leave the new one waiting for another change.
    settingsPending = true;
}

void SendReverb::applyPendingSettings() noexcept
{
    // The flag is cleared before the values are read, so a change arriving during the copy raises
    // it again and is picked up by the next block.
    if (! settingsPending.exchange (false))
        return;

    juce::Reverb::Parameters parameters;
    parameters.roomSize = settings[(size_t) Setting::roomSize];
    parameters.damping = settings[(size_t) Setting::damping];
    parameters.width = settings[(size_t) Setting::width];
    parameters.freezeMode = settings[(size_t) Setting::freezeMode];
    parameters.wetLevel = changedWetLevel;
    parameters.dryLevel = changedDryLevel;
    engine.setParameters (parameters);
}

void SendReverb::reset() noexcept
{
    engine.reset();
    ring.clear();
}

//==============================================================================
void SendReverb::process (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi, double preDelayMs,
                          ReverbSendFilter* sendFilter) noexcept
{
    const auto channels = juce::jmin (maxChannels, block.getNumChannels());

    if (longestPart == 0 || channels == 0)
        return;

    applyPendingSettings();
    preDelaySamples = sampleRate / 1000.0 * juce::jlimit (0.0, maximumPreDelayMs, preDelayMs);

    for (int start = 0; start < block.getNumSamples(); start += longestPart)
    {
        const auto length = juce::jmin (longestPart, block.getNumSamples() - start);
        juce::AudioBuffer<float> part (block.getArrayOfWritePointers(), channels, start, length);
        processPart (part, start == 0 ? midi : noMidi, sendFilter);
        // The send filter receives this buffer by reference and could add events, so it is emptied
        // before the next part.
        noMidi.clear();
    }
}

void SendReverb::processPart (juce::AudioBuffer<float>& part, juce::MidiBuffer& midi, ReverbSendFilter* sendFilter) noexcept
{
    const auto channels = part.getNumChannels();
    const auto length = part.getNumSamples();
    juce::AudioBuffer<float> sendPart (send.getArrayOfWritePointers(), channels, length);

    for (int channel = 0; channel < channels; ++channel)
        sendPart.copyFrom (channel, 0, part, channel, 0, length);

    if (sendFilter != nullptr)
        sendFilter->filterSend (sendPart, midi);

    runEngine (sendPart);
    delaySend (sendPart);

    for (int channel = 0; channel < channels; ++channel)
    {
        part.applyGain (channel, 0, length, blockShare);
        part.addFrom (channel, 0, sendPart, channel, 0, length, reverbShare);
    }

    // Checked after the mix, which covers input, filter and engine together. A bad engine sample
    // shows up here only once the pre-delay has passed.
    if (! isBlockFinite (part, channels))
        recoverFromNonFinite (part, sendFilter);
}

void SendReverb::runEngine (juce::AudioBuffer<float>& sendPart) noexcept
{
    if (sendPart.getNumChannels() == 1)
        engine.processMono (sendPart.getWritePointer (0), sendPart.getNumSamples());
    else
        engine.processStereo (sendPart.getWritePointer (0), sendPart.getWritePointer (1), sendPart.getNumSamples());
}

void SendReverb::delaySend (juce::AudioBuffer<float>& sendPart) noexcept
{
    const auto ringLength = ring.getNumSamples();

    writeBlockToRing (ring, writePosition, sendPart, 1.0f, 1.0f);
    // Adding the ring length keeps the sum positive, and the cast drops the fraction. With write
    // position 1000 and 15 ms at 44.1 kHz (661.5 samples), 22388.5 becomes 22388 and wraps to 338,
    // a delay of 662. Because the send is written first, a zero delay reads back the samples just
    // stored.
    const auto readPosition = (int) (writePosition - preDelaySamples + ringLength) % ringLength;
    copyRingToBlock (sendPart, ring, readPosition, 1.0f, 1.0f);

    writePosition = (writePosition + sendPart.getNumSamples()) % ringLength;
}

void SendReverb::recoverFromNonFinite (juce::AudioBuffer<float>& part, ReverbSendFilter* sendFilter) noexcept
{
    // Non-finite values would keep circulating in the feedback paths and the ring, so the stored
    // state goes as well as the audible part.
    reset();

    if (sendFilter != nullptr)
        sendFilter->resetSend();

    part.clear();
}
