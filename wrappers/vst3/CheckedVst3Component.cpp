/*
 * Puts a checking object between the host and a VST3 component. create() collects one reference
 * per interface, and nearly every host call then goes through the matching reference with its
 * arguments and result unchanged. setState() is the exception: it copies the host's stream into
 * memory, lets Vst3StateGuard work on the bytes and gives the component a new stream over the
 * outcome. The object counts its own references apart from those it holds on the component, and
 * gives the latter back when its own count reaches zero.
 */
#include "wrappers/vst3/CheckedVst3Component.h"

#include "wrappers/vst3/Vst3StateGuard.h"

using namespace Steinberg;

namespace
{
    // The framework's wrapper gives up on states this large too.
    constexpr size_t largestState = 0x7fffffff;
    // Size of the stack buffer for one read. It is an int32 because IBStream::read takes and
    // reports its byte counts in that type.
    constexpr int32 readChunkBytes = 4096;

    // Asks an object for an interface by its ID. Success adds a reference that the caller must
    // release; null means there is nothing to release.
    template <typename Interface>
    Interface* query (FUnknown& object)
    {
        void* result = nullptr;

        if (object.queryInterface (Interface::iid, &result) != kResultOk)
            return nullptr;

        // The void pointer already points at the Interface part of the object, so this cast needs
        // no adjustment.
        return static_cast<Interface*> (result);
    }

    /** Reads a host's stream from its start; false when it holds more than the wrapper takes. */
    bool readWhole (IBStream& stream, juce::MemoryBlock& bytes)
    {
        stream.seek (0, IBStream::kIBSeekSet, nullptr);
        // Replaces what the block held. The block may be larger than the data while writing goes
        // on, and gets its exact size when this stream is destroyed on return, so the size of
        // bytes must not be used before then.
        juce::MemoryOutputStream out (bytes, false);
        char buffer[readChunkBytes];

        for (;;)
        {
            int32 bytesRead = 0;

            // A read that fails and a read that gives nothing both end the loop, and the bytes
            // gathered so far count as the whole state. An empty stream therefore gives an empty
            // block and true.
            if (stream.read (buffer, readChunkBytes, &bytesRead) != kResultOk || bytesRead <= 0)
                break;

            out.write (buffer, (size_t) bytesRead);

            // Tested after each chunk, so an endless stream is stopped too. With full chunks of
            // 4096 bytes, 524287 of them make 2147479552 bytes and pass; the next one makes
            // 2147483648 and is refused.
            if (out.getDataSize() >= largestState)
                return false;
        }

        return true;
    }
}

// Each successful query adds a reference, and the new object takes over all of them. It is made
// with all four extra interfaces or not at all, so the forwarding methods need no null tests.
CheckedVst3Component* CheckedVst3Component::create (Vst::IComponent& componentToCheck)
{
    auto* processor    = query<Vst::IAudioProcessor> (componentToCheck);
    auto* units        = query<Vst::IUnitInfo> (componentToCheck);
    auto* connection   = query<Vst::IConnectionPoint> (componentToCheck);
    auto* requirements = query<Vst::IProcessContextRequirements> (componentToCheck);

    if (processor != nullptr && units != nullptr && connection != nullptr && requirements != nullptr)
    {
        // The component came in as a plain reference, without a count of its own for the new
        // object. The caller keeps its reference and still has to release it.
        componentToCheck.addRef();
        return new CheckedVst3Component (componentToCheck, *processor, *units, *connection, *requirements);
    }

    // One missing interface is enough to get here, so the others may have been acquired and must
    // be given back, or the component would never be destroyed.
    for (FUnknown* acquired : std::initializer_list<FUnknown*> { processor, units, connection, requirements })
        if (acquired != nullptr)
            acquired->release();

    return nullptr;
}

// Adds no references: create() has already counted one for each argument, and the destructor
// releases them.
CheckedVst3Component::CheckedVst3Component (Vst::IComponent& c, Vst::IAudioProcessor& p, Vst::IUnitInfo& u,
                                            Vst::IConnectionPoint& cp, Vst::IProcessContextRequirements& r)
    : component (c), audioProcessor (p), unitInfo (u), connectionPoint (cp), contextRequirements (r)
{
}

// Gives back the five references taken in create(). They may be the last ones on the component, so
// nothing may use it after this.
CheckedVst3Component::~CheckedVst3Component()
{
    contextRequirements.release();
    connectionPoint.release();
    unitInfo.release();
    audioProcessor.release();
    component.release();
}

//==============================================================================
tresult PLUGIN_API CheckedVst3Component::queryInterface (const TUID iid, void** obj)
{
    // Tested first, because each branch below writes through obj.
    if (obj == nullptr)
        return kInvalidArgument;

    using FUnknownPrivate::iidEqual;

    // FUnknown is a base of all five interfaces, so a direct cast to it would be ambiguous. Going
    // through IComponent also gives the same FUnknown pointer each time, which COM rules require
    // for comparing identities.
    if (iidEqual (iid, FUnknown::iid) || iidEqual (iid, IPluginBase::iid) || iidEqual (iid, Vst::IComponent::iid))
        *obj = static_cast<Vst::IComponent*> (this);
    else if (iidEqual (iid, Vst::IAudioProcessor::iid))
        *obj = static_cast<Vst::IAudioProcessor*> (this);
    else if (iidEqual (iid, Vst::IUnitInfo::iid))
        *obj = static_cast<Vst::IUnitInfo*> (this);
    else if (iidEqual (iid, Vst::IConnectionPoint::iid))
        *obj = static_cast<Vst::IConnectionPoint*> (this);
    else if (iidEqual (iid, Vst::IProcessContextRequirements::iid))
        *obj = static_cast<Vst::IProcessContextRequirements*> (this);
    else
        return component.queryInterface (iid, obj);

    // Reached just for the interfaces matched above. In the fallback the component has counted its
    // own reference, and another one here would keep this object alive for good.
    addRef();
    return kResultOk;
}

// Counts holders of this object alone; the component's count does not change.
uint32 PLUGIN_API CheckedVst3Component::addRef()
{
    return ++references;
}

uint32 PLUGIN_API CheckedVst3Component::release()
{
    // The result of the atomic decrement is kept in a local, so a single thread sees zero and
    // deletes, and the return below does not read a member of a deleted object.
    const auto remaining = --references;

    if (remaining == 0)
        delete this;

    return remaining;
}

//==============================================================================
tresult PLUGIN_API CheckedVst3Component::setState (IBStream* state)
{
    // readWhole() takes the stream by reference, so null has to be turned away here.
    if (state == nullptr)
        return kInvalidArgument;

    juce::MemoryBlock bytes;

    // A state that is too large is refused before the component hears of it, so its current
    // settings stay as they are.
    if (! readWhole (*state, bytes))
        return kResultFalse;

    // The bytes are moved into the guard and must not be used afterwards; from here on, checked is
    // the state.
    auto checked = Vst3StateGuard::makeSafeToRestore (std::move (bytes));
    // MemoryStream uses the given memory without copying or owning it, so checked must outlive the
    // stream. Being declared first, it is destroyed last. owned() takes over the stream's initial
    // reference without adding another.
    IPtr<IBStream> stream (owned (new MemoryStream (checked.getData(), (TSize) checked.getSize())));
    return component.setState (stream);
}

tresult PLUGIN_API CheckedVst3Component::initialize (FUnknown* context)          { return component.initialize (context); }
tresult PLUGIN_API CheckedVst3Component::terminate()                             { return component.terminate(); }
tresult PLUGIN_API CheckedVst3Component::getControllerClassId (TUID classId)     { return component.getControllerClassId (classId); }
tresult PLUGIN_API CheckedVst3Component::setIoMode (Vst::IoMode mode)            { return component.setIoMode (mode); }
tresult PLUGIN_API CheckedVst3Component::setActive (TBool state)                 { return component.setActive (state); }
// Saving writes straight to the host's stream; the guard works on data coming in.
tresult PLUGIN_API CheckedVst3Component::getState (IBStream* state)              { return component.getState (state); }

int32 PLUGIN_API CheckedVst3Component::getBusCount (Vst::MediaType type, Vst::BusDirection dir)
{
    return component.getBusCount (type, dir);
}

tresult PLUGIN_API CheckedVst3Component::getBusInfo (Vst::MediaType type, Vst::BusDirection dir, int32 index, Vst::BusInfo& bus)
{
    // The component fills in bus itself, and its result tells the host whether the index was
    // valid.
    return component.getBusInfo (type, dir, index, bus);
}

tresult PLUGIN_API CheckedVst3Component::getRoutingInfo (Vst::RoutingInfo& inInfo, Vst::RoutingInfo& outInfo)
{
    return component.getRoutingInfo (inInfo, outInfo);
}

tresult PLUGIN_API CheckedVst3Component::activateBus (Vst::MediaType type, Vst::BusDirection dir, int32 index, TBool state)
{
    return component.activateBus (type, dir, index, state);
}

//==============================================================================
tresult PLUGIN_API CheckedVst3Component::setBusArrangements (Vst::SpeakerArrangement* inputs, int32 numIns,
                                                             Vst::SpeakerArrangement* outputs, int32 numOuts)
{
    // The arrays remain the host's. Whether an arrangement is accepted is the component's
    // decision, and its result goes back as it is.
    return audioProcessor.setBusArrangements (inputs, numIns, outputs, numOuts);
}

tresult PLUGIN_API CheckedVst3Component::getBusArrangement (Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arr)
{
    return audioProcessor.getBusArrangement (dir, index, arr);
}

tresult PLUGIN_API CheckedVst3Component::canProcessSampleSize (int32 size)   { return audioProcessor.canProcessSampleSize (size); }
uint32 PLUGIN_API CheckedVst3Component::getLatencySamples()                  { return audioProcessor.getLatencySamples(); }
tresult PLUGIN_API CheckedVst3Component::setupProcessing (Vst::ProcessSetup& setup) { return audioProcessor.setupProcessing (setup); }
tresult PLUGIN_API CheckedVst3Component::setProcessing (TBool state)         { return audioProcessor.setProcessing (state); }
// Hosts call this on the realtime audio thread, so the forwarding takes no lock and allocates
// nothing. Keep it that way.
tresult PLUGIN_API CheckedVst3Component::process (Vst::ProcessData& data)    { return audioProcessor.process (data); }
uint32 PLUGIN_API CheckedVst3Component::getTailSamples()                     { return audioProcessor.getTailSamples(); }

//==============================================================================
int32 PLUGIN_API CheckedVst3Component::getUnitCount()                        { return unitInfo.getUnitCount(); }
int32 PLUGIN_API CheckedVst3Component::getProgramListCount()                 { return unitInfo.getProgramListCount(); }
Vst::UnitID PLUGIN_API CheckedVst3Component::getSelectedUnit()               { return unitInfo.getSelectedUnit(); }
tresult PLUGIN_API CheckedVst3Component::selectUnit (Vst::UnitID unitId)     { return unitInfo.selectUnit (unitId); }

tresult PLUGIN_API CheckedVst3Component::getUnitInfo (int32 unitIndex, Vst::UnitInfo& info)
{
    // Unit and program calls go through the IUnitInfo reference; indices and IDs are judged by the
    // component.
    return unitInfo.getUnitInfo (unitIndex, info);
}

tresult PLUGIN_API CheckedVst3Component::getProgramListInfo (int32 listIndex, Vst::ProgramListInfo& info)
{
    return unitInfo.getProgramListInfo (listIndex, info);
}

tresult PLUGIN_API CheckedVst3Component::getProgramName (Vst::ProgramListID listId, int32 programIndex, Vst::String128 name)
{
    return unitInfo.getProgramName (listId, programIndex, name);
}

tresult PLUGIN_API CheckedVst3Component::getProgramInfo (Vst::ProgramListID listId, int32 programIndex,
                                                         Vst::CString attributeId, Vst::String128 attributeValue)
{
    return unitInfo.getProgramInfo (listId, programIndex, attributeId, attributeValue);
}

tresult PLUGIN_API CheckedVst3Component::hasProgramPitchNames (Vst::ProgramListID listId, int32 programIndex)
{
    return unitInfo.hasProgramPitchNames (listId, programIndex);
}

tresult PLUGIN_API CheckedVst3Component::getProgramPitchName (Vst::ProgramListID listId, int32 programIndex,
                                                              int16 midiPitch, Vst::String128 name)
{
    return unitInfo.getProgramPitchName (listId, programIndex, midiPitch, name);
}

tresult PLUGIN_API CheckedVst3Component::getUnitByBus (Vst::MediaType type, Vst::BusDirection dir, int32 busIndex,
                                                       int32 channel, Vst::UnitID& unitId)
{
    return unitInfo.getUnitByBus (type, dir, busIndex, channel, unitId);
}

tresult PLUGIN_API CheckedVst3Component::setUnitProgramData (int32 listOrUnitId, int32 programIndex, IBStream* data)
{
    return unitInfo.setUnitProgramData (listOrUnitId, programIndex, data);
}

//==============================================================================
tresult PLUGIN_API CheckedVst3Component::connect (Vst::IConnectionPoint* other)     { return connectionPoint.connect (other); }
tresult PLUGIN_API CheckedVst3Component::disconnect (Vst::IConnectionPoint* other)  { return connectionPoint.disconnect (other); }
// Messages from the peer arrive here. The component was given the peer's own pointer in connect(),
// so what it sends goes there directly.
tresult PLUGIN_API CheckedVst3Component::notify (Vst::IMessage* message)            { return connectionPoint.notify (message); }

uint32 PLUGIN_API CheckedVst3Component::getProcessContextRequirements()
{
    // No default answer is needed, as create() refuses a component without this interface.
    return contextRequirements.getProcessContextRequirements();
}
