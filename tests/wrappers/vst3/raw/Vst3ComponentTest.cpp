#include "wrappers/testplugin/TestGainProcessor.h"
#include "wrappers/vst3/raw/Vst3Module.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter")
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

using namespace Steinberg;

namespace
{
    class Vst3ComponentTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE (Vst3Module::get().handle, nullptr) << dlerror();
            factory.pointer = Vst3Module::get().getFactory();
            ASSERT_NE (factory.get(), nullptr);

            ASSERT_EQ (factory->getClassInfo (0, &componentClass), kResultOk);
            ASSERT_EQ (factory->getClassInfo (1, &controllerClass), kResultOk);
            ASSERT_EQ (factory->createInstance (componentClass.cid, Vst::IComponent::iid, component.out()), kResultOk);
            ASSERT_EQ (component->initialize (nullptr), kResultOk);
            ASSERT_EQ (component->queryInterface (Vst::IAudioProcessor::iid, processor.out()), kResultOk);
        }

        void TearDown() override
        {
            processor.reset();

            if (component.get() != nullptr)
                component->terminate();
        }

        static Vst::ProcessSetup setup (int32 sampleSize, double sampleRate)
        {
            return { Vst::kRealtime, sampleSize, 512, sampleRate };
        }

        PClassInfo componentClass, controllerClass;
        Vst3Ref<IPluginFactory> factory;
        Vst3Ref<Vst::IComponent> component;
        Vst3Ref<Vst::IAudioProcessor> processor;
    };
}

TEST_F (Vst3ComponentTest, NamesTheControllerClassAndOffersItsBuses)
{
    TUID controllerId;
    ASSERT_EQ (component->getControllerClassId (controllerId), kResultOk);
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

TEST_F (Vst3ComponentTest, RefusesSixtyFourBitProcessingAndReportsTheTail)
{
    EXPECT_EQ (processor->canProcessSampleSize (Vst::kSample64), kResultFalse);
    EXPECT_EQ (processor->canProcessSampleSize (Vst::kSample32), kResultTrue);

    auto doubles = setup (Vst::kSample64, 48000.0);
    EXPECT_EQ (processor->setupProcessing (doubles), kResultFalse);

    auto floats = setup (Vst::kSample32, 48000.0);
    ASSERT_EQ (processor->setupProcessing (floats), kResultTrue);
    EXPECT_EQ (processor->getTailSamples(), 48000u);

    auto noRate = setup (Vst::kSample32, 0.0);
    ASSERT_EQ (processor->setupProcessing (noRate), kResultTrue);
    EXPECT_EQ (processor->getTailSamples(), 0u);

    Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
    EXPECT_EQ (processor->setBusArrangements (&mono, 1, &mono, 1), kResultFalse);
}

TEST_F (Vst3ComponentTest, ComponentAndControllerEndCleanlyInEitherOrder)
{
    for (const bool componentFirst : { true, false })
    {
        Vst3Ref<Vst::IComponent> otherComponent;
        ASSERT_EQ (factory->createInstance (componentClass.cid, Vst::IComponent::iid, otherComponent.out()), kResultOk);
        ASSERT_EQ (otherComponent->initialize (nullptr), kResultOk);

        Vst3Ref<Vst::IEditController> controller;
        ASSERT_EQ (factory->createInstance (controllerClass.cid, Vst::IEditController::iid, controller.out()), kResultOk);
        ASSERT_EQ (controller->initialize (nullptr), kResultOk);

        Vst3Ref<Vst::IConnectionPoint> componentPoint, controllerPoint;
        ASSERT_EQ (otherComponent->queryInterface (Vst::IConnectionPoint::iid, componentPoint.out()), kResultOk);
        ASSERT_EQ (controller->queryInterface (Vst::IConnectionPoint::iid, controllerPoint.out()), kResultOk);
        componentPoint->connect (controllerPoint.get());
        controllerPoint->connect (componentPoint.get());
        EXPECT_GT (controller->getParameterCount(), 0);

        componentPoint->disconnect (controllerPoint.get());
        controllerPoint->disconnect (componentPoint.get());
        componentPoint.reset();
        controllerPoint.reset();

        if (componentFirst)
        {
            otherComponent->terminate();
            otherComponent.reset();
            controller->terminate();
            controller.reset();
        }
        else
        {
            controller->terminate();
            controller.reset();
            otherComponent->terminate();
            otherComponent.reset();
        }
    }
}

TEST_F (Vst3ComponentTest, ClosingTheLastInstanceAndViewDeletesTheShutDownSingletons)
{
    // The fixture's own component would keep the framework running: let it go first.
    processor.reset();
    component->terminate();
    component.reset();

    const auto singletonsMadeWithAView = [this]
    {
        Vst3Ref<Vst::IComponent> instance;
        Vst3Ref<Vst::IEditController> controller;
        EXPECT_EQ (factory->createInstance (componentClass.cid, Vst::IComponent::iid, instance.out()), kResultOk);
        EXPECT_EQ (factory->createInstance (controllerClass.cid, Vst::IEditController::iid, controller.out()), kResultOk);
        instance->initialize (nullptr);
        controller->initialize (nullptr);

        Vst3Ref<Vst::IConnectionPoint> instancePoint, controllerPoint;
        instance->queryInterface (Vst::IConnectionPoint::iid, instancePoint.out());
        controller->queryInterface (Vst::IConnectionPoint::iid, controllerPoint.out());
        instancePoint->connect (controllerPoint.get());
        controllerPoint->connect (instancePoint.get());

        Vst3Ref<IPlugView> view (controller->createView (Vst::ViewType::kEditor));
        EXPECT_NE (view.get(), nullptr);

        IPtr<MemoryStream> stream (owned (new MemoryStream()));
        EXPECT_EQ (instance->getState (stream), kResultOk);
        const auto made = TestGainProcessor::singletonsMadeInState (stream->getData(), (size_t) stream->getSize());

        view.reset();
        instancePoint->disconnect (controllerPoint.get());
        controllerPoint->disconnect (instancePoint.get());
        instancePoint.reset();
        controllerPoint.reset();
        controller->terminate();
        instance->terminate();
        return made;
    };

    const auto first = singletonsMadeWithAView();
    ASSERT_GT (first, 0);

    // The framework's shut-down deleted the first one, so the next editor makes it afresh.
    EXPECT_EQ (singletonsMadeWithAView(), first + 1);
}
