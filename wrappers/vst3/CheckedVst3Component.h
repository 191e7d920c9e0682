/*
 * Declares the object a host holds in place of the framework's component. Its life starts in
 * create(), which gathers the interface references, and ends in the release() that brings the
 * count to zero. In between, each host-facing method uses the reference for its interface, so
 * those references must stay valid until the destructor runs. An interface added to the bases also
 * needs a stored reference, a query in create(), a release in the destructor and a branch in
 * queryInterface().
 */
#pragma once

#include "wrappers/vst3/Vst3SdkHeaders.h"

#include <atomic>

/** Stands in front of the framework's processing component and passes every call on, except
    that a project state is checked (Vst3StateGuard) before the component reads it.

    It offers the component's own host-facing interfaces itself, so that a host reaching the
    state call through any of them comes here; interfaces it does not know are the component's.
*/
class CheckedVst3Component final : public Steinberg::Vst::IComponent,
                                   public Steinberg::Vst::IAudioProcessor,
                                   public Steinberg::Vst::IUnitInfo,
                                   public Steinberg::Vst::IConnectionPoint,
                                   public Steinberg::Vst::IProcessContextRequirements
{
public:
    /** Wraps a component, holding one reference to it, with one reference for the caller; null
        when the component lacks one of the interfaces offered here.
    */
    static CheckedVst3Component* create (Steinberg::Vst::IComponent& componentToCheck);
    // Runs from release() when the last reference goes. Holders call release() and never delete
    // the object themselves.
    virtual ~CheckedVst3Component();

    // FUnknown
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    // This one override serves the FUnknown part of all five bases, so a reference taken through
    // any of the interfaces lands in the same count.
    Steinberg::uint32 PLUGIN_API addRef() override;
    // Returns the references left. After a zero the object is gone, and no pointer to any of its
    // interfaces may be used.
    Steinberg::uint32 PLUGIN_API release() override;

    // IPluginBase and IComponent
    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;
    // TUID is an array type, so the parameter is a pointer to the host's buffer, which the
    // component writes into.
    Steinberg::tresult PLUGIN_API getControllerClassId (Steinberg::TUID classId) override;
    Steinberg::tresult PLUGIN_API setIoMode (Steinberg::Vst::IoMode mode) override;
    Steinberg::int32 PLUGIN_API getBusCount (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
    Steinberg::tresult PLUGIN_API getBusInfo (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                              Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
    Steinberg::tresult PLUGIN_API getRoutingInfo (Steinberg::Vst::RoutingInfo& inInfo, Steinberg::Vst::RoutingInfo& outInfo) override;
    Steinberg::tresult PLUGIN_API activateBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 index, Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setActive (Steinberg::TBool state) override;
    // Not a plain forward. Null gives kInvalidArgument and a state that is too large gives
    // kResultFalse, both without calling the component; otherwise the component's own result comes
    // back. The component reads from a new stream, never from the host's.
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
    // The component writes into the host's stream directly. What it saves passes through the check
    // when it comes back in setState().
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) override;

    // IAudioProcessor
    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                      Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts) override;
    // The arrangement is returned through arr, which the component sets.
    Steinberg::tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                     Steinberg::Vst::SpeakerArrangement& arr) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override;
    // The block's data is handed on by reference: buffers, events and parameter changes remain the
    // host's and are not copied.
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // IUnitInfo
    Steinberg::int32 PLUGIN_API getUnitCount() override;
    Steinberg::tresult PLUGIN_API getUnitInfo (Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
    Steinberg::int32 PLUGIN_API getProgramListCount() override;
    Steinberg::tresult PLUGIN_API getProgramListInfo (Steinberg::int32 listIndex, Steinberg::Vst::ProgramListInfo& info) override;
    // String128 is a buffer of 128 UTF-16 units owned by the caller. It arrives as a pointer, so
    // its length is not checked by the compiler.
    Steinberg::tresult PLUGIN_API getProgramName (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                  Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API getProgramInfo (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                  Steinberg::Vst::CString attributeId, Steinberg::Vst::String128 attributeValue) override;
    Steinberg::tresult PLUGIN_API hasProgramPitchNames (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex) override;
    Steinberg::tresult PLUGIN_API getProgramPitchName (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                       Steinberg::int16 midiPitch, Steinberg::Vst::String128 name) override;
    Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override;
    Steinberg::tresult PLUGIN_API selectUnit (Steinberg::Vst::UnitID unitId) override;
    // The answer goes into unitId; the return value just tells whether there is one.
    Steinberg::tresult PLUGIN_API getUnitByBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                                Steinberg::int32 busIndex, Steinberg::int32 channel, Steinberg::Vst::UnitID& unitId) override;
    Steinberg::tresult PLUGIN_API setUnitProgramData (Steinberg::int32 listOrUnitId, Steinberg::int32 programIndex,
                                                      Steinberg::IBStream* data) override;

    // IConnectionPoint
    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;
    // Must get the same peer pointer as connect() did, which holds because both pass it on
    // unchanged.
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

    // IProcessContextRequirements
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

private:
    // Private, so that create() is the way in. Each argument must already carry a reference that
    // the new object may release.
    CheckedVst3Component (Steinberg::Vst::IComponent&, Steinberg::Vst::IAudioProcessor&, Steinberg::Vst::IUnitInfo&,
                          Steinberg::Vst::IConnectionPoint&, Steinberg::Vst::IProcessContextRequirements&);

    // Starts at one for whoever called create(), so no addRef() follows the construction. Atomic
    // because a host may take and drop references on different threads.
    std::atomic<Steinberg::uint32> references { 1 };
    // Each holds one reference to the wrapped component.
    Steinberg::Vst::IComponent& component;
    // Obtained through queryInterface, since these interfaces are not related to IComponent by
    // inheritance and a static cast cannot reach them.
    Steinberg::Vst::IAudioProcessor& audioProcessor;
    Steinberg::Vst::IUnitInfo& unitInfo;
    Steinberg::Vst::IConnectionPoint& connectionPoint;
    Steinberg::Vst::IProcessContextRequirements& contextRequirements;

    // A copy would release the same five references again in its destructor, without having added
    // any.
    CheckedVst3Component (const CheckedVst3Component&) = delete;
    CheckedVst3Component& operator= (const CheckedVst3Component&) = delete;
};
