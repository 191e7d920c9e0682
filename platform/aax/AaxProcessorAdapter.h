#pragma once

#include "platform/aax/AaxEffectParameters.h"
#include "platform/aax/AaxHostParameters.h"
#include "platform/aax/AcfObject.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** One effect instance: turns the host's initialisation, render, bypass, offline, save and
    restore events into calls on the audio processor it owns.

    The processor is prepared with the larger of the last and the largest block size seen (both
    start at 1024); a render block longer than that prepares it again first, inside the same
    callback. Each render hands the processor the outputs holding a copy of the inputs and the MIDI
    that arrived, and sends the short MIDI messages it leaves in the block out of the host's node.

    The adapter is the processor's play head: during a render it reports the host's transport for
    that block; without one from the host, a stopped transport at the samples rendered so far.
*/
class AaxProcessorAdapter final : public AcfObject<AaxEffectParameters>,
                                  private juce::AudioPlayHead
{
public:
    static constexpr std::uint32_t controlsChunkId = 0x656c636b;      // 'elck'
    static constexpr const char* controlsChunkName = "Complete Controls State";
    static constexpr std::uint32_t stateChunkId = 0x6a756365;         // 'juce'
    static constexpr const char* stateChunkName = "Processor State";

    /** The block size assumed before the host's first render. */
    static constexpr int initialBlockSize = 1024;

    explicit AaxProcessorAdapter (std::unique_ptr<juce::AudioProcessor> processorToOwn);
    ~AaxProcessorAdapter() override;

    AcfResult initialise (double sampleRate, AaxStemFormat input, AaxStemFormat output) override;
    AcfResult uninitialise() override;
    AcfResult render (const AaxRenderContext& context) override;
    AcfResult setOfflineRendering (bool isOffline) override;

    std::int32_t getNumParameters() override;
    const char* getParameterId (std::int32_t index) override;
    const char* getParameterName (const char* parameterId) override;
    AcfResult getParameterValue (const char* parameterId, double* normalisedValue) override;
    AcfResult setParameterValue (const char* parameterId, double normalisedValue) override;

    std::int32_t getNumChunks() override;
    AcfResult getChunkIdFromIndex (std::int32_t index, std::uint32_t* chunkId) override;
    AcfResult getChunkSize (std::uint32_t chunkId, std::uint32_t* size) override;
    AcfResult getChunk (std::uint32_t chunkId, AaxChunk* chunk) override;
    AcfResult setChunk (std::uint32_t chunkId, const AaxChunk* chunk) override;

    juce::AudioProcessor& getProcessor() noexcept      { return *processor; }

private:
    juce::Optional<PositionInfo> getPosition() const override;

    void prepareProcessor();
    void releaseProcessor();
    bool applyLayout (AaxStemFormat input, AaxStemFormat output);
    juce::MemoryBlock makeChunk (std::uint32_t chunkId) const;

    void renderBlock (const AaxRenderContext& context);
    void copyInputsToOutputs (const AaxRenderContext& context, int numChannels) const;
    void collectMidiInput (const AaxRenderContext& context);
    void sendMidiOutput (const AaxRenderContext& context) const;

    // Keeps the framework's GUI support alive for as long as the instance lives.
    const juce::ScopedJuceInitialiser_GUI guiSupport;
    std::unique_ptr<juce::AudioProcessor> processor;
    AaxHostParameters hostParameters;

    double sampleRate = 0.0;
    int lastBlockSize = initialBlockSize;
    int largestBlockSize = initialBlockSize;
    bool prepared = false;

    juce::MidiBuffer midiBuffer;
    AaxTransport blockTransport;
    bool hostReportsTransport = false;
    std::int64_t renderedSamples = 0;

    std::uint32_t snapshotChunkId = 0;
    juce::MemoryBlock chunkSnapshot;

    JUCE_DECLARE_NON_COPYABLE (AaxProcessorAdapter)
};
