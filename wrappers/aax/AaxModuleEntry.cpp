// The AAX module's exported entry points. Each export catches whatever is thrown below it and
// answers with its result code; no exception leaves the module.

#include "platform/aax/AaxEditorView.h"
#include "platform/aax/AaxEffectDescriber.h"
#include "platform/aax/AaxExceptionGuard.h"
#include "platform/aax/AaxHostServices.h"
#include "platform/aax/AaxProcessorAdapter.h"
#include "platform/aax/AaxSdkVersion.h"
#include "wrappers/aax/PluginFilterFactory.h"
#include "wrappers/aax/QuorlaneAaxIdentity.h"

#if defined (_WIN32)
 #define QUORLANE_ACF_EXPORT extern "C" __declspec (dllexport)
#else
 #define QUORLANE_ACF_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

namespace
{
    std::unique_ptr<AaxHostServices> hostServices;

    std::unique_ptr<juce::AudioProcessor> createProcessor()
    {
        return createPluginFilterOfWrapperType (juce::AudioProcessor::wrapperType_AAX);
    }

    AaxEffectParameters* createEffectParameters()
    {
        try
        {
            // The processor is made with the framework's GUI support alive, as it is in the
            // adapter's lifetime: a processor that locks the message thread in its constructor
            // would otherwise meet no message manager of this thread.
            const juce::ScopedJuceInitialiser_GUI guiSupport;
            return new AaxProcessorAdapter (createProcessor());
        }
        catch (...)
        {
            return nullptr;
        }
    }

    AaxEffectGui* createEffectGui (AaxEffectParameters* effect)
    {
        try
        {
            return AaxEditorView::create (effect);
        }
        catch (...)
        {
            return nullptr;
        }
    }

    AcfPtr<AaxCollection> findCollection (AcfUnknown& host)
    {
        void* found = nullptr;

        if (host.queryInterface (AaxCollection::interfaceId, &found) != AaxResults::success)
            return nullptr;

        return AcfPtr<AaxCollection> (static_cast<AaxCollection*> (found));
    }
}

QUORLANE_ACF_EXPORT AcfResult ACFStartup (AcfUnknown* host)
{
    return aaxGuardedCall (AaxResults::unexpected, [&]
    {
        if (hostServices == nullptr && host != nullptr)
            hostServices = std::make_unique<AaxHostServices> (*host);
        else if (host == nullptr)
            hostServices.reset();

        return AaxResults::success;
    });
}

QUORLANE_ACF_EXPORT AcfResult ACFShutdown (AcfUnknown*)
{
    return aaxGuardedCall (AaxResults::unexpected, [&]
    {
        hostServices.reset();
        return AaxResults::success;
    });
}

QUORLANE_ACF_EXPORT AcfResult ACFRegisterPlugin (AcfUnknown* host, AcfUnknown** pluginDefinition)
{
    return aaxGuardedCall (AaxResults::unexpected, [&]
    {
        if (pluginDefinition != nullptr)
            *pluginDefinition = nullptr;

        if (host == nullptr || pluginDefinition == nullptr)
            return AaxResults::nullObject;

        const auto collection = findCollection (*host);

        if (collection == nullptr)
            return AaxResults::nullObject;

        const auto result = aaxGuardedCall (AaxResults::unknownException, [&]
        {
            return AaxEffectDescriber::describe (*collection,
                                                 quorlaneAaxIdentity ({ createEffectParameters, createEffectGui }),
                                                 createProcessor);
        });

        if (result != AaxResults::success)
            return result;

        *pluginDefinition = collection->getPluginDefinition();
        return *pluginDefinition != nullptr ? AaxResults::success : AaxResults::nullObject;
    });
}

QUORLANE_ACF_EXPORT AcfResult ACFRegisterComponent (AcfUnknown*, std::uint32_t, AcfUnknown** componentDefinition)
{
    if (componentDefinition != nullptr)
        *componentDefinition = nullptr;

    return AaxResults::success;
}

QUORLANE_ACF_EXPORT AcfResult ACFGetClassFactory (AcfUnknown*, const AcfUid*, const AcfUid*, void** factory)
{
    if (factory != nullptr)
        *factory = nullptr;

    return AaxResults::unimplemented;
}

QUORLANE_ACF_EXPORT AcfResult ACFCanUnloadNow()
{
    return AcfObjectCount::get();
}

QUORLANE_ACF_EXPORT AcfResult ACFGetSDKVersion (std::uint64_t* version)
{
    if (version == nullptr)
        return AaxResults::nullObject;

    *version = aaxSdkVersion;
    return AaxResults::success;
}
