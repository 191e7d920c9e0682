#pragma once

#include "wrappers/vst3/Vst3SdkHeaders.h"

#include <atomic>

/** The module's plug-in factory as the host sees it: checks every argument before it reaches
    the framework's factory, and puts a CheckedVst3Component in front of each processing
    component it creates.

    The framework's factory reads a class index without checking it and copies an interface ID
    before testing it for null; here a null argument or an index without a class is an invalid
    argument, and an unknown class or interface gives "no interface" and leaves no instance.
*/
class CheckingPluginFactory final : public Steinberg::IPluginFactory3
{
public:
    /** Takes over one reference to the framework's factory. */
    explicit CheckingPluginFactory (Steinberg::IPluginFactory3& frameworkFactory);
    virtual ~CheckingPluginFactory();

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    Steinberg::tresult PLUGIN_API getFactoryInfo (Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo (Steinberg::int32 index, Steinberg::PClassInfo* info) override;
    Steinberg::tresult PLUGIN_API getClassInfo2 (Steinberg::int32 index, Steinberg::PClassInfo2* info) override;
    Steinberg::tresult PLUGIN_API getClassInfoUnicode (Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::FIDString classId, Steinberg::FIDString interfaceId, void** obj) override;
    Steinberg::tresult PLUGIN_API setHostContext (Steinberg::FUnknown* context) override;

private:
    bool isClassIndex (Steinberg::int32 index);
    /** Fills in the entry of the class with the given ID; false when there is none. */
    bool findClass (Steinberg::FIDString classId, Steinberg::PClassInfo& info);
    Steinberg::tresult createCheckedComponent (Steinberg::FIDString classId, Steinberg::FIDString interfaceId, void** obj);

    std::atomic<Steinberg::uint32> references { 1 };
    Steinberg::IPluginFactory3& factory;

    CheckingPluginFactory (const CheckingPluginFactory&) = delete;
    CheckingPluginFactory& operator= (const CheckingPluginFactory&) = delete;
};
