#pragma once

#include "deck/Turntable.h"

/** A deck's parameter at a position of its list, or null without a deck or when the list is
    shorter; panels bind their controls through it, so a short list leaves them unbound.
*/
inline MidiParam* deckParameter (Turntable* deck, int index)
{
    if (deck == nullptr)
        return nullptr;

    const ObjectWithParamArray& parameters = *deck;
    return index < parameters.getNumParameters() ? parameters.getParameter (index) : nullptr;
}

/** The deck's published speed ("FreqShift"); 0 without a deck. */
inline float deckSpeed (const Turntable* deck)
{
    return deck != nullptr ? deck->currentSpeedDisplay.getUnitValue() : 0.0f;
}
