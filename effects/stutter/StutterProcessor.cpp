#include "effects/stutter/StutterProcessor.h"

#include "effects/base/InternalEffectFactory.h"

#include <cmath>

namespace
{
    /** "Size" and "Window": 0.01..500 ms with 50 ms at the middle, or 1/256..1/2 measure with
        1/16 at the middle; 1/8 measure to start.
    */
    constexpr float shortestMs = 0.01f, longestMs = 500.0f, centreMs = 50.0f;
    constexpr float shortestMeasures = 1.0f / 256.0f, longestMeasures = 0.5f;
    const float measureSkew = std::log (0.5f) / std::log (0.11811024f);
    constexpr float initialMeasures = 0.125f;
    constexpr int commonGrid = 5, straightGrid = 3;

    /** "Freq": 50..200 % in its own unit, ±2 octaves in semitones, every semitone allowed. */
    constexpr float lowestPercent = 50.0f, highestPercent = 200.0f;
    constexpr float widestSemitones = 24.0f;
    constexpr int allSemitones = 4095;

    /** "Move": ±4 in either unit, symmetric in measures. */
    constexpr float widestMove = 4.0f;
    constexpr float moveSkew = 0.25f;

    /** How often the grain start is shown in "Position". */
    constexpr int positionPublishHz = 30;

    /** Long enough for the container's parameter names. */
    constexpr int maximumNameLength = 64;

    /** "Position" within this of the value last shown is that value coming back (a ten-
        thousandth of a sample at 120 bpm).
    */
    constexpr float echoTolerance = 1.0e-5f;

    /** The history the panel keeps, in thinned samples. */
    constexpr int historyCapacity = 1000;
}

StutterProcessor::StutterProcessor()
    : InternalEffect ("Stutter", effectTypeNumber)
{
    addParameters();
    historyFifo.setSize (historyCapacity);
    registerEffectParameters (*this);
    startTimerHz (positionPublishHz);
}

StutterProcessor::~StutterProcessor()
{
    stopTimer();
}

void StutterProcessor::addParameters()
{
    auto* enabled = addParameter (std::make_unique<MidiParam> (enabledParam));
    enabled->getValueObject()->setWholeNumbers (true);
    enabled->setUnitValue (1.0f);

    addParameter (std::make_unique<MidiParam> (mixParam))->setName (mixParam.getName (maximumNameLength));

    addGrainTime ("Grain Length", "Size", commonGrid);
    addGrainTime ("Grain Window", "Window", straightGrid);

    auto* freq = addParameter (std::make_unique<MidiParam> ("Grain Freq", juce::NormalisableRange<float> (lowestPercent, highestPercent)));
    freq->setName ("Freq");
    freq->setUnits ("%");
    freq->setFullRange (lowestPercent, highestPercent);
    freq->setRange (lowestPercent, highestPercent);
    freq->setModeRange (ValueModeKind::Pitch, juce::NormalisableRange<float> (-widestSemitones, widestSemitones, 0.0f, 1.0f));
    freq->setRootKey (0);
    freq->setPitchQuantisation (allSemitones);

    // Two octaves up: what holding a value of the percent range in the semitone range leaves.
    freq->getValueObject()->setValue (widestSemitones);

    auto* move = addParameter (std::make_unique<MidiParam> ("Grain Move", juce::NormalisableRange<float> (-widestMove, widestMove)));
    move->setName ("Move");
    move->setUnits ("%");
    configureMove();
    move->setBeatQuantisation (commonGrid);
    move->getValueObject()->setValue (0.0f);

    for (const auto& [name, shortName] : { std::pair { "Grain Position", "Position" }, std::pair { "Fade Length", "Fade" } })
    {
        auto* percent = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 100.0f)));
        percent->setName (shortName);
        percent->setUnits ("%");
        percent->getValueObject()->setValue (0.0f);
    }
}

void StutterProcessor::addGrainTime (const char* name, const char* shortName, int syncRule)
{
    auto* time = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (shortestMs, longestMs)));
    time->setName (shortName);
    time->setUnits ("ms");
    time->setSkewForCentre (centreMs);
    time->setModeRange (ValueModeKind::Beat, juce::NormalisableRange<float> (shortestMeasures, longestMeasures, 0.0f, measureSkew));
    time->setBeatQuantisation (syncRule);
    time->getValueObject()->setValue (initialMeasures);
}

void StutterProcessor::configureMove()
{
    auto& move = getEffectParameter (moveIndex);
    juce::NormalisableRange<float> measures (-widestMove, widestMove, 0.0f, moveSkew, true);
    move.setModeRange (ValueModeKind::Beat, measures);

    auto& active = move.getValueObject()->getActiveMode();
    move.setRange (active.fullRange.start, active.fullRange.end);
    move.setUnitValue (juce::jlimit (active.fullRange.start, active.fullRange.end, move.getUnitValue()));
}

void StutterProcessor::restoreExtraState (juce::ValueTree)
{
    auto& move = getEffectParameter (moveIndex);
    const auto& full = move.getValueObject()->getActiveMode().fullRange;
    move.setRange (full.start, full.end);

    // A stored value beyond the limits (a damaged or edited file) is held to them.
    move.getValueObject()->setValue (juce::jlimit (full.start, full.end, move.getUnitValue()));
}

//==============================================================================
void StutterProcessor::parameterValueChanged (int index, float newValue)
{
    switch (index)
    {
        case enabledIndex:
            if (liveParam.getUnitValue() != 0.0f)
            {
                if (newValue >= 1.0f)
                    pendingLiveStart = true;
                else
                    pendingDryOpen = true;

                pendingRestart = true;
            }
            break;

        case positionIndex:
        {
            const auto proportion = getEffectParameter (positionIndex).getProportion();

            // The grain start shown back in "Position" asks for nothing.
            if (std::abs (proportion - publishedPosition.load()) > echoTolerance)
                pendingPosition = proportion;

            break;
        }

        case fadeIndex:
            pendingRebuild = true;
            break;

        default:
            break;
    }

    announceChange();
}

void StutterProcessor::setGateMode (bool shouldGate) noexcept
{
    gateMode = shouldGate;

    if (shouldGate)
        pendingDryOpen = true;
}

void StutterProcessor::timerCallback()
{
    const auto& position = getEffectParameter (positionIndex);
    const auto length = getMeasureLength();

    if (length <= 1)
        return;

    const auto proportion = (float) getGrainStart() / (float) length;

    if (proportion == publishedPosition.load() || proportion == position.getProportion())
        return;

    publishedPosition = proportion;
    getEffectParameter (positionIndex).setNormalisedValue (proportion, true, 0.0);
}
