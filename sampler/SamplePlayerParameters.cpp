#include "sampler/SamplePlayer.h"

namespace
{
    // Tempo ratios SoundTouch accepts; the ratio is 1 for a clip that plays freely.
    constexpr float slowestRatio = (float) BPMShifter::minimumTempoRatio, fastestRatio = (float) BPMShifter::maximumTempoRatio;

    // Pitch in semitones, two octaves either way; speed as a factor, forwards or backwards.
    constexpr float pitchRange = 24.0f, speedRange = 16.0f, rateOffsetRange = 1.0f;

    // A loop lasts from a 64th of a measure to 64 measures; a repeat slice up to 4 measures.
    constexpr float shortestMeasures = 1.0f / 64.0f, longestMeasures = 64.0f, longestRepeat = 4.0f;
    constexpr float defaultRepeat = 0.25f;

    // The range the envelope's attack and release take in the sample player, in ms.
    constexpr float shortestEnvelopeMs = 0.1f, longestEnvelopeMs = 6000.0f;

    /** Three stacked layers, the picture of "Stack": grey while off, red while a layer records. */
    std::unique_ptr<juce::DrawablePath> makeLayersIcon (juce::Colour colour)
    {
        juce::Path layers;
        layers.addTriangle (10.0f, 0.0f, 0.0f, 5.0f, 20.0f, 5.0f);
        layers.addTriangle (0.0f, 5.0f, 20.0f, 5.0f, 10.0f, 10.0f);

        for (const auto y : { 10.0f, 15.0f })
        {
            layers.startNewSubPath (0.0f, y);
            layers.lineTo (10.0f, y + 5.0f);
            layers.lineTo (20.0f, y);
        }

        auto icon = std::make_unique<juce::DrawablePath>();
        icon->setPath (layers);
        icon->setFill (colour.withAlpha (0.5f));
        icon->setStrokeFill (colour);
        return icon;
    }
}

void SamplePlayer::addSwitch (const juce::String& name)
{
    addRanged (name, 0.0f, 1.0f, 0.0f);
}

void SamplePlayer::addRanged (const juce::String& name, float start, float end, float defaultValue, const juce::String& units)
{
    auto* parameter = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (start, end)));
    parameter->setRange (start, end);

    if (units.isNotEmpty())
        parameter->setUnits (units);

    parameter->setDefaultValue ((defaultValue - start) / (end - start), true);
    parameter->setUnitValue (defaultValue);
}

void SamplePlayer::addLinked (const juce::String& name, MidiParam& source)
{
    addParameter (std::make_unique<MidiParam> (name, source));
}

void SamplePlayer::createParameters()
{
    // The transport: launch, record, play, stop, stack and reset.
    for (const auto* name : { "Launch", "Record", "Play", "Stop", "Stack", "Reset" })
        addSwitch (name);

    param (stackIndex)->getValueObject()->setIcon (makeLayersIcon (juce::Colours::lightgrey));
    param (stackIndex)->getValueObject()->setSecondIcon (makeLayersIcon (juce::Colours::red));

    for (int i = 1; i <= numPlayPoints; ++i)
        addSwitch ("Point " + juce::String (i));

    for (int i = 1; i <= numPlayPoints; ++i)
        addSwitch ("Clear " + juce::String (i));

    // 22 to 25 are kept free for the recording controls.
    for (int index = 22; index < layerFeedbackIndex; ++index)
        addSwitch ("Spare " + juce::String (index));

    addRanged ("Feedback", 0.0f, 1.0f, 1.0f);

    for (auto* stage : { &envelope.attackParam, &envelope.decayParam, &envelope.sustainParam, &envelope.releaseParam })
        addLinked (stage->getName (32), *stage);

    for (auto index : { attackIndex, releaseIndex })
        param (index)->setRange (shortestEnvelopeMs, longestEnvelopeMs);

    addRanged ("Tempo Ratio", slowestRatio, fastestRatio, 1.0f);
    addRanged ("Rate Offset", -rateOffsetRange, rateOffsetRange, 0.0f);
    addRanged ("Pitch", -pitchRange, pitchRange, 0.0f, "semis");
    addRanged ("Speed", -speedRange, speedRange, 1.0f);
    addRanged ("Measures", shortestMeasures, longestMeasures, 1.0f);
    addSwitch ("Repeat");
    addRanged ("Repeat Length", shortestMeasures, longestRepeat, defaultRepeat);
    addSwitch ("Loop");
    addSwitch ("Stretch");
    addSwitch ("Hold Phase");
    addRanged ("Follow Tempo", 0.0f, 1.0f, 1.0f);

    jassert (getNumParameters() == numPlayerParameters);
}

namespace
{
    bool isTriggerIndex (int index) noexcept
    {
        return index == SamplePlayer::launchIndex || index == SamplePlayer::playIndex
            || (index >= SamplePlayer::firstPlayPointIndex && index < SamplePlayer::firstPlayPointIndex + SamplePlayer::numPlayPoints);
    }
}

void SamplePlayer::listenToTriggers()
{
    for (int index = 0; index < numPlayerParameters; ++index)
        if (isTriggerIndex (index))
            param (index)->getValueObject()->addListener (this);
}

void SamplePlayer::valueObjectChanged (ParameterValueObject& changed)
{
    for (int index = 0; index < numPlayerParameters; ++index)
        if (isTriggerIndex (index) && param (index)->getValueObject() == &changed)
            queuedEvents.push ({ index, changed.getValue(), 0, 0.0 });
}

void SamplePlayer::addTriggerEvent (int parameterIndex, float value, int time)
{
    if (std::isfinite (value))
        queuedEvents.push ({ parameterIndex, juce::jlimit (0.0f, 1.0f, value), time, 0.0 });
}
