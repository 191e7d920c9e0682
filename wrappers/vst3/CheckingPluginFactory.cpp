/*
 * Gives the host one shared factory that stands in front of the framework's. GetPluginFactory()
 * creates it on first use and adds a reference on later calls; the last release() clears the
 * shared pointer and deletes it, so a later call can start afresh. Class queries are tested and
 * passed on. createInstance() looks up the class's category first and sends audio effects through
 * createCheckedComponent(), while other classes come from the framework directly.
 */
#include "wrappers/vst3/CheckingPluginFactory.h"

#include "wrappers/vst3/CheckedVst3Component.h"

#include <cstring>
#include <mutex>

using namespace Steinberg;

namespace
{
    // Guards the module's one factory, which GetPluginFactory hands out and the last release deletes.
    std::mutex factoryLock;
    // Does not count as a reference itself; it is null whenever no factory is alive.
    CheckingPluginFactory* checkingFactory = nullptr;
}

CheckingPluginFactory::CheckingPluginFactory (IPluginFactory3& frameworkFactory)
    : factory (frameworkFactory)
{
}

CheckingPluginFactory::~CheckingPluginFactory()
{
    // Gives back the reference taken over in the constructor.
    factory.release();
}

tresult PLUGIN_API CheckingPluginFactory::queryInterface (const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;

    using FUnknownPrivate::iidEqual;

    if (iidEqual (iid, FUnknown::iid) || iidEqual (iid, IPluginFactory::iid)
        || iidEqual (iid, IPluginFactory2::iid) || iidEqual (iid, IPluginFactory3::iid))
    {
        // The caller owns the reference added here and has to release it.
        addRef();
        *obj = static_cast<IPluginFactory3*> (this);
        return kResultOk;
    }

    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CheckingPluginFactory::addRef()
{
    return ++references;
}

uint32 PLUGIN_API CheckingPluginFactory::release()
{
    uint32 remaining = 0;

    {
        // Covers the decrement as well as the clearing. Otherwise GetPluginFactory() could hand
        // out the object between the two, just before it is deleted.
        const std::lock_guard<std::mutex> lock (factoryLock);
        remaining = --references;

        if (remaining == 0 && checkingFactory == this)
            checkingFactory = nullptr;
    }

    // Done outside the lock, so the framework's code run by the destructor does not hold it. The
    // shared pointer no longer leads here.
    if (remaining == 0)
        delete this;

    return remaining;
}

//==============================================================================
bool CheckingPluginFactory::isClassIndex (int32 index)
{
    // With three classes, 0 to 2 pass, while -1 and 3 do not.
    return index >= 0 && index < factory.countClasses();
}

tresult PLUGIN_API CheckingPluginFactory::getFactoryInfo (PFactoryInfo* info)
{
    return info != nullptr ? factory.getFactoryInfo (info) : kInvalidArgument;
}

int32 PLUGIN_API CheckingPluginFactory::countClasses()
{
    return factory.countClasses();
}

tresult PLUGIN_API CheckingPluginFactory::getClassInfo (int32 index, PClassInfo* info)
{
    // The tests run from left to right, so the framework sees neither a null pointer nor an index
    // out of range.
    return info != nullptr && isClassIndex (index) ? factory.getClassInfo (index, info) : kInvalidArgument;
}

tresult PLUGIN_API CheckingPluginFactory::getClassInfo2 (int32 index, PClassInfo2* info)
{
    return info != nullptr && isClassIndex (index) ? factory.getClassInfo2 (index, info) : kInvalidArgument;
}

tresult PLUGIN_API CheckingPluginFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
{
    return info != nullptr && isClassIndex (index) ? factory.getClassInfoUnicode (index, info) : kInvalidArgument;
}

tresult PLUGIN_API CheckingPluginFactory::setHostContext (FUnknown* context)
{
    return factory.setHostContext (context);
}

//==============================================================================
bool CheckingPluginFactory::findClass (FIDString classId, PClassInfo& info)
{
    // Each round overwrites info, so it describes the wanted class just when the result is true.
    // Entries that cannot be read are skipped.
    for (int32 i = 0; i < factory.countClasses(); ++i)
        if (factory.getClassInfo (i, &info) == kResultOk && FUnknownPrivate::iidEqual (info.cid, classId))
            return true;

    return false;
}

tresult PLUGIN_API CheckingPluginFactory::createInstance (FIDString classId, FIDString interfaceId, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;

    *obj = nullptr;

    if (classId == nullptr || interfaceId == nullptr)
        return kInvalidArgument;

    PClassInfo info {};

    if (! findClass (classId, info))
        return kNoInterface;

    // The category decides, not the class ID, so every audio effect class gets the checked
    // component.
    if (std::strcmp (info.category, kVstAudioEffectClass) == 0)
        return createCheckedComponent (classId, interfaceId, obj);

    const auto result = factory.createInstance (classId, interfaceId, obj);

    // Any failure becomes the same result with a null pointer, whatever the framework returned or
    // left in obj.
    if (result != kResultOk || *obj == nullptr)
    {
        *obj = nullptr;
        return kNoInterface;
    }

    return kResultOk;
}

tresult CheckingPluginFactory::createCheckedComponent (FIDString classId, FIDString interfaceId, void** obj)
{
    void* created = nullptr;

    // Asks for IComponent whatever the host wanted, because CheckedVst3Component::create() starts
    // from it. The host's interface is looked up further down.
    if (factory.createInstance (classId, Vst::IComponent::iid, &created) != kResultOk || created == nullptr)
        return kNoInterface;

    auto* component = static_cast<Vst::IComponent*> (created);
    auto* checked = CheckedVst3Component::create (*component);
    // On success the checked object holds its own references. If create() gave null, this drops
    // the one reference received here.
    component->release();

    if (checked == nullptr)
        return kNoInterface;

    const auto result = checked->queryInterface (interfaceId, obj);
    // For an interface the checked object offers, the query raised its count from 1 to 2, and this
    // leaves 1 for the host. After a failed query the count falls to 0 and the object goes, taking
    // its hold on the component with it.
    checked->release();

    if (result != kResultOk)
    {
        *obj = nullptr;
        return kNoInterface;
    }

    return kResultOk;
}

//==============================================================================
// The framework's factory export, renamed while its wrapper source is compiled.
extern "C" IPluginFactory* PLUGIN_API juceGetPluginFactory();


extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    const std::lock_guard<std::mutex> lock (factoryLock);

    if (checkingFactory != nullptr)
    {
        // Works under the lock because addRef() does not take it. Calling release() here would
        // deadlock, as the mutex is not recursive.
        checkingFactory->addRef();
        return checkingFactory;
    }

    auto* framework = juceGetPluginFactory();
    void* factory3 = nullptr;

    // Without IPluginFactory3 there is nothing to wrap, so the framework's result, null included,
    // goes to the host. The shared pointer stays null and the next call tries again.
    if (framework == nullptr || framework->queryInterface (IPluginFactory3::iid, &factory3) != kResultOk)
        return framework;

    // The query added a second reference. Dropping the first leaves one, which the new object
    // takes over; its own initial count of 1 belongs to the host.
    framework->release();
    checkingFactory = new CheckingPluginFactory (*static_cast<IPluginFactory3*> (factory3));
    return checkingFactory;
}
