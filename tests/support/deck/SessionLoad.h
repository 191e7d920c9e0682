#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

/** A "ms pinky" record: 1200 Hz with the right channel lagging a quarter cycle going forwards. */
struct TimecodeRecord
{
    double speed;
    double phase = 0.0;

    void render (float* left, float* right, int numSamples, double sampleRate)
    {
        constexpr double carrier = 1200.0, amplitude = 0.5;

        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = (float) (amplitude * std::sin (phase));
            right[i] = (float) (amplitude * std::sin (phase - juce::MathConstants<double>::halfPi));
            phase += juce::MathConstants<double>::twoPi * carrier * speed / sampleRate;
        }
    }
};

/** What a session load needs around a processor: the user's settings file as a user who chose a
    record type leaves it, and a render of a record through the processor.
*/
namespace SessionLoad
{
    /** The settings file of the processor "Quorlane" in a "Midi Maps" folder, holding only the
        first deck's record type.
    */
    inline bool writeRecordTypeSettings (const juce::File& midiMapsFolder, int recordType)
    {
        juce::ValueTree vinyl ("VinylAdaptor");
        vinyl.setProperty ("Vtype", recordType, nullptr);
        juce::ValueTree deck ("turntable0");
        deck.appendChild (vinyl, nullptr);
        juce::ValueTree manager ("qlManager");
        manager.appendChild (deck, nullptr);
        juce::ValueTree settings ("settings");
        settings.setProperty ("pluginName", "Quorlane", nullptr);
        settings.appendChild (manager, nullptr);

        juce::MemoryOutputStream stream;
        settings.writeToStream (stream);
        return midiMapsFolder.createDirectory()
            && midiMapsFolder.getChildFile ("Quorlane").replaceWithData (stream.getData(), stream.getDataSize());
    }

    /** Plays a record into the processor block by block and keeps the two output channels. */
    inline void render (juce::AudioProcessor& processor, TimecodeRecord& record, double seconds, double sampleRate,
                        int blockSize, std::vector<float>& left, std::vector<float>& right)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        left.clear();
        right.clear();

        for (auto done = 0; done < (int) (seconds * sampleRate); done += blockSize)
        {
            record.render (buffer.getWritePointer (0), buffer.getWritePointer (1), blockSize, sampleRate);
            midi.clear();
            processor.processBlock (buffer, midi);
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
            right.insert (right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);
        }
    }

    /** Every parameter of the list set to a random value; returns the values as read back. */
    inline std::vector<float> randomise (const juce::Array<juce::AudioProcessorParameter*>& parameters, juce::Random& random)
    {
        std::vector<float> values;

        for (auto* parameter : parameters)
        {
            parameter->setValueNotifyingHost (random.nextFloat());
            values.push_back (parameter->getValue());
        }

        return values;
    }

    inline std::vector<float> valuesOf (const juce::Array<juce::AudioProcessorParameter*>& parameters)
    {
        std::vector<float> values;

        for (auto* parameter : parameters)
            values.push_back (parameter->getValue());

        return values;
    }

    inline juce::MemoryBlock saveState (juce::AudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    /** How a host makes its restore calls. */
    struct HostCalls
    {
        bool fromAnotherThread = false;

        /** The framework's VST3 host hands such a call to its message thread, which must run;
            it also passes parameter changes on from that thread a moment after they were made,
            which is let happen before each restore.
        */
        bool messageLoopRunsMeanwhile = false;
    };

    /** Lets the host's message loop pass on what it holds, when the host has one running. */
    inline void serveHostMessages (HostCalls host)
    {
        constexpr int hostDispatchMs = 20;

        if (host.messageLoopRunsMeanwhile)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (hostDispatchMs);
    }

    /** The host's call, on the test's thread or on one of its own. */
    inline void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& state, HostCalls host = {})
    {
        const auto call = [&] { processor.setStateInformation (state.getData(), (int) state.getSize()); };

        if (! host.fromAnotherThread)
            return call();

        std::atomic<bool> done { false };
        std::thread thread ([&] { call(); done = true; });

        while (host.messageLoopRunsMeanwhile && ! done.load())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        thread.join();
    }

    inline void expectValues (const juce::Array<juce::AudioProcessorParameter*>& parameters,
                              const std::vector<float>& expected, const juce::String& what)
    {
        constexpr float tolerance = 1.0e-6f;
        ASSERT_EQ ((size_t) parameters.size(), expected.size());

        for (int i = 0; i < parameters.size(); ++i)
            EXPECT_NEAR (parameters[i]->getValue(), expected[(size_t) i], tolerance) << what << ", " << parameters[i]->getName (100);
    }

    /** A host's state test, `rounds` times: save a state, set every parameter to something else,
        restore the state, and read every parameter at once, with no message handled between.
        Then, once `settle` has let the processor finish its load, again, with the saved bytes
        coming back whole. With `twoStates`, a second state is restored right after the first
        and is the one that must hold.
    */
    inline void expectRestoresHoldAtOnce (juce::AudioProcessor& processor,
                                          const juce::Array<juce::AudioProcessorParameter*>& parameters,
                                          int rounds, HostCalls host, bool twoStates,
                                          const std::function<bool()>& settle)
    {
        juce::Random random (19);

        for (int round = 0; round < rounds; ++round)
        {
            const juce::String what = juce::String (host.fromAnotherThread ? "another thread" : "message thread")
                                        + (twoStates ? ", two states" : "") + ", round " + juce::String (round);

            const auto firstValues = randomise (parameters, random);
            const auto first = saveState (processor);
            const auto values = twoStates ? randomise (parameters, random) : firstValues;
            const auto state = twoStates ? saveState (processor) : first;
            randomise (parameters, random);
            serveHostMessages (host);

            if (twoStates)
                restore (processor, first, host);

            restore (processor, state, host);
            expectValues (parameters, values, what + ", at once");

            ASSERT_TRUE (settle()) << what;
            expectValues (parameters, values, what + ", after the load");
            EXPECT_EQ (saveState (processor), state) << what;
        }
    }
}
