/*
 * Translates changes of the player's parameters into calls on the player. Each value object it
 * listens to reports through valueObjectChanged to the switch in parameterValueChanged, which
 * calls the player directly or through a handler. Several of these calls set parameters themselves
 * and so can come back here, which is why handlers compare values or ignore zero before acting.
 * The stop hold is the one operation spread over time, with handleStop starting the timer and
 * timerCallback ending it.
 */
#include "sampler/SamplePlayerMidiAdaptor.h"

#include "sampler/SamplePlayer.h"
#include "platform/MessageThreadQuery.h"

namespace
{
    // How often a held "Stop" is looked at.
    constexpr int watchIntervalMs = 100;
}

SamplePlayerMidiAdaptor::SamplePlayerMidiAdaptor (SamplePlayer& playerToServe)
    : player (playerToServe)
{
    for (int index = 0; index < SamplePlayer::numPlayerParameters; ++index)
        if (auto* parameter = player.param (index); parameter != nullptr && parameter->getValueObject() != nullptr)
        {
            listened.add (parameter->getValueObject());
            parameter->getValueObject()->addListener (this);
        }
}

SamplePlayerMidiAdaptor::~SamplePlayerMidiAdaptor()
{
    // The value objects are reference counted and may outlive this adaptor, so none may keep a
    // pointer to it.
    for (auto& object : listened)
        object->removeListener (this);

    stopTimer();
}

void SamplePlayerMidiAdaptor::valueObjectChanged (ParameterValueObject& changed)
{
    for (int index = 0; index < listened.size(); ++index)
        if (listened.getUnchecked (index).get() == &changed)
            if (auto* parameter = player.param (index))
                parameterValueChanged (index, parameter->getProportion());
}

float SamplePlayerMidiAdaptor::valueOf (int index) const noexcept
{
    return player.valueOf (index);
}

//==============================================================================
void SamplePlayerMidiAdaptor::parameterValueChanged (int index, float v)
{
    switch (index)
    {
        case SamplePlayer::followTempoIndex:    followHostTempo(); return;
        case SamplePlayer::stretchIndex:        v > 0.0f ? player.engageStretch() : player.applyPlayMode(); return;
        case SamplePlayer::tempoRatioIndex:
        case SamplePlayer::rateOffsetIndex:
        case SamplePlayer::pitchIndex:          player.applyPlayMode(); return;
        case SamplePlayer::playIndex:           return;   // the player takes its own presses
        case SamplePlayer::recordIndex:         handleRecordSwitch (v); return;
        case SamplePlayer::stopIndex:           handleStop (v); return;
        case SamplePlayer::stackIndex:          player.setStacking (v != 0.0f); return;

        case SamplePlayer::resetIndex:
            if (v > 0.0f)
            {
                // The parameter returns to zero first, so that it can be triggered again; the
                // change this causes arrives with v at 0 and does nothing.
                player.param (SamplePlayer::resetIndex)->setValue (0.0f);
                player.stopAndReset();
            }
            return;

        case SamplePlayer::measuresIndex:
            // A running take writes this parameter itself as it grows, and those changes must not
            // be taken for a length the user set.
            if (player.isClipLoaded() && v != 0.0f && ! player.recording.load())
                player.setLengthInBars (valueOf (SamplePlayer::measuresIndex));
            return;

        default:
            break;
    }

    if (index >= SamplePlayer::firstClearPointIndex && index < SamplePlayer::firstClearPointIndex + SamplePlayer::numPlayPoints)
    {
        // Any change of a clear parameter acts, whatever its value: the one at
        // firstClearPointIndex + 2 sets play point 2 to -1.
        player.setPlayPoint (index - SamplePlayer::firstClearPointIndex, -1.0f);
        player.announceChange();
    }
}

void SamplePlayerMidiAdaptor::followHostTempo()
{
    // Following the host tempo switches the manual tempo, pitch and offset controls off.
    const auto following = valueOf (SamplePlayer::followTempoIndex) != 0.0f;

    if (following)
        player.engageStretch();

    for (auto index : { (int) SamplePlayer::tempoRatioIndex, (int) SamplePlayer::pitchIndex, (int) SamplePlayer::rateOffsetIndex })
        player.param (index)->getValueObject()->setSwitch (! following);
}

void SamplePlayerMidiAdaptor::handleRecordSwitch (float v)
{
    if (! player.isClipLoaded())
    {
        if (valueOf (SamplePlayer::recordIndex) != 0.0f)
            player.startRecording();

        return;
    }

    // During a take either direction of the switch counts as a press of the record button.
    if (player.recording.load())
    {
        player.recordButtonWhileRecording();
        return;
    }

    // With a clip loaded the switch means layering, so record and stack are moved together, and
    // the stack change reaches setStacking. Once both equal v nothing is written, which ends the
    // round of notifications.
    if (player.param (SamplePlayer::recordIndex)->getProportion() != v || player.param (SamplePlayer::stackIndex)->getProportion() != v)
    {
        player.param (SamplePlayer::recordIndex)->setNormalisedValue (v, true, 0.0);
        player.param (SamplePlayer::stackIndex)->setNormalisedValue (v, true, 0.0);
    }
}

void SamplePlayerMidiAdaptor::handleStop (float v)
{
    if (v == 0.0f)
    {
        stopTimer();
        return;
    }

    player.stop();
    lastEventTime = clock();

    if (isMessageThread())
        startTimer (watchIntervalMs);
}

void SamplePlayerMidiAdaptor::timerCallback()
{
    // The unsigned difference stays right when the millisecond counter wraps: from 4294967000 to
    // 1800 is 2096 ms. The reset comes at the first tick past the limit, and stopping the timer
    // keeps it to one per press.
    if (clock() - lastEventTime > resetHoldMs)
    {
        stopTimer();
        player.stopAndReset();
    }
}
