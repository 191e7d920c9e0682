/*
 * Turns a send from another thread into a synchronous broadcast on the message thread, where the
 * listeners then run.
 */
#include "platform/RealtimeChangeMessage.h"

RealtimeChangeMessage::RealtimeChangeMessage (juce::ChangeBroadcaster& broadcasterToSendFor)
    : broadcaster (broadcasterToSendFor)
{
}

RealtimeChangeMessage::~RealtimeChangeMessage()
{
    // Done before the members go, since a delivery still running would use the broadcaster
    // reference.
    cancelPendingUpdate();
}

void RealtimeChangeMessage::handleAsyncUpdate()
{
    broadcaster.sendSynchronousChangeMessage();   // already on the message thread, and late
}
