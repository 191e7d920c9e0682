#pragma once

#include "platform/aax/AaxMidiPacket.h"

/** The host's MIDI output node of an effect instance: packets posted during a render callback
    leave the plug-in there. Called on the rendering thread; must not block.
*/
class AaxMidiOutputNode
{
public:
    virtual void postMidiPacket (const AaxMidiPacket& packet) = 0;

protected:
    ~AaxMidiOutputNode() = default;
};
