#pragma once

#include "effects/base/InternalEffect.h"
#include "effects/compressor/CompressorProcessor.h"
#include "effects/impulse_tester/ConvolutionProcessor.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"
#include "plugin/presets/CaptureImport.h"

#include <array>
#include <atomic>

/** "Grivelle": a convolution echo. A copy of the input is convolved with an impulse-response
    file, delayed by up to 200 ms ("PreDelay"), shaped by an inner four-band equaliser and an
    inner compressor, and mixed with the input by "Mix"; "Out" (the output node's "Volume"), a
    per-channel level meter and a cubic soft clipper follow.

    The impulse file is the effect's asset: its path is stored as "convFile", a loaded state takes
    the file of the preset's asset, and `uploadAsset` sends the file to the store as an audio clip
    of the pack "Grivelle". A new Grivelle asks for its default preset "Jfk Underpass"; once a
    state or another preset has been loaded, a late arrival of that default is not applied.

    A block whose channel-0 level runs away (RMS above 50 before the clipper) raises
    `feedbackDetected`: the effect stays silent until the panel clears the flag.

    Threads: `processInternal` runs on the audio thread and, for blocks up to the prepared size,
    neither locks nor allocates; `outputLevels` and `feedbackDetected` are read and written
    across threads. `uploadAsset` waits for the service on the calling thread.
*/
class GrivelleProcessor  : public InternalEffect
{
public:
    static constexpr int effectTypeNumber = 36;

    /** The number older sessions stored for a Grivelle slot (its convolution's). */
    static constexpr int legacyEffectTypeNumber = ConvolutionProcessor::effectTypeNumber;

    /** The preset a new Grivelle loads, which brings its default impulse and settings. */
    static constexpr const char* factoryPresetName = "Jfk Underpass";

    /** The store pack the impulse files are uploaded to. */
    static constexpr const char* assetPackName = "Grivelle";

    /** Positions of the parameters in the parameter array. */
    enum ParameterIndex
    {
        mixIndex = 0,
        pushIndex,
        preDelayIndex,
        hiIndex,
        midHiIndex,
        midIndex,
        loIndex,
        outIndex
    };

    /** Channel-0 RMS above this, before the clipper, counts as runaway feedback. */
    static constexpr float runawayLevel = 50.0f;

    GrivelleProcessor();
    ~GrivelleProcessor() override;

    double getTailLengthSeconds() const override            { return 1.0; }
    void releaseResources() override {}

    MidiParam& getEffectParameter (ParameterIndex index) const  { return *ObjectWithParamArray::getParameter (index); }

    /** Stores a new play head, then hands the given one to the convolution, the compressor and
        the equaliser.
    */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    /** A state handed over before the default preset arrived wins over it. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    //==============================================================================
    /** Gives the convolution a new impulse file; an empty path, a folder or a missing file is
        ignored (false). Returns at once: the file is read on the convolution's loader thread.
        Any thread but the audio thread.
    */
    bool loadImpulseFile (const juce::String& path);

    /** The impulse file the convolution plays, empty before one was given. */
    juce::String currentImpulseFile() const                  { return convolution.currentImpulseFile(); }

    /** The panel's capture choice: an audio file at the full path becomes the impulse and
        names a new preset (saved and uploaded for a privileged account). Message thread.
    */
    CaptureImport::Outcome importCapture (const juce::String& path);

    /** "convFile" for an existing impulse file, then the equaliser's state as the first child. */
    void saveExtraState (juce::ValueTree tree) override;

    /** Takes the impulse from the preset's asset file, the equaliser from its child, and, when
        the state describes no asset, asks the store for it from the message thread.
    */
    void restoreExtraState (juce::ValueTree tree) override;

    /** When told to, uploads the impulse file to the store as a clip of the pack "Grivelle" and
        keeps a valid answer as the preset's asset description. Waits for the service (20 s at
        most). Returns true when the answer was kept.
    */
    bool uploadAsset (bool shouldUpload);

    //==============================================================================
    /** Output level per channel for the panel's meters: jumps up, falls 10 % per block. */
    std::array<std::atomic<float>, 2> outputLevels {};

    /** Raised by runaway output; the effect is silent until it is cleared. Not stored. */
    std::atomic<bool> feedbackDetected { false };

    MultiBandEQProcessor equaliser;
    CompressorProcessor compressor;
    ConvolutionProcessor convolution;

private:
    void addParameters();
    void setUpCompressor();

    /** Message thread: loads the impulse the preset's asset names, and asks the store about the
        asset when the restored state carried none.
    */
    void loadImpulseFromAsset (bool stateHadAsset);

    void processPiece (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept;
    void copyInputToWet (const juce::AudioBuffer<float>& block, int numSamples) noexcept;
    void applyPreDelay (int numSamples) noexcept;
    void mixWetIntoBlock (juce::AudioBuffer<float>& block, int numSamples) noexcept;
    float outputGain() const noexcept;
    void updateMeters (const juce::AudioBuffer<float>& block, int numChannels) noexcept;

    static bool isUsableFile (const juce::String& path);

    juce::AudioBuffer<float> wetBuffer, preDelayRing;
    int preDelayWritePosition = 0;
    int largestPiece = 0;

    JUCE_DECLARE_NON_COPYABLE (GrivelleProcessor)
};
