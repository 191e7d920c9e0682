/*
 * Drives one audio processor from host calls. A successful initialise applies the layout, prepares
 * the processor and registers the parameters; until then, and again after uninitialise, render
 * delivers silence. Each block passes through the host's output channels in place: inputs are
 * copied there, incoming MIDI is gathered, the processor runs, and the MIDI left in the buffer is
 * posted back. Saving uses two chunks, one for the host-visible values including the bypass and
 * one for the processor's own state. Calls that run processor code are wrapped so that an
 * exception becomes a result code.
 */
#include "platform/aax/AaxProcessorAdapter.h"

#include "platform/aax/AaxExceptionGuard.h"

#include <cstring>

namespace
{
    // Room for the MIDI of one block without allocating on the rendering thread.
    constexpr int midiBufferBytes = 4096;

    bool isKnownChunk (std::uint32_t chunkId) noexcept
    {
        return chunkId == AaxProcessorAdapter::controlsChunkId || chunkId == AaxProcessorAdapter::stateChunkId;
    }

    // Any identifier other than the controls one gets the state name, so the caller checks it with
    // isKnownChunk first.
    const char* chunkNameFor (std::uint32_t chunkId) noexcept
    {
        return chunkId == AaxProcessorAdapter::controlsChunkId ? AaxProcessorAdapter::controlsChunkName
                                                               : AaxProcessorAdapter::stateChunkName;
    }
}

// The processor must not be null: hostParameters binds to it in the initialiser list, which works
// because processor is the earlier member.
AaxProcessorAdapter::AaxProcessorAdapter (std::unique_ptr<juce::AudioProcessor> processorToOwn)
    : processor (std::move (processorToOwn)),
      hostParameters (*processor)
{
    processor->setPlayHead (this);
}

AaxProcessorAdapter::~AaxProcessorAdapter()
{
    // The listener is detached while the processor still exists. The hostParameters destructor
    // does so again, which also works, because members are destroyed in reverse order and
    // processor outlives it.
    hostParameters.removeParameters();
    releaseProcessor();
}

//==============================================================================
AcfResult AaxProcessorAdapter::initialise (double newSampleRate, AaxStemFormat input, AaxStemFormat output)
{
    return aaxGuardedCall (AaxResults::unknownException, [&]
    {
        // The old setup is taken down before the new one is checked, because a bus layout may only
        // change while the processor is unprepared. A refused rate or layout therefore leaves the
        // instance unprepared and without parameters, even if it was running before.
        releaseProcessor();
        hostParameters.removeParameters();

        // The comparison turns away zero, negative and NaN rates; an infinite rate passes it and
        // is stopped by isfinite.
        if (! (newSampleRate > 0.0 && std::isfinite (newSampleRate)) || ! applyLayout (input, output))
            return AaxResults::unimplemented;

        sampleRate = newSampleRate;
        prepareProcessor();
        hostParameters.registerParameters();
        return AaxResults::success;
    });
}

AcfResult AaxProcessorAdapter::uninitialise()
{
    return aaxGuardedCall (AaxResults::unknownException, [&]
    {
        releaseProcessor();
        hostParameters.removeParameters();
        return AaxResults::success;
    });
}

bool AaxProcessorAdapter::applyLayout (AaxStemFormat input, AaxStemFormat output)
{
    // The layout has no value when the stem formats cannot be turned into main buses; the
    // processor may still refuse one that has.
    const auto layout = AaxStemFormats::withMainBuses (processor->getBusesLayout(), input, output);
    return layout.has_value() && processor->setBusesLayout (*layout);
}

void AaxProcessorAdapter::prepareProcessor()
{
    const auto blockSize = juce::jmax (lastBlockSize, largestBlockSize);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    midiBuffer.ensureSize (midiBufferBytes);
    // Set last, so that when initialise calls this and prepareToPlay throws, render keeps giving
    // silence.
    prepared = true;
}

void AaxProcessorAdapter::releaseProcessor()
{
    // The flag lets several paths call this freely: uninitialise followed by the destructor
    // releases the resources once.
    if (prepared)
        processor->releaseResources();

    prepared = false;
}

//==============================================================================
AcfResult AaxProcessorAdapter::render (const AaxRenderContext& context)
{
    return aaxGuardedCall (AaxResults::unknownException, [&]
    {
        const auto numInputs = processor->getTotalNumInputChannels();
        const auto numChannels = juce::jmax (numInputs, processor->getTotalNumOutputChannels());

        if (context.numSamples <= 0)
            return context.numSamples == 0 ? AaxResults::success : AaxResults::nullObject;

        // Processing happens in place in the output channels, so they must cover the wider side: a
        // processor with 1 input and 2 outputs needs 2 output channels and 1 input channel.
        if (context.outputs == nullptr || context.numOutputChannels < numChannels
            || (numInputs > 0 && (context.inputs == nullptr || context.numInputChannels < numInputs)))
            return AaxResults::nullObject;

        if (! prepared)
        {
            for (int ch = 0; ch < context.numOutputChannels; ++ch)
                juce::FloatVectorOperations::clear (context.outputs[ch], context.numSamples);

            return AaxResults::success;
        }

        renderBlock (context);
        return AaxResults::success;
    });
}

void AaxProcessorAdapter::renderBlock (const AaxRenderContext& context)
{
    // Held for the whole block, so code that takes the processor's callback lock to change or
    // suspend it waits until the block is done. The suspended check below relies on this.
    const juce::ScopedLock lock (processor->getCallbackLock());

    // With the starting size of 1024, a block of 1500 samples prepares the processor for 1500;
    // later blocks of up to 1500 need no further preparation.
    if (context.numSamples > largestBlockSize)
    {
        // The one place the rendering thread may allocate: the host grew its block size.
        largestBlockSize = context.numSamples;
        prepareProcessor();
    }

    lastBlockSize = context.numSamples;

    // The transport is stored before the processor runs, because the processor asks for it through
    // getPosition during its callback.
    hostReportsTransport = context.transport != nullptr;

    if (hostReportsTransport)
        blockTransport = *context.transport;

    const auto numChannels = juce::jmax (processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels());
    copyInputsToOutputs (context, numChannels);
    // This buffer refers to the host's output memory without owning it, so what the processor
    // writes is already in place when the callback ends.
    juce::AudioBuffer<float> buffer (context.outputs, numChannels, context.numSamples);
    collectMidiInput (context);

    // A suspended processor is not called at all, and clearing the MIDI as well keeps the incoming
    // events from being sent straight out again.
    if (processor->isSuspended())
    {
        buffer.clear();
        midiBuffer.clear();
    }
    else if (hostParameters.isBypassed())
    {
        processor->processBlockBypassed (buffer, midiBuffer);
    }
    else
    {
        processor->processBlock (buffer, midiBuffer);
    }

    sendMidiOutput (context);
    renderedSamples += context.numSamples;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> AaxProcessorAdapter::getPosition() const
{
    PositionInfo position;

    // The playing flag keeps its default of false here, and the time comes from the running count:
    // 96000 samples at 48000 Hz give 2 seconds.
    if (! hostReportsTransport)
    {
        position.setTimeInSamples (renderedSamples);
        position.setTimeInSeconds (sampleRate > 0.0 ? (double) renderedSamples / sampleRate : 0.0);
        return position;
    }

    position.setIsPlaying (blockTransport.isPlaying);
    position.setBpm (blockTransport.tempo);
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { blockTransport.timeSignatureNumerator,
                                                                    blockTransport.timeSignatureDenominator });
    position.setTimeInSamples (blockTransport.samplePosition);
    position.setTimeInSeconds (sampleRate > 0.0 ? (double) blockTransport.samplePosition / sampleRate : 0.0);
    position.setPpqPosition (blockTransport.ppqPosition);
    return position;
}

void AaxProcessorAdapter::copyInputsToOutputs (const AaxRenderContext& context, int numChannels) const
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        // A channel without an input is cleared, otherwise the processor would read whatever the
        // host left in its output memory.
        if (ch >= context.numInputChannels || context.inputs == nullptr)
            juce::FloatVectorOperations::clear (context.outputs[ch], context.numSamples);
        else if (context.inputs[ch] != context.outputs[ch])
            juce::FloatVectorOperations::copy (context.outputs[ch], context.inputs[ch], context.numSamples);
    }
}

void AaxProcessorAdapter::collectMidiInput (const AaxRenderContext& context)
{
    // The buffer is reused from block to block and still holds what the processor left in the
    // previous one.
    midiBuffer.clear();

    if (context.midiInput == nullptr)
        return;

    // The subtraction cannot wrap, because render has already returned for blocks without samples.
    // In a block of 64 samples, a packet stamped 70 is moved to sample 63.
    const auto lastSample = (std::uint32_t) context.numSamples - 1;

    for (int i = 0; i < context.numMidiInputPackets; ++i)
    {
        const auto& packet = context.midiInput[i];
        const auto length = juce::jmin (packet.length, (std::uint32_t) AaxMidiPacket::maxBytes);

        if (length > 0)
            midiBuffer.addEvent (packet.data, (int) length, (int) juce::jmin (packet.timestamp, lastSample));
    }
}

void AaxProcessorAdapter::sendMidiOutput (const AaxRenderContext& context) const
{
    if (context.midiOutput == nullptr)
        return;

    for (const auto metadata : midiBuffer)
    {
        // Longer messages are dropped whole, since a message cut to 4 bytes would no longer be
        // valid MIDI.
        if (metadata.numBytes > AaxMidiPacket::maxBytes)
            continue;

        AaxMidiPacket packet;
        packet.timestamp = (std::uint32_t) metadata.samplePosition;
        packet.length = (std::uint32_t) metadata.numBytes;
        std::memcpy (packet.data, metadata.data, (size_t) metadata.numBytes);
        context.midiOutput->postMidiPacket (packet);
    }
}

AcfResult AaxProcessorAdapter::setOfflineRendering (bool isOffline)
{
    return aaxGuardedCall (AaxResults::unknownException, [&]
    {
        processor->setNonRealtime (isOffline);
        return AaxResults::success;
    });
}

//==============================================================================
std::int32_t AaxProcessorAdapter::getNumParameters()
{
    return hostParameters.size();
}

const char* AaxProcessorAdapter::getParameterId (std::int32_t index)
{
    return hostParameters.getId (index);
}

const char* AaxProcessorAdapter::getParameterName (const char* parameterId)
{
    return hostParameters.getName (parameterId);
}

// Works without the exception guard because the lookup behind it is noexcept. An unknown
// identifier leaves the caller's value untouched.
AcfResult AaxProcessorAdapter::getParameterValue (const char* parameterId, double* normalisedValue)
{
    if (normalisedValue == nullptr)
        return AaxResults::nullObject;

    return hostParameters.getValue (parameterId, *normalisedValue) ? AaxResults::success
                                                                    : AaxResults::invalidParameterId;
}

AcfResult AaxProcessorAdapter::setParameterValue (const char* parameterId, double normalisedValue)
{
    return aaxGuardedCall (AaxResults::unknownException, [&]
    {
        return hostParameters.setValue (parameterId, normalisedValue) ? AaxResults::success
                                                                      : AaxResults::invalidParameterId;
    });
}

//==============================================================================
std::int32_t AaxProcessorAdapter::getNumChunks()
{
    // Must agree with the indices that getChunkIdFromIndex answers.
    return 2;
}

AcfResult AaxProcessorAdapter::getChunkIdFromIndex (std::int32_t index, std::uint32_t* chunkId)
{
    if (chunkId == nullptr)
        return AaxResults::nullObject;

    switch (index)
    {
        case 0:  *chunkId = controlsChunkId; return AaxResults::success;
        case 1:  *chunkId = stateChunkId;    return AaxResults::success;
        default: *chunkId = 0;               return AaxResults::invalidChunkIndex;
    }
}

juce::MemoryBlock AaxProcessorAdapter::makeChunk (std::uint32_t chunkId) const
{
    if (chunkId == controlsChunkId)
        return hostParameters.saveControls();

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    return state;
}

AcfResult AaxProcessorAdapter::getChunkSize (std::uint32_t chunkId, std::uint32_t* size)
{
    return aaxGuardedCall (AaxResults::unknownException, [&]
    {
        if (size == nullptr)
            return AaxResults::nullObject;

        if (! isKnownChunk (chunkId))
            return AaxResults::invalidChunkId;

        // The bytes are kept so that getChunk returns exactly the size reported here, even if a
        // parameter moves in between. There is one snapshot slot, so asking for the other chunk's
        // size replaces it.
        chunkSnapshot = makeChunk (chunkId);
        snapshotChunkId = chunkId;
        *size = (std::uint32_t) chunkSnapshot.getSize();
        return AaxResults::success;
    });
}

AcfResult AaxProcessorAdapter::getChunk (std::uint32_t chunkId, AaxChunk* chunk)
{
    return aaxGuardedCall (AaxResults::unknownException, [&]
    {
        if (chunk == nullptr)
            return AaxResults::nullObject;

        if (! isKnownChunk (chunkId))
            return AaxResults::invalidChunkId;

        // A snapshot serves one getChunk call. Without a matching one the chunk is made afresh,
        // and any snapshot of the other chunk is discarded below; 0 marks the slot as empty, as
        // neither chunk uses that identifier.
        const auto bytes = snapshotChunkId == chunkId ? std::move (chunkSnapshot) : makeChunk (chunkId);
        snapshotChunkId = 0;
        chunkSnapshot.reset();

        // On entry the size field is the capacity of the host's buffer; on success it becomes the
        // number of bytes written.
        if (chunk->size < bytes.getSize() || (bytes.getSize() > 0 && chunk->data == nullptr))
            return AaxResults::incorrectChunkSize;

        chunk->type = chunkId;
        juce::String (chunkNameFor (chunkId)).copyToUTF8 (chunk->name, AaxChunk::nameLength);
        chunk->size = (std::uint32_t) bytes.getSize();
        bytes.copyTo (chunk->data, 0, bytes.getSize());
        return AaxResults::success;
    });
}

AcfResult AaxProcessorAdapter::setChunk (std::uint32_t chunkId, const AaxChunk* chunk)
{
    return aaxGuardedCall (AaxResults::unknownException, [&]
    {
        if (chunk == nullptr || (chunk->size > 0 && chunk->data == nullptr))
            return AaxResults::nullObject;

        if (! isKnownChunk (chunkId) || chunk->type != chunkId)
            return AaxResults::invalidChunkId;

        if (chunkId == controlsChunkId)
            return hostParameters.restoreControls (chunk->data, chunk->size) ? AaxResults::success
                                                                             : AaxResults::incorrectChunkSize;

        // setStateInformation takes its size as an int, so a larger value would turn negative in
        // the cast.
        if (chunk->size > (std::uint32_t) std::numeric_limits<int>::max())
            return AaxResults::incorrectChunkSize;

        processor->setStateInformation (chunk->data, (int) chunk->size);
        // A processor may restore its state without notifying listeners, so the cache is refreshed
        // explicitly. The bypass is left alone, as it is stored in the controls chunk.
        hostParameters.readBackFromProcessor();
        return AaxResults::success;
    });
}
