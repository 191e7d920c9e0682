#include "effects/grivelle/GrivelleProcessor.h"

#include "effects/base/InnerProcessorState.h"
#include "effects/base/InternalEffectFactory.h"
#include "plugin/frame/PlugLoadSave.h"

namespace
{
    const juce::Identifier convFileProperty ("convFile"), assetType ("asset"), errorProperty ("error_message");

    /** "PreDelay": 0 … 200 ms, short times spread over the lower half of the control. */
    constexpr float longestPreDelayMs = 200.0f;
    constexpr float preDelayCentreMs = 15.0f;

    /** "Mix" starts mostly wet. */
    constexpr float mixDefaultProportion = 0.85f;

    /** "Out" rests at 0 dB of its −80 … 6 dB control range. */
    constexpr float outDefaultProportion = 80.0f / 86.0f;

    /** The inner compressor holds the echo's peaks down and adds a touch of clip. */
    constexpr float compressorThresholdDb = -16.0f;
    constexpr float compressorRatioProportion = 0.75f;
    constexpr float compressorSoftClipPercent = 1.0f;
}

GrivelleProcessor::GrivelleProcessor()
    : InternalEffect ("Grivelle", effectTypeNumber)
{
    addParameters();
    equaliser.presetTracking = false;
    compressor.presetTracking = false;
    setUpCompressor();
    presetTracking = false;
    registerEffectParameters (*this);

    defaultPresetName = factoryPresetName;
    loadPreset (factoryPresetName);
}

GrivelleProcessor::~GrivelleProcessor()
{
    // A state being applied reaches the convolution and the equaliser, which go before the
    // base's destructor would stop the load-save thread.
    loadSaveThread->close (PlugLoadSave::ownerStopTimeoutMs);
}

void GrivelleProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> ("Mix", mixParam))->setDefaultValue (mixDefaultProportion, true);

    using Comp = CompressorProcessor;
    addParameter (std::make_unique<MidiParam> ("Push", compressor.getEffectParameter (Comp::preGainIndex)))->setName ("Push");

    auto* preDelay = addParameter (std::make_unique<MidiParam> ("PreDelay", juce::NormalisableRange<float> (0.0f, longestPreDelayMs)));
    preDelay->setRange (0.0f, longestPreDelayMs);
    preDelay->setUnits ("ms");
    preDelay->setDefaultValue (0.0f, true);
    preDelay->setSkewForCentre (preDelayCentreMs);
    preDelay->setUnitValue (0.0f);

    using EQ = MultiBandEQProcessor;
    const std::pair<const char*, MidiParam*> bands[] {
        { "Hi", &equaliser.getEffectParameter (EQ::hiIndex) },
        { "Mid Hi", &equaliser.getEffectParameter (EQ::midHiIndex) },
        { "Mid", &equaliser.getEffectParameter (EQ::midIndex) },
        { "Lo", &equaliser.getEffectParameter (EQ::lowIndex) },
    };

    for (const auto& [name, source] : bands)
        addParameter (std::make_unique<MidiParam> (name, *source))->setName (name);

    auto* out = addParameter (std::make_unique<MidiParam> ("Out", *meterNode.volumeParam));
    out->setName ("Out");
    out->setDefaultValue (outDefaultProportion, true);
}

void GrivelleProcessor::setUpCompressor()
{
    using Comp = CompressorProcessor;
    compressor.getEffectParameter (Comp::thresholdIndex).setUnitValue (compressorThresholdDb);
    compressor.getEffectParameter (Comp::ratioIndex).setNormalisedValue (compressorRatioProportion, true, 0.0);
    compressor.getEffectParameter (Comp::autoReleaseIndex).setUnitValue (1.0f);
    compressor.getEffectParameter (Comp::feedbackModeIndex).setUnitValue (1.0f);
    compressor.getEffectParameter (Comp::softClipIndex).setUnitValue (compressorSoftClipPercent);
    compressor.getEffectParameter (Comp::postGainIndex).setUnitValue (0.0f);
}

void GrivelleProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    convolution.setPlayHead (newPlayHead);
    compressor.setPlayHead (newPlayHead);
    equaliser.setPlayHead (newPlayHead);
}

void GrivelleProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The default preset may still be on its way from the store; whatever is loaded now wins.
    if (requestedPresetName == factoryPresetName)
        requestedPresetName.clear();

    InternalPlugin::setStateInformation (data, sizeInBytes);
}

//==============================================================================
bool GrivelleProcessor::isUsableFile (const juce::String& path)
{
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}

bool GrivelleProcessor::loadImpulseFile (const juce::String& path)
{
    if (! isUsableFile (path))
        return false;

    convolution.loadImpulseFile (path);
    return true;
}

CaptureImport::Outcome GrivelleProcessor::importCapture (const juce::String& path)
{
    CaptureImport capture (*this, [this] (const juce::File& file) { return loadImpulseFile (file.getFullPathName()); });
    return capture.importCapture (path);
}

void GrivelleProcessor::saveExtraState (juce::ValueTree tree)
{
    if (const auto path = currentImpulseFile(); isUsableFile (path))
        tree.setProperty (convFileProperty, path, nullptr);

    appendPluginState (equaliser, tree);
}

void GrivelleProcessor::restoreExtraState (juce::ValueTree tree)
{
    convolution.reset();
    loadPluginState (equaliser, tree);
    mixParam.getValueObject()->setWholeNumbers (true);

    // The impulse travels as the preset's asset ("convFile" only documents where it was). The
    // preset information belongs to the message thread, so the impulse is looked up there.
    juce::MessageManager::callAsync ([self = juce::WeakReference<InternalPlugin> (this),
                                      stateHadAsset = tree.getChildWithName (assetType).isValid()]
    {
        if (auto* owner = self.get())
            static_cast<GrivelleProcessor*> (owner)->loadImpulseFromAsset (stateHadAsset);
    });

    sendChangeMessage();
}

void GrivelleProcessor::loadImpulseFromAsset (bool stateHadAsset)
{
    loadImpulseFile (presetInfo.getChildWithName (assetType).isValid() ? getAssetLocalPath() : juce::String());

    if (! stateHadAsset)
        requestAssetInfo (false);
}

bool GrivelleProcessor::uploadAsset (bool shouldUpload)
{
    const auto path = currentImpulseFile();

    if (! shouldUpload || ! isUsableFile (path))
        return false;

    const auto answer = serviceClient.uploadAudio (juce::File (path), assetPackName);

    // A refusal (no answer, an empty one or an error) leaves the description as it was.
    if (! answer.isValid() || answer.getNumProperties() == 0 || answer.hasProperty (errorProperty))
        return false;

    getAssetNode().copyPropertiesAndChildrenFrom (answer, nullptr);
    return true;
}
