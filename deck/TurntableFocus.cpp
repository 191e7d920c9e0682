/*
 * Moves a focus from one effects host to another, or to none, swapping its listener registration
 * in step with the pointer.
 */
#include "deck/TurntableFocus.h"

TurntableFocus::~TurntableFocus()
{
    if (host != nullptr)
        host->removeChangeListener (this);
}

void TurntableFocus::pointAt (EffectsHost* newHost)
{
    if (locked || newHost == host)
        return;

    auto* previous = host;

    if (previous != nullptr)
        previous->removeChangeListener (this);

    host = newHost;

    if (host != nullptr)
        host->addChangeListener (this);

    // `host` has already moved, so a view woken by the old host's message reads the new target.
    if (previous != nullptr)
        previous->sendChangeMessage();

    sendChangeMessage();
}

void TurntableFocus::forget (EffectsHost* oldHost)
{
    if (oldHost == nullptr || oldHost != host)
        return;

    host->removeChangeListener (this);
    host = nullptr;
    sendChangeMessage();
}
