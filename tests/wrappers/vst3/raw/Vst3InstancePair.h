/*
 * Drives a component and controller pair through a host's life cycle. The constructor creates,
 * initialises and connects the halves, and isConnected() tells whether all of that worked;
 * openView() and processBlocks() need it to be true. release() undoes everything in a fixed order
 * apart from which half ends first, and the destructor calls it as well. References are held in
 * Vst3Ref members, so a second release finds them empty and does nothing.
 */
#pragma once

#include "support/wrappers/Vst3Module.h"

#include <juce_core/juce_core.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter")
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cmath>
#include <vector>

/** One plug-in instance as a host holds it over the raw interfaces: a component and its
    controller from one factory, initialised and connected to each other; optionally a view and
    blocks of stereo audio through the component.
*/
class Vst3InstancePair
{
public:
    Vst3InstancePair (Steinberg::IPluginFactory& factory, const Steinberg::TUID componentId, const Steinberg::TUID controllerId)
    {
        using namespace Steinberg;

        /* The chain stops at the first failure, so later steps can count on earlier ones: both
           objects exist before either is initialised, and both are initialised before their
           connection points are queried. After a failure connected stays false. */
        if (factory.createInstance (componentId, Vst::IComponent::iid, component.out()) != kResultOk
             || factory.createInstance (controllerId, Vst::IEditController::iid, controller.out()) != kResultOk
             || component->initialize (nullptr) != kResultOk
             || controller->initialize (nullptr) != kResultOk
             || component->queryInterface (Vst::IConnectionPoint::iid, componentPoint.out()) != kResultOk
             || controller->queryInterface (Vst::IConnectionPoint::iid, controllerPoint.out()) != kResultOk)
            return;

        /* A connection is one-way, so each half has to be told about the other. */
        componentPoint->connect (controllerPoint.get());
        controllerPoint->connect (componentPoint.get());
        connected = true;
    }

    ~Vst3InstancePair()         { release (true); }

    bool isConnected() const    { return connected; }

    bool openView()
    {
        /* createView returns a reference that already belongs to the caller, so it is stored
           without addRef. The assignment does not release an earlier view, so open one only while
           none is held. */
        view.pointer = controller->createView (Steinberg::Vst::ViewType::kEditor);
        return view.get() != nullptr;
    }

    /** Runs blocks of a steady stereo signal through the component; true when every output
        sample was finite.
    */
    bool processBlocks (int numBlocks, double sampleRate = 48000.0, int blockSize = 512)
    {
        using namespace Steinberg;
        Vst3Ref<Vst::IAudioProcessor> processor;

        if (component->queryInterface (Vst::IAudioProcessor::iid, processor.out()) != kResultOk)
            return false;

        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
        /* The setup has to come before activation, and activation before processing starts; the
           two calls after the loop undo this in reverse. */
        processor->setupProcessing (setup);
        component->setActive (true);
        processor->setProcessing (true);

        std::vector<float> input[2], output[2];
        float* inputs[2];
        float* outputs[2];

        for (int ch = 0; ch < 2; ++ch)
        {
            input[ch].resize ((size_t) blockSize);
            output[ch].resize ((size_t) blockSize);
            /* These raw pointers stay valid only while the vectors keep their size, so nothing may
               resize them after this. */
            inputs[ch] = input[ch].data();
            outputs[ch] = output[ch].data();
        }

        Vst::AudioBusBuffers inputBus, outputBus;
        inputBus.numChannels = outputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputs;
        outputBus.channelBuffers32 = outputs;

        Vst::ProcessData data;
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;

        auto allFinite = true;

        for (int block = 0; block < numBlocks; ++block)
        {
            /* The offset keeps the signal continuous across blocks: block 3 of 512 samples starts
               at sample 1536, not at phase zero again. */
            fillQuadrature (input, block * blockSize, sampleRate);
            /* The process call stands to the left of the &&, so every block is still processed
               after an earlier one has failed. With no blocks at all the result is true. */
            allFinite = processor->process (data) == kResultOk && allFinite;

            for (const auto& channel : output)
                for (const auto sample : channel)
                    allFinite = allFinite && std::isfinite (sample);
        }

        processor->setProcessing (false);
        component->setActive (false);
        return allFinite;
    }

    /** Closes the view, disconnects the two halves and ends them in the given order. */
    void release (bool componentFirst)
    {
        /* The view came from the controller, so it goes before the controller is terminated. The
           connection points likewise go before either half ends. */
        view.reset();

        if (connected)
        {
            componentPoint->disconnect (controllerPoint.get());
            controllerPoint->disconnect (componentPoint.get());
            connected = false;
        }

        componentPoint.reset();
        controllerPoint.reset();

        if (componentFirst)
        {
            endComponent();
            endController();
        }
        else
        {
            endController();
            endComponent();
        }
    }

    Vst3Ref<Steinberg::Vst::IComponent> component;
    Vst3Ref<Steinberg::Vst::IEditController> controller;

private:
    /** A 1 kHz sine on the left and its cosine on the right: a turntable's signal at some speed. */
    static void fillQuadrature (std::vector<float> (&channels)[2], int offset, double sampleRate)
    {
        constexpr double frequency = 1000.0, level = 0.5;

        for (size_t i = 0; i < channels[0].size(); ++i)
        {
            /* At 48000 Hz one cycle is 48 samples. Sample 0 gives 0 on the left and 0.5 on the
               right, and sample 12, a quarter cycle on, gives 0.5 and about 0. */
            const auto phase = juce::MathConstants<double>::twoPi * frequency * (double) (offset + (int) i) / sampleRate;
            channels[0][i] = (float) (level * std::sin (phase));
            channels[1][i] = (float) (level * std::cos (phase));
        }
    }

    void endComponent()
    {
        /* Null when creation failed or release() has already run. Otherwise terminate() must come
           before the last reference held here is dropped. */
        if (component.get() != nullptr)
            component->terminate();

        component.reset();
    }

    void endController()
    {
        if (controller.get() != nullptr)
            controller->terminate();

        controller.reset();
    }

    Vst3Ref<Steinberg::Vst::IConnectionPoint> componentPoint, controllerPoint;
    Vst3Ref<Steinberg::IPlugView> view;
    bool connected = false;
};
