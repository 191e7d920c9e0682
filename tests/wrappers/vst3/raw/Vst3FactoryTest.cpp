/*
 * Checks what the module's factory reports and how it behaves as a reference-counted object. The
 * fixture takes the factory from Vst3RawTest and queries the same object for IPluginFactory3, so
 * the tests can compare the narrow and the wide class descriptions. One test reads valid entries,
 * one passes bad indices, pointers and ids, and the last follows the reference count down to zero
 * and starts again with a new factory. That last test depends on exactly how many references the
 * fixture holds.
 */
#include "wrappers/vst3/raw/Vst3RawTest.h"

#include <juce_core/juce_core.h>

using namespace Steinberg;

namespace
{
    // The two ids share their first four and last eight bytes and differ only in bytes 4 to 7.
    // They are unsigned because values such as 0xAB would be a narrowing error in a braced list of
    // signed chars.
    constexpr unsigned char componentId[16]  { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 'V', 'l', 'm', 'r', 'Q', 'r', 'l', 'n' };
    constexpr unsigned char controllerId[16] { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD, 'V', 'l', 'm', 'r', 'Q', 'r', 'l', 'n' };

    juce::String fromUtf16 (const char16* text)
    {
        // The cast only bridges two 16-bit character types; the text is read up to its terminator,
        // so it must have one.
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }

    class Vst3FactoryTest  : public Vst3RawTest
    {
    protected:
        void SetUp() override
        {
            Vst3RawTest::SetUp();
            ASSERT_EQ (factory->queryInterface (IPluginFactory3::iid, factory3.out()), kResultOk);
        }

        Vst3Ref<IPluginFactory3> factory3;
    };
}

TEST_P (Vst3FactoryTest, DescribesTheVendorAndTwoClasses)
{
    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Velmora Software");
    EXPECT_STREQ (info.url, "https://www.velmora-software.example/");
    EXPECT_STREQ (info.email, "support@velmora-software.example");
    EXPECT_EQ (info.flags, 16);
    ASSERT_EQ (factory->countClasses(), 2);

    const struct { const char* category; const unsigned char* cid; } expected[] {
        { "Audio Module Class", componentId },
        { "Component Controller Class", controllerId },
    };

    // The index is also the position in the expected list, so the order of the classes is checked
    // too. Vst3RawTest relies on that order when it takes class 0 as the component and class 1 as
    // the controller.
    for (int32 i = 0; i < 2; ++i)
    {
        PClassInfo2 entry;
        ASSERT_EQ (factory3->getClassInfo2 (i, &entry), kResultOk);
        EXPECT_EQ (std::memcmp (entry.cid, expected[i].cid, 16), 0) << "class " << i;
        EXPECT_EQ (entry.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (entry.category, expected[i].category);
        EXPECT_STREQ (entry.name, "VL Quorlane");
        EXPECT_EQ (entry.classFlags, 0u);
        EXPECT_STREQ (entry.subCategories, "Fx");
        EXPECT_STREQ (entry.vendor, "Velmora Software");
        EXPECT_STREQ (entry.version, "8.0.9");
        // The constant ties the entry to the SDK headers this test is built with, and the literal
        // pins the version itself, so moving to another SDK fails on the second line.
        EXPECT_STREQ (entry.sdkVersion, kVstVersionString);
        EXPECT_STREQ (entry.sdkVersion, "VST 3.7.2");

        PClassInfoW wide;
        ASSERT_EQ (factory3->getClassInfoUnicode (i, &wide), kResultOk);
        EXPECT_EQ (std::memcmp (wide.cid, entry.cid, 16), 0);
        EXPECT_EQ (wide.cardinality, entry.cardinality);
        EXPECT_STREQ (wide.category, entry.category);
        EXPECT_EQ (fromUtf16 (wide.name), "VL Quorlane");
        EXPECT_EQ (wide.classFlags, entry.classFlags);
        EXPECT_STREQ (wide.subCategories, entry.subCategories);
        EXPECT_EQ (fromUtf16 (wide.vendor), "Velmora Software");
        EXPECT_EQ (fromUtf16 (wide.version), "8.0.9");
        EXPECT_EQ (fromUtf16 (wide.sdkVersion), "VST 3.7.2");
    }
}

TEST_P (Vst3FactoryTest, BadArgumentsAreRefusedAndLeaveNoInstance)
{
    PClassInfo info;
    PClassInfo2 info2;
    PClassInfoW infoW;

    EXPECT_EQ (factory->getFactoryInfo (nullptr), kInvalidArgument);

    // With two classes the valid indices are 0 and 1, so 2 is the first one past the end.
    for (const auto index : { 2, -1, 1000 })
    {
        EXPECT_EQ (factory->getClassInfo (index, &info), kInvalidArgument) << index;
        EXPECT_EQ (factory3->getClassInfo2 (index, &info2), kInvalidArgument) << index;
        EXPECT_EQ (factory3->getClassInfoUnicode (index, &infoW), kInvalidArgument) << index;
    }

    EXPECT_EQ (factory->getClassInfo (0, nullptr), kInvalidArgument);
    EXPECT_EQ (factory3->getClassInfo2 (0, nullptr), kInvalidArgument);
    EXPECT_EQ (factory3->getClassInfoUnicode (0, nullptr), kInvalidArgument);

    const auto* component = reinterpret_cast<const char*> (componentId);
    const auto* controller = reinterpret_cast<const char*> (controllerId);
    const char unknownClass[16] {};

    struct Case { const char* classId; const char* interfaceId; tresult expected; };
    const Case cases[] {
        { nullptr, Vst::IComponent::iid, kInvalidArgument },
        { component, nullptr, kInvalidArgument },
        { unknownClass, Vst::IComponent::iid, kNoInterface },
        { component, IPluginFactory::iid, kNoInterface },
        { controller, Vst::IComponent::iid, kNoInterface },
    };

    for (const auto& c : cases)
    {
        // The pointer starts out non-null on purpose: a refused call has to clear it, and one that
        // left it alone would fail the null check below.
        void* object = &info;
        EXPECT_EQ (factory->createInstance (c.classId, c.interfaceId, &object), c.expected);
        EXPECT_EQ (object, nullptr);
    }

    EXPECT_EQ (factory->createInstance (component, Vst::IComponent::iid, nullptr), kInvalidArgument);
}

TEST_P (Vst3FactoryTest, OneSharedFactoryLivesUntilItsLastRelease)
{
    // The fixture holds two references: the first call's and its query for the third interface.
    Vst3Ref<IPluginFactory> second (module().getFactory());
    EXPECT_EQ (second.get(), factory.get());
    // The count goes from two to three with this second handle, and the extra addRef makes four.
    // After the release below, dropping factory3 and second leaves one, which the explicit release
    // takes to zero.
    EXPECT_EQ (second->addRef(), 4u);
    EXPECT_EQ (second->release(), 3u);

    factory3.reset();
    second.reset();
    EXPECT_EQ (factory->release(), 0u);
    // The reference was released by hand, so the handle is emptied directly; otherwise its
    // destructor would release a factory that has already gone.
    factory.pointer = nullptr;

    // A fresh factory starts counting from one again.
    Vst3Ref<IPluginFactory> third (module().getFactory());
    ASSERT_NE (third.get(), nullptr);
    EXPECT_EQ (third->addRef(), 2u);
    EXPECT_EQ (third->release(), 1u);
    EXPECT_EQ (third->countClasses(), 2);
}

INSTANTIATE_TEST_SUITE_P (QUORLANE_RAW_VST3_SUITE, Vst3FactoryTest, testing::Values (Vst3ModulePath { QUORLANE_RAW_VST3_MODULE }), Vst3RawTest::nameOfModule);
