#pragma once

#include "sampler/clip/AudioClip.h"
#include "support/MessagePump.h"

#include <functional>

/** Writes a stereo (or mono) 32-bit float WAV whose sample i of channel c is signal (c, i). */
inline void writeWav (const juce::File& f, double sampleRate, int numChannels, int length,
                      const std::function<float (int, int)>& signal)
{
    f.deleteFile();
    f.getParentDirectory().createDirectory();
    juce::AudioBuffer<float> buffer (numChannels, length);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, signal (channel, i));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (f), sampleRate,
                                                                          (unsigned int) numChannels, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (buffer, 0, length);
}

/** Counts the clip's change messages; the message loop must run for them to arrive. */
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b)   { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override                                              { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override         { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

/** Waits for the clip thread to finish its read and the messages it posted to arrive. */
inline bool finishLoading (AudioClip& clip)
{
    const auto done = clip.waitForThreadToExit (10000) && ! clip.isBusy();
    pumpMessages (50);
    return done;
}

/** A fresh folder for one test's files, inside the downloads folder or beside it. Its name is
    the given one with a random suffix: test programs run side by side share the system's
    temporary folder.
*/
inline juce::File makeTestFolder (const juce::File& parent, const juce::String& name)
{
    auto folder = parent.getChildFile (name + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    folder.createDirectory();
    return folder;
}
