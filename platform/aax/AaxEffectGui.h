#pragma once

#include "platform/aax/AcfUnknown.h"

/** The view of one effect instance. Runs on the host's message thread. */
class AaxEffectGui : public AcfUnknown
{
public:
    static constexpr AcfUid interfaceId { 0x5d3c1a70, 0x4b2e, 0x4f19, { 0x9a, 0x61, 0x0e, 0x7d, 0x2b, 0x44, 0x13, 0x03 } };

    /** Creates the view's contents (once) and, given a native parent window, embeds them in it. */
    virtual AcfResult openView (void* nativeParent) = 0;
    virtual AcfResult closeView() = 0;
    /** The open view's size in the host's pixels. */
    virtual AcfResult getViewSize (std::int32_t* width, std::int32_t* height) = 0;

protected:
    ~AaxEffectGui() = default;
};
