#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The parameters an effect instance shows the host: the module's own "Master Bypass" first,
    then the processor's parameters, each with a cached normalised value.

    The processor's parameters are registered when the instance is initialised and removed when it
    is uninitialised. The cache follows the processor's own changes through a listener; the bypass
    value is read on the rendering thread.
*/
class AaxHostParameters final : private juce::AudioProcessorListener
{
public:
    static constexpr const char* bypassId = "MasterBypassID";
    static constexpr const char* bypassName = "Master Bypass";

    explicit AaxHostParameters (juce::AudioProcessor& processorToMirror);
    ~AaxHostParameters() override;

    void registerParameters();
    void removeParameters();

    int size() const noexcept                          { return entries.size(); }
    const char* getId (int index) const noexcept;
    const char* getName (const char* id) const noexcept;
    bool getValue (const char* id, double& value) const noexcept;
    /** Sets a parameter from the host; false for an unknown identifier. */
    bool setValue (const char* id, double normalisedValue);

    bool isBypassed() const noexcept                   { return bypass.load (std::memory_order_relaxed) >= 0.5f; }

    /** Reads every cached value other than the bypass back from the processor. */
    void readBackFromProcessor();

    /** The host-visible values as stored in the controls chunk. */
    juce::MemoryBlock saveControls() const;
    /** Applies a controls chunk; false, changing nothing, when the bytes are not one. Values of
        parameters this instance does not have are skipped.
    */
    bool restoreControls (const void* data, size_t numBytes);

private:
    struct Entry
    {
        juce::String id, name;
        juce::AudioProcessorParameter* parameter;   ///< null for the bypass
        std::atomic<float> value;
    };

    Entry* find (const char* id) const noexcept;
    void store (Entry& entry, float normalisedValue);

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    juce::OwnedArray<Entry> entries;
    std::atomic<float> bypass { 0.0f };

    JUCE_DECLARE_NON_COPYABLE (AaxHostParameters)
};
