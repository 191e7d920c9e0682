#include "deck/input/VinylAdaptor.h"
#include "deck/QL_Varazoviva_AP.h"
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/base/InternalEffectFactory.h"
#include "effects/bit_crusher/BitCrusherProcessor.h"
#include "effects/compressor/CompressorProcessor.h"
#include "effects/delay/DelayProcessor.h"
#include "effects/dynamic_filter/DynFilterProcessor.h"
#include "effects/envelopes/EnvFollowerProcessor.h"
#include "effects/grivelle/GrivelleProcessor.h"
#include "effects/limiter/LimiterProcessor.h"
#include "effects/multiband_compressor/MBandCompressorProcessor.h"
#include "effects/overdrive/OverdriveProcessor.h"
#include "effects/parametric_eq/ParametricEQProcessor.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "effects/stutter/StutterProcessor.h"
#include "effects/base/SweptDelayEffect.h"
#include "host/chain/EffectsHost.h"
#include "sampler/SamplePlayer.h"
#include "sampler/clip/ClipTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/BlockingCallCounter.h"
#include "support/MessagePump.h"
#include "support/ServiceSwitchedOff.h"
#include "support/effects/TestSignals.h"
#include "support/hosting/TestPluginFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

/*  The real-time audit: every processor the program runs on an audio thread, prepared as a host
    prepares it, plays 400 blocks on a thread of its own while the message thread, at the same
    time, does what a host and the editors do: it sets every host-visible parameter to random
    values (NaN and values out of range among them), loads presets (damaged ones too), asks for
    the state and reads what the editors show. On the audio thread only, the allocations, the
    blocking lock calls and waits, and the longest block are measured.
*/
namespace
{
    constexpr int auditedBlocks = 400;

    // The audio thread rests between blocks so that the message thread's work overlaps many of
    // them, as it does at a device's pace, while the audit stays short.
    constexpr auto restBetweenBlocks = std::chrono::microseconds (300);

    // The first block of a prepared processor may still size what its preparation left to the
    // first block at the real size; the audit counts every block after it.
    constexpr int settlingBlocks = 1;

    // Parameter values the message thread sends beside random ones.
    constexpr float hostileValues[] { std::numeric_limits<float>::quiet_NaN(), -1.0f, 2.0f,
                                      std::numeric_limits<float>::infinity() };

    struct DeviceSetting
    {
        double sampleRate;
        int blockSize;
    };

    const DeviceSetting deviceSettings[] { { 48000.0, 512 }, { 44100.0, 480 } };

    struct AuditFigures
    {
        std::size_t allocations = 0, blockingCalls = 0;
        double worstShareOfBudget = 0.0, steadyShareOfBudget = 0.0;
        bool finite = true;
    };

    //==============================================================================
    /** One processor under audit: how it is made ready, run and disturbed. */
    class AuditSubject
    {
    public:
        virtual ~AuditSubject() = default;

        /** Message thread: prepares, and waits for what the preparation started. */
        virtual void prepare (const DeviceSetting&) = 0;

        /** Audio thread. */
        virtual void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;

        /** Message thread, while blocks run: one round of a host's and an editor's calls. */
        virtual void disturb (juce::Random& random) = 0;

        /** The input block the processor gets (noise unless it needs a signal of its own). */
        virtual juce::AudioBuffer<float> makeInput (const DeviceSetting& setting)
        {
            return noiseBlock (setting.blockSize, 7);
        }
    };

    float auditValue (juce::Random& random)
    {
        if (random.nextInt (10) == 0)
            return hostileValues[random.nextInt ((int) std::size (hostileValues))];

        return random.nextFloat();
    }

    void setRandomValues (const juce::Array<juce::AudioProcessorParameter*>& parameters, juce::Random& random)
    {
        for (auto* parameter : parameters)
            parameter->setValueNotifyingHost (auditValue (random));
    }

    template <typename Fifo>
    void drain (Fifo& fifo)
    {
        float scratch[256];

        while (fifo.getNumReady() > 0 && fifo.read (scratch, (int) std::size (scratch)) > 0) {}
    }

    /** What the effects' editors read: responses, FIFOs, meters and published atomics. */
    void readEditorReadOuts (InternalPlugin& processor)
    {
        volatile float sink = processor.meterNode.getPublishedOutput().getPeak (0)
                            + processor.meterNode.getPublishedInput().getRms (1)
                            + processor.cpuLoad.load() + processor.midiInActivity.load();

        const auto readResponse = [&] (juce::CriticalSection& lock, Dsp::Filter* (*design) (InternalPlugin&))
        {
            const juce::ScopedLock sl (lock);

            for (auto fraction : { 0.001, 0.01, 0.1, 0.4 })
                sink = sink + (float) std::abs (design (processor)->response (fraction));
        };

        if (auto* dynamic = dynamic_cast<DynFilterProcessor*> (&processor))
        {
            readResponse (dynamic->designLock, [] (InternalPlugin& p) { return static_cast<DynFilterProcessor&> (p).getDesign(); });
            drain (dynamic->analyser.captureFifo);
        }

        const auto readFilterStage = [&] (AutoFilterProcessor& stage)
        {
            {
                const juce::ScopedLock sl (stage.designLock);

                for (auto fraction : { 0.001, 0.01, 0.1, 0.4 })
                    sink = sink + (float) std::abs (stage.getDesign()->response (fraction));
            }

            drain (stage.analyser.captureFifo);
        };

        if (auto* autoFilter = dynamic_cast<AutoFilterProcessor*> (&processor))
            readFilterStage (*autoFilter);

        if (auto* delay = dynamic_cast<DelayProcessor*> (&processor))
            for (int tap = 0; tap < DelayProcessor::numTaps; ++tap)
                readFilterStage (delay->getTap (tap).filter);

        // The Grivelle panel's meter and feedback alert; a click on the alert clears the flag.
        if (auto* grivelle = dynamic_cast<GrivelleProcessor*> (&processor))
        {
            sink = sink + grivelle->outputLevels[0].load() + grivelle->outputLevels[1].load();

            if (grivelle->feedbackDetected.load())
                grivelle->feedbackDetected = false;
        }

        if (auto* equaliser = dynamic_cast<ParametricEQProcessor*> (&processor))
            for (auto fraction : { 0.001, 0.01, 0.1, 0.4 })
                sink = sink + (float) std::abs (equaliser->getMagnitudeResponse (fraction));

        if (auto* compressor = dynamic_cast<CompressorProcessor*> (&processor))
        {
            for (auto* fifos : { &compressor->inputHistoryFifo, &compressor->outputHistoryFifo, &compressor->gainHistoryFifo })
                for (auto& fifo : *fifos)
                    drain (fifo);

            sink = sink + compressor->channelOutputLevels[0].load() + compressor->channelOutputLevels[1].load();
        }

        if (auto* multiband = dynamic_cast<MBandCompressorProcessor*> (&processor))
            for (int band = 0; band < MBandCompressorProcessor::numBands; ++band)
                sink = sink + multiband->getBandCompressor (band).channelOutputLevels[0].load();

        if (auto* limiter = dynamic_cast<LimiterProcessor*> (&processor))
            for (auto* stage : { &limiter->compressor, &limiter->expander, &limiter->gate })
            {
                drain (stage->inputHistoryFifo[0]);
                drain (stage->outputHistoryFifo[0]);
            }

        if (auto* crusher = dynamic_cast<BitCrusherProcessor*> (&processor))
            for (auto& fifo : crusher->scopeFifos)
                drain (fifo);

        if (auto* swept = dynamic_cast<SweptDelayEffect*> (&processor))
            for (auto& fifo : swept->scopeFifos)
                drain (fifo);

        if (auto* overdrive = dynamic_cast<OverdriveProcessor*> (&processor))   drain (overdrive->scopeFifo);
        if (auto* analyser = dynamic_cast<FFTProcessor*> (&processor))          drain (analyser->captureFifo);
        if (auto* ringMod = dynamic_cast<RingModProcessor*> (&processor))       drain (ringMod->scopeFifo);
        if (auto* stutter = dynamic_cast<StutterProcessor*> (&processor))       drain (stutter->historyFifo);

        if (auto* follower = dynamic_cast<EnvFollowerProcessor*> (&processor))
        {
            drain (follower->levelHistory);
            drain (follower->envelopeHistory);
        }

        juce::ignoreUnused (sink);
    }

    //==============================================================================
    /** A processor of the program's own, disturbed through its frame: parameters, presets (one
        it saved, an empty one, a damaged one), damaged and empty states, and the read-outs.
    */
    class InternalPluginSubject  : public AuditSubject
    {
    public:
        explicit InternalPluginSubject (std::unique_ptr<InternalPlugin> p) : processor (std::move (p)) {}

        ~InternalPluginSubject() override
        {
            // The load-save jobs the disturbances started end before the processor goes.
            pumpMessagesUntil ([this] { return ! processor->isBusyLoading(); }, 2000);
        }

        void prepare (const DeviceSetting& setting) override
        {
            processor->setPlayHead (&processor->shared->playHead);
            processor->prepareToPlay (setting.sampleRate, setting.blockSize);
            pumpMessagesUntil ([this] { return ! processor->isBusyLoading(); }, 2000);
            writePresets();
        }

        void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
        {
            processor->processBlock (buffer, midi);
        }

        void disturb (juce::Random& random) override
        {
            setRandomValues (processor->getParameters(), random);

            switch (random.nextInt (5))
            {
                case 0:  processor->loadPreset (savedPresetName); break;
                case 1:  writeDamagedPresets(); processor->loadPreset (emptyPresetName); break;
                case 2:  writeDamagedPresets(); processor->loadPreset (damagedPresetName); break;
                case 3:  processor->setStateInformation (damagedState, (int) std::size (damagedState)); break;
                default: processor->setStateInformation (nullptr, 0); break;
            }

            juce::MemoryBlock state;
            processor->getStateInformation (state);
            readEditorReadOuts (*processor);
        }

        InternalPlugin& get() noexcept      { return *processor; }

    private:
        static constexpr const char* savedPresetName = "AuditSaved";
        static constexpr const char* emptyPresetName = "AuditEmpty";
        static constexpr const char* damagedPresetName = "AuditDamaged";
        static constexpr char damagedState[] = "VC2!\x40\x00\x00\x00<state><param id=\"x\" value=";

        void writePresets()
        {
            processor->presetInfo.setProperty ("name", savedPresetName, nullptr);
            processor->savePreset();
            writeDamagedPresets();
        }

        // A load deletes a broken preset file; each load of one writes it again first.
        void writeDamagedPresets()
        {
            const auto folder = processor->getPluginPresetFolder().getChildFile ("User");
            folder.createDirectory();
            folder.getChildFile (juce::String (emptyPresetName) + ".fx").replaceWithText ({});
            folder.getChildFile (juce::String (damagedPresetName) + ".fx").replaceWithText ("<Preset name=\"AuditDamaged\" state=\"56 43 32 21 ff");
        }

        std::unique_ptr<InternalPlugin> processor;
    };

    //==============================================================================
    /** The sample player playing a clip from its start, round after round. */
    class SamplePlayerSubject  : public InternalPluginSubject
    {
    public:
        SamplePlayerSubject() : InternalPluginSubject (std::make_unique<SamplePlayer>()) {}

        ~SamplePlayerSubject() override     { folder.deleteRecursively(); }

        void prepare (const DeviceSetting& setting) override
        {
            InternalPluginSubject::prepare (setting);

            const auto file = folder.getChildFile ("clip.wav");
            writeWav (file, setting.sampleRate, 2, (int) setting.sampleRate * 4,
                      [] (int channel, int i) { return 0.4f * (float) std::sin (0.03 * i + channel); });

            ASSERT_TRUE (player().loadAudioFile (file));
            ASSERT_TRUE (finishLoading (player().clip));
            ASSERT_TRUE (pumpMessagesUntil ([this] { return player().shifter.sourceBuffer == &player().clip.samples; }));
        }

        void disturb (juce::Random& random) override
        {
            InternalPluginSubject::disturb (random);
            player().addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
        }

    private:
        SamplePlayer& player()  { return static_cast<SamplePlayer&> (get()); }

        juce::File folder { makeTestFolder (juce::File::getSpecialLocation (juce::File::tempDirectory), "audit") };
    };

    //==============================================================================
    /** The program's processor translating a timecode tone on its input into its outputs. */
    class ProgramProcessorSubject  : public InternalPluginSubject
    {
    public:
        ProgramProcessorSubject() : InternalPluginSubject (std::make_unique<QL_Varazoviva_AP>()) {}

        void prepare (const DeviceSetting& setting) override
        {
            InternalPluginSubject::prepare (setting);
            auto& program = static_cast<QL_Varazoviva_AP&> (get());
            program.getOutputDeck().getVinylAdaptor().setInputChannel (0);
            program.getOutputDeck().getVinylAdaptor().setTimecodeType (1);
            program.setOutputTimecode (5);
        }

        /** A 1.2 kHz quadrature pair: a record turning forwards. */
        juce::AudioBuffer<float> makeInput (const DeviceSetting& setting) override
        {
            juce::AudioBuffer<float> tone (2, setting.blockSize);

            for (int i = 0; i < setting.blockSize; ++i)
            {
                const auto phase = juce::MathConstants<double>::twoPi * 1200.0 * i / setting.sampleRate;
                tone.setSample (0, i, (float) (0.5 * std::sin (phase)));
                tone.setSample (1, i, (float) (0.5 * std::cos (phase)));
            }

            return tone;
        }
    };

    //==============================================================================
    /** The program's processor automated by its host from the audio thread, a value for every
        parameter in every block, while its user opens and closes the editor, whose controls
        attach to those parameters and let go of them.
    */
    class HostAutomationSubject  : public ProgramProcessorSubject
    {
    public:
        ~HostAutomationSubject() override   { closeEditor(); }

        void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
        {
            automationPosition = std::fmod (automationPosition + automationStep, 1.0f);

            for (auto* parameter : get().getParameters())
                parameter->setValue (automationPosition);

            ProgramProcessorSubject::process (buffer, midi);
        }

        void disturb (juce::Random&) override
        {
            if (editor == nullptr)
                editor.reset (get().createEditorIfNeeded());
            else
                closeEditor();

            readEditorReadOuts (get());
        }

    private:
        // A slow ramp: every block moves every parameter.
        static constexpr float automationStep = 0.013f;

        void closeEditor()
        {
            if (editor != nullptr)
                get().editorBeingDeleted (editor.get());

            editor.reset();
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        float automationPosition = 0.0f;
    };

    //==============================================================================
    /** An effect whose parameters a held modulation moves in every block while their value
        objects record, and the message thread reads the recordings meanwhile.
    */
    class RecordingSubject  : public InternalPluginSubject
    {
    public:
        RecordingSubject() : InternalPluginSubject (std::make_unique<AutoFilterProcessor>()) {}

        void prepare (const DeviceSetting& setting) override
        {
            InternalPluginSubject::prepare (setting);

            for (auto* parameter : effectParameters())
            {
                parameter->setModulation (0.2);
                parameter->getValueObject()->recording = true;
            }
        }

        void disturb (juce::Random& random) override
        {
            const auto parameters = effectParameters();
            parameters[random.nextInt (parameters.size())]->setModulation (0.5 * random.nextDouble());

            for (auto* parameter : parameters)
                juce::ignoreUnused (parameter->getValueObject()->getRecordedPoints());

            readEditorReadOuts (get());
        }

    private:
        juce::Array<MidiParam*> effectParameters()
        {
            auto& effect = static_cast<ObjectWithParamArray&> (get());
            juce::Array<MidiParam*> found;

            for (int i = 0; i < effect.getNumParameters(); ++i)
                found.add (effect.getParameter (i));

            return found;
        }
    };

    //==============================================================================
    /** An effects chain holding "Test Gain" as a VST3 and two internal effects. */
    class EffectsChainSubject  : public AuditSubject
    {
    public:
        EffectsChainSubject()
        {
            for (const auto& type : shared->knownPluginList.getTypes())
                if (type.pluginFormatName == "VST3")
                    shared->knownPluginList.removeType (type);

            plugins.scanInto (shared->knownPluginList);
        }

        void prepare (const DeviceSetting& setting) override
        {
            shared->deviceSetup.sampleRate = setting.sampleRate;
            shared->deviceSetup.bufferSize = setting.blockSize;

            if (const auto gain = TestPluginFolder::findType (shared->knownPluginList, TestPluginFolder::gainName))
                chain.getSlot (0)->setWanted (*gain, true);

            ASSERT_TRUE (pumpMessagesUntil ([this] { return chain.getPluginInstance (0) != nullptr; }));

            for (auto [slot, type] : { std::pair { 1, CompressorProcessor::effectTypeNumber },
                                       std::pair { 2, DynFilterProcessor::effectTypeNumber } })
                if (chain.getPluginInstance (slot) == nullptr)
                    chain.getSlot (slot)->getNode()->hostInternalPlugin (createInternalEffect (type));

            chain.setPlayHeadForAll (&shared->playHead);
            chain.prepare (setting.sampleRate, setting.blockSize);
            juce::ValueTree saved ("chain");
            chain.saveChainTo (saved);
            savedChain = saved;
        }

        void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
        {
            chain.process (buffer, midi);
        }

        void disturb (juce::Random& random) override
        {
            for (int slot = 0; slot < 3; ++slot)
                if (auto* instance = chain.getPluginInstance (slot))
                    setRandomValues (instance->getParameters(), random);

            for (int slot = 1; slot < 3; ++slot)
                if (auto* effect = dynamic_cast<InternalPlugin*> (chain.getPluginInstance (slot)))
                {
                    juce::MemoryBlock state;
                    effect->getStateInformation (state);
                    effect->setStateInformation (state.getData(), (int) state.getSize());
                    readEditorReadOuts (*effect);
                }

            juce::ValueTree state ("chain");
            chain.saveChainTo (state);
            pumpMessages (1);
        }

    private:
        juce::SharedResourcePointer<MySharedData> shared;
        TestPluginFolder plugins;
        EffectsHost chain;
        juce::ValueTree savedChain;
    };

    //==============================================================================
    /** Runs the audited blocks on an audio thread while the message thread disturbs the
        subject, and returns what the audio thread measured.
    */
    AuditFigures audit (AuditSubject& subject, const DeviceSetting& setting)
    {
        const auto input = subject.makeInput (setting);
        const auto budgetTicks = (double) juce::Time::getHighResolutionTicksPerSecond() * setting.blockSize / setting.sampleRate;

        AuditFigures figures;
        std::vector<double> shares ((size_t) auditedBlocks, 0.0);
        std::atomic<bool> finished { false };

        std::thread audio ([&]
        {
            auto buffer = input;
            juce::MidiBuffer midi;
            midi.ensureSize (4096);

            for (int b = 0; b < settlingBlocks + auditedBlocks; ++b)
            {
                buffer.makeCopyOf (input, true);
                midi.clear();

                const auto start = juce::Time::getHighResolutionTicks();
                std::size_t allocations = 0, blockingCalls = 0;
                {
                    const AllocationCounter allocationCounter;
                    const BlockingCallCounter blockingCounter;
                    subject.process (buffer, midi);
                    allocations = allocationCounter.getCount();
                    blockingCalls = blockingCounter.getCount();
                }
                const auto elapsed = (double) (juce::Time::getHighResolutionTicks() - start);

                if (b >= settlingBlocks)
                {
                    figures.allocations += allocations;
                    figures.blockingCalls += blockingCalls;
                    shares[(size_t) (b - settlingBlocks)] = 100.0 * elapsed / budgetTicks;

                    for (int c = 0; c < buffer.getNumChannels(); ++c)
                        for (int i = 0; i < buffer.getNumSamples(); ++i)
                            figures.finite = figures.finite && std::isfinite (buffer.getSample (c, i));
                }

                std::this_thread::sleep_for (restBetweenBlocks);
            }

            finished = true;
        });

        juce::Random random (42);

        while (! finished)
        {
            subject.disturb (random);
            pumpMessages (1);
        }

        audio.join();

        std::sort (shares.begin(), shares.end());
        figures.worstShareOfBudget = shares.back();
        figures.steadyShareOfBudget = shares[shares.size() / 2];
        return figures;
    }

    //==============================================================================
    // Everything the audit walks: every number the effect factory makes, then the others.
    constexpr int samplePlayerSubject = -1, programProcessorSubject = -2, effectsChainSubject = -3,
                  hostAutomationSubject = -4, recordingSubject = -5;
    constexpr int highestEffectNumber = 64;

    /** An effect made only to be looked at, before any test has begun: with the service off, so
        that it asks for no default preset.
    */
    std::unique_ptr<InternalEffect> lookAtEffect (int number)
    {
        const ServiceSwitchedOff noService;
        return createInternalEffect (number);
    }

    std::vector<int> auditedSubjects()
    {
        std::vector<int> subjects;

        for (int number = 1; number <= highestEffectNumber; ++number)
            if (lookAtEffect (number) != nullptr)
                subjects.push_back (number);

        subjects.insert (subjects.end(), { samplePlayerSubject, programProcessorSubject, effectsChainSubject,
                                           hostAutomationSubject, recordingSubject });
        return subjects;
    }

    std::unique_ptr<AuditSubject> makeSubject (int subject)
    {
        switch (subject)
        {
            case samplePlayerSubject:       return std::make_unique<SamplePlayerSubject>();
            case programProcessorSubject:   return std::make_unique<ProgramProcessorSubject>();
            case effectsChainSubject:       return std::make_unique<EffectsChainSubject>();
            case hostAutomationSubject:     return std::make_unique<HostAutomationSubject>();
            case recordingSubject:          return std::make_unique<RecordingSubject>();
            default:                        return std::make_unique<InternalPluginSubject> (createInternalEffect (subject));
        }
    }

    std::string subjectName (int subject)
    {
        switch (subject)
        {
            case samplePlayerSubject:       return "SamplePlayer";
            case programProcessorSubject:   return "ProgramProcessor";
            case effectsChainSubject:       return "EffectsChain";
            case hostAutomationSubject:     return "HostAutomationWithEditor";
            case recordingSubject:          return "ModulationRecording";
            default:                        break;
        }

        auto name = lookAtEffect (subject)->getName().retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        return name.toStdString() + "_" + std::to_string (subject);
    }

    /** The processors whose audio thread still runs framework code that allocates or locks,
        each with the reason. Their figures are reported; only their output is checked.
    */
    const char* frameworkException (int subject)
    {
        switch (subject)
        {
            case effectsChainSubject:
                return "JUCE's VST3 host (VST3PluginInstance::processAudio and its MIDI event list) "
                       "allocates and locks in every block of a VST3 slot";
            default:
                return nullptr;
        }
    }

    class RealtimeAudit  : public ::testing::TestWithParam<int>
    {
    protected:
        ServiceSwitchedOff noService;
    };
}

TEST_P (RealtimeAudit, TheAudioThreadNeitherAllocatesNorWaitsAndStaysFinite)
{
    ASSERT_TRUE (BlockingCallCounter::isCounting()) << "a sanitizer build replaces the counted calls";

    for (const auto& setting : deviceSettings)
    {
        // A fresh processor for each setting: what one run left loading never reaches the next.
        auto subject = makeSubject (GetParam());
        subject->prepare (setting);

        if (HasFatalFailure())
            return;

        const auto figures = audit (*subject, setting);
        const auto where = subjectName (GetParam()) + " at " + std::to_string ((int) setting.sampleRate) + "/" + std::to_string (setting.blockSize);

        std::cout << "[ audit ] " << where << " | " << figures.allocations << " | " << figures.blockingCalls
                  << " | " << juce::String (figures.worstShareOfBudget, 1) << " % (steady "
                  << juce::String (figures.steadyShareOfBudget, 1) << " %)" << std::endl;

        EXPECT_TRUE (figures.finite) << where;

        if (const auto* reason = frameworkException (GetParam()))
        {
            std::cout << "[ audit ] " << where << " is excepted: " << reason << std::endl;
            continue;
        }

        EXPECT_EQ (figures.allocations, 0u) << where;
        EXPECT_EQ (figures.blockingCalls, 0u) << where;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryProcessor, RealtimeAudit, ::testing::ValuesIn (auditedSubjects()),
                          [] (const auto& info) { return subjectName (info.param); });
