#pragma once

#include "platform/aax/AcfUnknown.h"

/** The result codes the plug-in module reports. The numbers are the ones AAX hosts know. */
namespace AaxResults
{
    inline constexpr AcfResult success              = 0;
    inline constexpr AcfResult invalidParameterId   = -20001;
    inline constexpr AcfResult nullObject           = -20004;
    inline constexpr AcfResult invalidChunkIndex    = -20006;
    inline constexpr AcfResult invalidChunkId       = -20007;
    inline constexpr AcfResult incorrectChunkSize   = -20008;
    inline constexpr AcfResult unimplemented        = -20009;
    inline constexpr AcfResult unknownException     = -20042;

    /** The COM-style "unexpected failure": an exception caught at a module export's outermost level. */
    inline constexpr AcfResult unexpected           = static_cast<AcfResult> (0x8000FFFF);
    /** The COM-style "no such interface". */
    inline constexpr AcfResult noInterface          = static_cast<AcfResult> (0x80004002);
}
