#pragma once

#include "SamplePlayerFixture.h"

#include "base/shell/ProgramConstants.h"
#include "service/ServiceSession.h"
#include "service/net/LoopbackServer.h"
#include "plugin/frame/PlugLoadSave.h"
#include "support/TemporaryAppData.h"

/** The prepared player of `SamplePlayerFixture` against the loopback service, nobody signed in,
    in program folders of the test's own, with a second, fresh player to restore states into.
*/
class SamplePlayerStateFixture  : public SamplePlayerFixture
{
protected:
    static constexpr const char* audioInfoPath = "/audioclip/get_audio_info/";

    SamplePlayerStateFixture()
    {
        ServiceSession::setBaseAddress (server.getBaseAddress());
        clearUser();
        fresh->shared->deviceSetup.sampleRate = sampleRate;
        fresh->prepareToPlay (sampleRate, blockSize);
    }

    ~SamplePlayerStateFixture() override
    {
        fresh.reset();
        player.reset();
        ServiceSession::setBaseAddress ({});
        clearUser();
    }

    static void clearUser()
    {
        userDataTree.removeAllChildren (nullptr);
        userDataTree.removeAllProperties (nullptr);
    }

    /** The player's state as a host stores it. */
    static juce::ValueTree stateOf (SamplePlayer& source)
    {
        juce::MemoryBlock block;
        source.getStateInformation (block);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }

    /** Hands a state to the target as a host does and waits until it, its clip and what it
        handed to the message thread are in effect.
    */
    static ::testing::AssertionResult restore (SamplePlayer& target, const juce::ValueTree& state)
    {
        const auto xml = state.createXml();

        if (xml == nullptr)
            return ::testing::AssertionFailure() << "no state";

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        target.setStateInformation (block.getData(), (int) block.getSize());

        const auto done = pumpMessagesUntil ([&target]
        {
            return ! target.loadSaveThread->hasPendingState() && ! target.isBusyLoading();
        }, 20000);

        if (! done || ! finishLoading (target.clip))
            return ::testing::AssertionFailure() << "the state did not finish loading";

        pumpMessages (50);
        return ::testing::AssertionSuccess();
    }

    /** A stereo WAV (or FLAC, by extension) of n samples written by the framework. */
    static juce::File writeAudio (const juce::File& file, int length, float level = 0.5f)
    {
        file.deleteFile();
        file.getParentDirectory().createDirectory();
        juce::AudioBuffer<float> buffer (2, length);

        for (int i = 0; i < length; ++i)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, level * std::sin ((float) i * 0.01f * (float) (channel + 1)));

        std::unique_ptr<juce::AudioFormat> format;

        if (file.hasFileExtension ("flac"))
            format = std::make_unique<juce::FlacAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();

        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (new juce::FileOutputStream (file), sampleRate, 2,
                                                                                  file.hasFileExtension ("flac") ? 24 : 32, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, length);
        return file;
    }

    bool nothingSentTo (const juce::String& path, int waitMs = 200)
    {
        pumpMessages (waitMs);
        return server.requestsFor (path).empty();
    }

    TemporaryAppData appData;
    LoopbackServer server;
    std::unique_ptr<SamplePlayer> fresh { std::make_unique<SamplePlayer>() };
};
