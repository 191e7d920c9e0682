/*
 * Calls the module's exported functions directly, with test hosts that are complete, lack
 * something or throw. It checks result codes, output pointers, what was registered and how many
 * references the module keeps on the host. Output pointers start out non-null wherever a test must
 * see the module clear them. Hosts live on the stack, so the module has to let go of one before
 * the test that owns it ends.
 */
#include "platform/aax/AaxSdkVersion.h"
#include "wrappers/aax/AaxModule.h"
#include "wrappers/aax/AaxProductRegistration.h"
#include "wrappers/aax/TestAaxHost.h"
#include "wrappers/testplugin/TestGainProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    class AaxModuleRegistrationTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Stops the test before any function pointer of a module that failed to load is used,
            // and prints the loader's reason.
            ASSERT_NE (module.handle, nullptr) << dlerror();
        }

        AcfResult registerWith (TestAaxHost& host)
        {
            return module.registerPlugin (&host, &definition);
        }

        const AaxModule& module = AaxModule::get();
        // A marker that points to no object. It shows whether the module wrote to the pointer, and
        // must not be released or followed until a registration has succeeded.
        AcfUnknown* definition = reinterpret_cast<AcfUnknown*> (0x1);
    };
}

TEST_F (AaxModuleRegistrationTest, ExportsTheSevenEntryPointsAndNothingOfItsInsides)
{
    for (auto* name : { "ACFStartup", "ACFShutdown", "ACFRegisterPlugin", "ACFRegisterComponent",
                        "ACFGetClassFactory", "ACFCanUnloadNow", "ACFGetSDKVersion" })
        EXPECT_NE (dlsym (module.handle, name), nullptr) << name;

    // The factory function must stay hidden under both its plain C name and its C++ mangled one,
    // where 18 is the length of the name and v means no parameters.
    EXPECT_EQ (dlsym (module.handle, "createPluginFilter"), nullptr);
    EXPECT_EQ (dlsym (module.handle, "_Z18createPluginFilterv"), nullptr);
}

TEST_F (AaxModuleRegistrationTest, DescribesTheEffectUnderTheProductsIdentity)
{
    TestAaxHost host (new AaxRecordingCollection (allStemFormats()));
    ASSERT_EQ (registerWith (host), AaxResults::success);
    ASSERT_EQ (definition, static_cast<AcfUnknown*> (host.collection.get()));
    // A successful registration hands the caller a reference of its own, which has to be given
    // back.
    definition->release();

    // A processor built inside the test program supplies the values that the module's description
    // is compared with.
    TestGainProcessor reference;
    expectProductRegistration (*host.collection, "Test Gain", reference);
    EXPECT_EQ (module.canUnloadNow(), 0);
}

TEST_F (AaxModuleRegistrationTest, HostWithOnlyMonoStemsGetsAnEffectWithoutComponents)
{
    TestAaxHost host (new AaxRecordingCollection ({ AaxStemFormat::mono }));
    ASSERT_EQ (registerWith (host), AaxResults::success);
    definition->release();

    // The effect itself is still registered; it just has no component, as none of its layouts fits
    // a mono-only host.
    ASSERT_EQ (host.collection->getEffects().size(), 1u);
    EXPECT_TRUE (host.collection->getEffects().front().second->getComponents().empty());
}

TEST_F (AaxModuleRegistrationTest, MissingHostOrDescriptorRegistersNothing)
{
    EXPECT_EQ (module.registerPlugin (nullptr, &definition), AaxResults::nullObject);
    EXPECT_EQ (definition, nullptr);

    TestAaxHost withoutCollection;
    // The call before cleared the pointer, so the marker is put back to make the next clearing
    // visible.
    definition = reinterpret_cast<AcfUnknown*> (0x1);
    EXPECT_EQ (registerWith (withoutCollection), AaxResults::nullObject);
    EXPECT_EQ (definition, nullptr);

    TestAaxHost host (new CollectionWithoutDescriptors (allStemFormats()));
    EXPECT_EQ (registerWith (host), AaxResults::nullObject);
    EXPECT_EQ (definition, nullptr);
    // The failure must come before anything is written: the collection has no effect, manufacturer
    // or package name afterwards.
    EXPECT_TRUE (host.collection->getEffects().empty());
    EXPECT_TRUE (host.collection->getManufacturerName().empty());
    EXPECT_TRUE (host.collection->getPackageNames().empty());

    EXPECT_EQ (module.registerPlugin (&host, nullptr), AaxResults::nullObject);
    // Only the host's own initial reference is left, so the failed calls kept none.
    EXPECT_EQ (host.references, 1);
}

TEST_F (AaxModuleRegistrationTest, ExceptionsBecomeResultCodes)
{
    {
        TestAaxHost host (new AaxRecordingCollection (allStemFormats()));
        // The variable makes the plug-in throw. It is removed right after the call and before any
        // check, so that later tests in this process are not affected.
        setenv ("QUORLANE_TEST_PLUGIN_THROWS", "1", 1);
        const auto result = registerWith (host);
        unsetenv ("QUORLANE_TEST_PLUGIN_THROWS");

        EXPECT_EQ (result, AaxResults::unknownException);
        // The pointer still held the marker before this call, so null means that the module
        // cleared it although the plug-in threw.
        EXPECT_EQ (definition, nullptr);
        EXPECT_TRUE (host.collection->getEffects().empty());
    }

    TestAaxHost failingHost;
    failingHost.throwsFromEveryCall = true;
    // An exception from the host's own calls gives a different code from one thrown by the
    // plug-in, and it must not leave the module from either entry point.
    EXPECT_EQ (registerWith (failingHost), static_cast<AcfResult> (0x8000FFFF));
    EXPECT_EQ (module.startup (&failingHost), static_cast<AcfResult> (0x8000FFFF));
    // Shutting down succeeds although the startup before it failed, and needs no host.
    EXPECT_EQ (module.shutdown (nullptr), AaxResults::success);
}

TEST_F (AaxModuleRegistrationTest, StartupHoldsTheHostUntilShutdown)
{
    TestAaxHost host;
    ASSERT_EQ (module.startup (&host), AaxResults::success);
    // One reference is the host's own and the second is the module's. Starting again with the same
    // host must leave it at two.
    EXPECT_EQ (host.references, 2);
    ASSERT_EQ (module.startup (&host), AaxResults::success);
    EXPECT_EQ (host.references, 2);

    // Starting with a null host succeeds and drops the one held so far, which brings the count
    // back to one.
    ASSERT_EQ (module.startup (nullptr), AaxResults::success);
    EXPECT_EQ (host.references, 1);

    ASSERT_EQ (module.startup (&host), AaxResults::success);
    ASSERT_EQ (module.shutdown (&host), AaxResults::success);
    EXPECT_EQ (host.references, 1);
}

TEST_F (AaxModuleRegistrationTest, FixedAnswersOfTheOtherExports)
{
    TestAaxHost host;
    // Set to something other than null, so that the check below can tell a cleared pointer from
    // one left untouched.
    void* factory = &host;
    const AcfUid anyId {};
    EXPECT_EQ (module.getClassFactory (&host, &anyId, &anyId, &factory), AaxResults::unimplemented);
    EXPECT_EQ (factory, nullptr);

    AcfUnknown* component = &host;
    // Reports success yet hands out no component, so a caller has to look at the pointer as well
    // as the result.
    EXPECT_EQ (module.registerComponent (&host, 0, &component), AaxResults::success);
    EXPECT_EQ (component, nullptr);

    std::uint64_t version = 0;
    ASSERT_EQ (module.getSdkVersion (&version), AaxResults::success);
    EXPECT_EQ (version, aaxSdkVersion);
    EXPECT_EQ (module.getSdkVersion (nullptr), AaxResults::nullObject);
}
