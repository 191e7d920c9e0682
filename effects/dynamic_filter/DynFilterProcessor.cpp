#include "effects/dynamic_filter/DynFilterProcessor.h"

#include "effects/base/InternalEffectFactory.h"

namespace
{
    /** The labels a role gives its parameter when the design has the role's id. */
    struct RoleLabel
    {
        int designId;
        const char* name;
        float start, end;
        const char* units;
    };

    /** Level role (parameter 2): the first id of the list that the design has. */
    const RoleLabel levelRoles[] {
        { Dsp::idGain,     "Gain",   -24.0f, 24.0f, "dB" },
        { Dsp::idStopDb,   "Stop",   3.0f,   60.0f, "dB" },
        { Dsp::idRippleDb, "Ripple", 0.001f, 12.0f, "dB" },
    };

    /** Width role (parameter 3). */
    const RoleLabel widthRoles[] {
        { Dsp::idBandwidth,   "BW",    -4.0f, 4.0f,     "" },
        { Dsp::idBandwidthHz, "BW",    10.0f, 22040.0f, "Hz" },
        { Dsp::idQ,           "Q",     -4.0f, 4.0f,     "" },
        { Dsp::idSlope,       "Slope", -2.0f, 2.0f,     "" },
    };

    /** The display name of the width parameter when the design has no width role. */
    const char* const noRoleName = "none";

    /** The design parameter index of the first role the design has, or -1; `found` gets it. */
    template <size_t N>
    int findRole (const Dsp::Filter& design, const RoleLabel (&roles)[N], const RoleLabel** found = nullptr)
    {
        for (const auto& role : roles)
        {
            const auto index = design.findParamId (role.designId);

            if (index >= 0)
            {
                if (found != nullptr)
                    *found = &role;

                return index;
            }
        }

        return -1;
    }

    void applyRoleLabel (MidiParam& parameter, const RoleLabel& role)
    {
        parameter.setName (role.name);
        parameter.setRange (role.start, role.end);

        if (auto* object = parameter.getValueObject())
            object->setSkew (1.0);

        parameter.setUnits (role.units);
    }

    /** "Freq": the audible range, skewed so that the low octaves get room. */
    constexpr float lowestFrequency = 10.0f;
    constexpr float highestFrequency = 22000.0f;
    constexpr double frequencySkew = 0.2;
    constexpr float initialFrequency = 200.0f;

    /** The initial ranges of parameters 2 and 3, before the labels follow the design. */
    constexpr float levelLimit = 24.0f;
    constexpr float widthLimit = 4.0f;

    /** The sample rate a design keeps until the first preparation. */
    constexpr double initialDesignRate = 44100.0;

    /** The channels the designs filter: the stereo buses. */
    constexpr int designChannels = 2;

    /** A stored id: a whole number, or (from XML) its decimal text; false for anything else. */
    bool readDesignId (const juce::var& value, int& id)
    {
        if (value.isInt() || value.isInt64())
        {
            id = (int) value;
            return true;
        }

        const auto text = value.toString().trim();

        if (! value.isString() || text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
            return false;

        id = text.getIntValue();
        return true;
    }

    const juce::Identifier designFamilyProperty ("designFamily");
    const juce::Identifier designTypeProperty ("designType");
}

DynFilterProcessor::DynFilterProcessor()
    : InternalEffect ("Dynamic Filter", effectTypeNumber)
{
    enabledParam.setUnitValue (1.0f);

    exchangeDesign (Dsp::familyRbj, Dsp::typeBandPass);

    {
        const juce::ScopedLock lock (designLock);
        getDesign()->setParamById (Dsp::idSampleRate, initialDesignRate);
    }

    addParameters();
    registerEffectParameters (*this);
    updateParameterLabels();

    getEffectParameter (freqIndex).setUnitValue (initialFrequency);
}

DynFilterProcessor::~DynFilterProcessor() = default;

void DynFilterProcessor::addParameters()
{
    auto* mix = addParameter (std::make_unique<MidiParam> (mixParam));
    mix->setDefaultValue (1.0f, true);

    const juce::NormalisableRange<float> position (0.0f, 1.0f);

    auto* freq = addParameter (std::make_unique<MidiParam> ("Freq", position));
    freq->setName (designs.getShown()->getParamInfo (1).getLabel());
    freq->setRange (lowestFrequency, highestFrequency);
    freq->getValueObject()->setSkew (frequencySkew);
    freq->setUnits ("Hz");

    auto* level = addParameter (std::make_unique<MidiParam> ("Gain", position));
    level->setRange (-levelLimit, levelLimit);

    auto* width = addParameter (std::make_unique<MidiParam> ("Res", position));
    width->setRange (-widthLimit, widthLimit);
    width->setName (designs.getShown()->getParamInfo (2).getLabel());
}

//==============================================================================
void DynFilterProcessor::setFilter (std::unique_ptr<Dsp::Filter> newDesign)
{
    if (newDesign == nullptr)
        return;

    // The shown twin: the catalogue's plain design of the same kind, at the same values.
    auto twin = Dsp::DesignCatalogue::create (newDesign->getFamilyId(), newDesign->getTypeId(), transitionSamples).designFilter;

    if (twin == nullptr)
    {
        jassertfalse;
        return;
    }

    twin->copyParamsFrom (newDesign.get());
    install (std::move (twin), std::move (newDesign));
}

void DynFilterProcessor::install (std::unique_ptr<Dsp::Filter> shown, std::unique_ptr<Dsp::Filter> running)
{
    {
        const juce::ScopedLock lock (designLock);

        if (sampleRate != 0.0)
        {
            shown->setParamById (Dsp::idSampleRate, sampleRate);
            running->setParamById (Dsp::idSampleRate, sampleRate);
        }

        designs.install (std::move (shown), std::move (running));
        noteDesignRoles();

        if (sampleRate == 0.0)
            return;

        updateParameterLabels();
    }

    sendChangeMessage();
}

bool DynFilterProcessor::exchangeDesign (int familyId, int typeId)
{
    auto products = Dsp::DesignCatalogue::create (familyId, typeId, transitionSamples);

    if (products.designFilter == nullptr)
        return false;

    installDesign (std::move (products));
    return true;
}

void DynFilterProcessor::installDesign (Dsp::DesignCatalogue::Products products)
{
    if (products.designFilter == nullptr || products.smoothedFilter == nullptr)
        return;

    const juce::ScopedLock lock (designLock);

    // The plain design takes over every parameter it shares by id with the one in use (the rest
    // start at defaults); the gliding design starts at once at its values, with no history.
    products.designFilter->copyParamsFrom (getDesign());
    products.smoothedFilter->setParams (products.designFilter->getParams());
    install (std::move (products.designFilter), std::move (products.smoothedFilter));
}

void DynFilterProcessor::updateParameterLabels()
{
    const juce::ScopedLock lock (designLock);
    auto* design = getDesign();

    if (design == nullptr)
        return;

    const RoleLabel* role = nullptr;

    if (findRole (*design, levelRoles, &role) >= 0)
        applyRoleLabel (getEffectParameter (levelIndex), *role);

    if (findRole (*design, widthRoles, &role) >= 0)
        applyRoleLabel (getEffectParameter (widthIndex), *role);
    else
        getEffectParameter (widthIndex).setName (noRoleName);
}

//==============================================================================
Dsp::Filter* DynFilterProcessor::getDesign()
{
    const juce::ScopedLock lock (designLock);
    applyPendingControls();
    return designs.getShown();
}

void DynFilterProcessor::noteDesignRoles()
{
    auto* design = designs.getShown();

    roleIndices[0] = design->findParamId (Dsp::idFrequency);
    roleIndices[1] = findRole (*design, levelRoles);
    roleIndices[2] = findRole (*design, widthRoles);
}

void DynFilterProcessor::parameterValueChanged (int index, float)
{
    // Any thread, the audio thread among them (a host's automation): the change is only noted
    // here and reaches the shown design under the lock, at the next block or read.
    if (index >= freqIndex && index <= widthIndex)
    {
        if (roleIndices[(size_t) (index - freqIndex)].load() < 0)
            return;

        pendingControls.fetch_or (1 << index);
    }

    announceChange();
}

void DynFilterProcessor::applyPendingControls()
{
    const auto pending = pendingControls.exchange (0);

    for (auto index : { freqIndex, levelIndex, widthIndex })
        if ((pending & (1 << index)) != 0)
            driveDesign (roleIndices[(size_t) (index - freqIndex)].load(), index);
}

bool DynFilterProcessor::driveDesign (int designIndex, ParameterIndex index)
{
    auto* design = designs.getShown();

    if (designIndex < 0 || design == nullptr)
        return false;

    const auto position = getEffectParameter (index).getProportion();
    design->setParam (designIndex, design->getParamInfo (designIndex).toNativeValue (position));
    return true;
}

//==============================================================================
void DynFilterProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    analyser.setPlayHead (newPlayHead);
}

void DynFilterProcessor::prepareInternal (double newSampleRate, int blockSize)
{
    {
        const juce::ScopedLock lock (designLock);

        if (auto* design = getDesign())
            design->setParamById (Dsp::idSampleRate, newSampleRate);

        sampleRate = newSampleRate;
    }

    analyser.prepareToPlay (newSampleRate, blockSize);
}

void DynFilterProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (enabledParam.getValueObject() == nullptr || enabledParam.getUnitValue() == 0.0f)
        return;

    auto* design = designs.takeOver ([this] (Dsp::Filter&) { applyPendingControls(); });

    if (design == nullptr)
        return;

    // Only the channels the block has: a mono block has no channel 1.
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = juce::jmin (buffer.getNumChannels(), designChannels);
    design->process (numSamples, buffer.getArrayOfWritePointers(), numChannels);

    if (runAnalyser.load())
        analyser.processInternal (buffer, midi);

    auto level = 0.0f;

    for (int channel = 0; channel < numChannels; ++channel)
        level += buffer.getRMSLevel (channel, 0, numSamples);

    // A design driven into non-finite values is silenced and starts again from rest.
    if (! std::isfinite (level))
    {
        buffer.clear();
        design->reset();
    }
}

void DynFilterProcessor::reset()
{
    designs.requestReset();
}

//==============================================================================
void DynFilterProcessor::saveExtraState (juce::ValueTree tree)
{
    const juce::ScopedLock lock (designLock);
    auto* design = getDesign();

    if (design == nullptr)
        return;

    tree.setProperty (designFamilyProperty, design->getFamilyId(), nullptr);
    tree.setProperty (designTypeProperty, design->getTypeId(), nullptr);
}

bool DynFilterProcessor::isDesignInUse (int familyId, int typeId) const
{
    const juce::ScopedLock lock (designLock);
    auto* design = designs.getShown();
    return design != nullptr && design->getFamilyId() == familyId && design->getTypeId() == typeId;
}

void DynFilterProcessor::restoreExtraState (juce::ValueTree tree)
{
    int family = 0, type = 0;

    if (! readDesignId (tree[designFamilyProperty], family) || ! readDesignId (tree[designTypeProperty], type))
        return;

    // A stored design equal to the one in use keeps it: an owner may have handed the effect a
    // design of its own order and glide that the catalogue's would replace.
    if (! isDesignInUse (family, type) && ! exchangeDesign (family, type))
        return;

    // The values were read before the exchange, into the old design's ranges: read them again
    // into the new ones, and pass them on as a move of each control would.
    for (auto index : { freqIndex, levelIndex, widthIndex })
    {
        getEffectParameter (index).readValueState (tree);
        parameterValueChanged (index, 0.0f);
    }
}
