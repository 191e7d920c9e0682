#pragma once

#include "platform/aax/AaxChunk.h"
#include "platform/aax/AaxRenderContext.h"
#include "platform/aax/AaxStemFormat.h"
#include "platform/aax/AcfUnknown.h"

/** One effect instance as the host drives it: initialisation, rendering, offline mode, the
    host-visible parameters and the stored project data.
*/
class AaxEffectParameters : public AcfUnknown
{
public:
    static constexpr AcfUid interfaceId { 0x5d3c1a70, 0x4b2e, 0x4f19, { 0x9a, 0x61, 0x0e, 0x7d, 0x2b, 0x44, 0x13, 0x02 } };

    /** Applies the track's channel formats and prepares for the host's sample rate; registers the
        host-visible parameters. A layout the effect cannot take fails with AaxResults::unimplemented.
    */
    virtual AcfResult initialise (double sampleRate, AaxStemFormat input, AaxStemFormat output) = 0;
    virtual AcfResult uninitialise() = 0;

    /** Called on the host's real-time thread. */
    virtual AcfResult render (const AaxRenderContext& context) = 0;
    virtual AcfResult setOfflineRendering (bool isOffline) = 0;

    virtual std::int32_t getNumParameters() = 0;
    /** The identifier of the parameter at an index; null for an index without a parameter. */
    virtual const char* getParameterId (std::int32_t index) = 0;
    /** The parameter's display name; null for an unknown identifier. */
    virtual const char* getParameterName (const char* parameterId) = 0;
    virtual AcfResult getParameterValue (const char* parameterId, double* normalisedValue) = 0;
    virtual AcfResult setParameterValue (const char* parameterId, double normalisedValue) = 0;

    virtual std::int32_t getNumChunks() = 0;
    virtual AcfResult getChunkIdFromIndex (std::int32_t index, std::uint32_t* chunkId) = 0;
    /** Takes a snapshot of the chunk and reports its size; the following getChunk returns it. */
    virtual AcfResult getChunkSize (std::uint32_t chunkId, std::uint32_t* size) = 0;
    virtual AcfResult getChunk (std::uint32_t chunkId, AaxChunk* chunk) = 0;
    virtual AcfResult setChunk (std::uint32_t chunkId, const AaxChunk* chunk) = 0;

protected:
    ~AaxEffectParameters() = default;
};
