/*
 * Exercises the component half of the plug-in through its raw interfaces. Each test starts with a
 * component that SetUp has created and initialised, and with an audio processor interface queried
 * from that same object. The first two tests question this component about identity, buses, sample
 * sizes and tail. The last one builds its own Vst3InstancePair objects and ends their halves in
 * different orders.
 */
#include "wrappers/vst3/raw/Vst3InstancePair.h"
#include "wrappers/vst3/raw/Vst3RawTest.h"

using namespace Steinberg;

namespace
{
    class Vst3ComponentTest  : public Vst3RawTest
    {
    protected:
        void SetUp() override
        {
            Vst3RawTest::SetUp();
            ASSERT_EQ (factory->createInstance (componentClass.cid, Vst::IComponent::iid, component.out()), kResultOk);
            ASSERT_EQ (component->initialize (nullptr), kResultOk);
            ASSERT_EQ (component->queryInterface (Vst::IAudioProcessor::iid, processor.out()), kResultOk);
        }

        void TearDown() override
        {
            // The queried interface is given back first, so it is not held past terminate().
            // TearDown also runs after a failed SetUp, which is why the component may still be
            // null here.
            processor.reset();

            if (component.get() != nullptr)
                component->terminate();
        }

        // Callers store the result in a variable, because setupProcessing takes its argument by
        // non-const reference.
        static Vst::ProcessSetup setup (int32 sampleSize, double sampleRate)
        {
            return { Vst::kRealtime, sampleSize, 512, sampleRate };
        }

        Vst3Ref<Vst::IComponent> component;
        Vst3Ref<Vst::IAudioProcessor> processor;
    };
}

TEST_P (Vst3ComponentTest, NamesTheControllerClassAndOffersItsBuses)
{
    TUID controllerId;
    ASSERT_EQ (component->getControllerClassId (controllerId), kResultOk);
    // Class ids are 16 raw bytes without a terminator, so they are compared by length.
    EXPECT_EQ (std::memcmp (controllerId, controllerClass.cid, 16), 0);

    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kInput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kInput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kOutput), 1);

    Vst::BusInfo bus {};
    ASSERT_EQ (component->getBusInfo (Vst::kEvent, Vst::kOutput, 0, bus), kResultOk);
    EXPECT_EQ (bus.channelCount, 16);

    // Every interface of the component leads back to the same checked component.
    Vst3Ref<Vst::IComponent> again;
    ASSERT_EQ (processor->queryInterface (Vst::IComponent::iid, again.out()), kResultOk);
    EXPECT_EQ (again.get(), component.get());
}

TEST_P (Vst3ComponentTest, RefusesSixtyFourBitProcessingAndReportsTheTail)
{
    EXPECT_EQ (processor->canProcessSampleSize (Vst::kSample64), kResultFalse);
    EXPECT_EQ (processor->canProcessSampleSize (Vst::kSample32), kResultTrue);

    auto doubles = setup (Vst::kSample64, 48000.0);
    EXPECT_EQ (processor->setupProcessing (doubles), kResultFalse);

    auto floats = setup (Vst::kSample32, 48000.0);
    ASSERT_EQ (processor->setupProcessing (floats), kResultTrue);
    // The tail follows the rate of the last accepted setup: 48000 samples at 48000 Hz is one
    // second, and the rate of zero below gives zero samples.
    EXPECT_EQ (processor->getTailSamples(), 48000u);

    auto noRate = setup (Vst::kSample32, 0.0);
    ASSERT_EQ (processor->setupProcessing (noRate), kResultTrue);
    EXPECT_EQ (processor->getTailSamples(), 0u);

    Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
    EXPECT_EQ (processor->setBusArrangements (&mono, 1, &mono, 1), kResultFalse);
}

TEST_P (Vst3ComponentTest, InstancesEndCleanlyWhicheverHalfGoesFirst)
{
    // Each instance has processed audio and shown its view; either half may be the last one.
    for (const bool componentFirst : { true, false, false, true })
    {
        Vst3InstancePair instance (*factory.get(), componentClass.cid, controllerClass.cid);
        ASSERT_TRUE (instance.isConnected());
        EXPECT_GT (instance.controller->getParameterCount(), 0);
        EXPECT_TRUE (instance.openView());
        // Twenty blocks of 512 samples are 10240 samples, about 0.21 seconds at the default 48000
        // Hz.
        EXPECT_TRUE (instance.processBlocks (20));
        instance.release (componentFirst);
    }
}

INSTANTIATE_TEST_SUITE_P (QUORLANE_RAW_VST3_SUITE, Vst3ComponentTest, testing::Values (Vst3ModulePath { QUORLANE_RAW_VST3_MODULE }), Vst3RawTest::nameOfModule);
