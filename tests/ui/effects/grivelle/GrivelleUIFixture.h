/*
 * Gives a test one effect processor on top of the loopback-service fixture, plus helpers to open a
 * panel on it, sign in, describe the preset, and write or serve pictures. SetUp makes the
 * processor but no panel: a test sets the account, the preset and the server's answers first, then
 * calls makePanel(). The panel refers to the processor and both reach the same shared account and
 * preset trees, so TearDown takes them down in the opposite order and clears what sign-in left
 * behind.
 */
#pragma once

#include "service/net/ServiceTestFixture.h"

#include <AccountSettings.h>
#include "base/style/StyleSheet.h"
#include "effects/grivelle/GrivelleProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/effects/TestSignals.h"
#include "ui/effects/editors/GrivelleUI.h"

#include <cmath>
#include <memory>

/** A Grivelle and its panel against the loopback service, in app-data folders of their own,
    with the style sheet installed and nobody signed in.
*/
class GrivelleUIFixture  : public ServiceTest
{
protected:
    static constexpr const char* audioInfoPath = "/audioclip/get_audio_info/";
    static constexpr const char* thumbnailPath = "/audioclip/set_audio_thumbnail/";

    void SetUp() override
    {
        ServiceTest::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&sheet);
        processor = std::make_unique<GrivelleProcessor>();
        pumpMessages (20);
    }

    void TearDown() override
    {
        /* The panel holds a reference to the processor, so it goes first. The default look and
           feel is unset while sheet still lives. */
        panel.reset();
        processor.reset();
        signOut();
        shared->developerMode = false;
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        ServiceTest::TearDown();
    }

    GrivelleUI& makePanel()
    {
        /* The new panel is built before the old one is destroyed, so two exist for a moment, and a
           reference from an earlier call dangles afterwards. */
        panel = std::make_unique<GrivelleUI> (*processor);
        return *panel;
    }

    void signIn (const juce::String& email)
    {
        for (auto tree : { shared->userRecord, userDataTree })
        {
            /* A ValueTree is a handle to shared data, so writing through the loop's copy changes
               the original tree. */
            tree.setProperty ("id", 5, nullptr);
            tree.setProperty ("email", email, nullptr);
        }
    }

    void signInAsDeveloper()
    {
        signIn (AccountSettings::privilegedAccounts[0]);
        shared->developerMode = true;
    }

    void signOut()
    {
        for (auto tree : { shared->userRecord, userDataTree })
        {
            /* Removes just what signIn() sets. The developer mode stays as it is, which is why
               TearDown resets it separately. */
            tree.removeProperty ("id", nullptr);
            tree.removeProperty ("email", nullptr);
        }
    }

    /** The preset's store information as the panel reads it. */
    void describePreset (const juce::var& id, const juce::String& name)
    {
        auto info = processor->getPresetInfo();
        /* Also drops a "thumb_fileName" left by an earlier refresh, so a test starts from the id
           and name alone. */
        info.removeAllProperties (nullptr);

        /* A void id leaves the property out altogether; an id of another kind, even a malformed
           one, is stored as given. */
        if (! id.isVoid())
            info.setProperty ("id", id, nullptr);

        info.setProperty ("preset_name", name, nullptr);
        pumpMessages (20);
    }

    static juce::MemoryBlock pngOf (int w, int h, juce::Colour colour)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        /* The temporary Graphics ends with this statement, so the drawing is complete before the
           image is encoded. */
        juce::Graphics (image).fillAll (colour);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    /* The bytes are PNG whatever the file's ending, so "BigHall.jpeg" and "Hall.gif" hold PNG data
       too. */
    static juce::File writePicture (const juce::File& file, juce::Colour colour = juce::Colours::teal)
    {
        file.getParentDirectory().createDirectory();
        const auto data = pngOf (64, 32, colour);
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    }

    static juce::File builtInPictureFolder()
    {
        return mediaFolder.getChildFile ("30").getChildFile ("Grivelle");
    }

    void servePicture (const juce::String& path, LoopbackServer::Behaviour behaviour = LoopbackServer::Behaviour::answer)
    {
        LoopbackServer::Answer answer;
        answer.data = pngOf (64, 32, juce::Colours::purple);
        answer.contentType = "image/png";
        answer.behaviour = behaviour;
        server.setAnswer (path, answer);
    }

    /* The base address ends in a slash, so the path gives up its own: "/media/a.png" is added as
       "media/a.png". */
    juce::String addressOf (const juce::String& path) const   { return server.getBaseAddress() + path.substring (1); }

    /** A stereo block of 512 samples, every one at value. */
    static juce::AudioBuffer<float> constantBlockOf (float value)
    {
        juce::AudioBuffer<float> block (2, 512);

        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), value, block.getNumSamples());

        return block;
    }

    /** A stereo WAV of decaying noise in the app-data root. */
    juce::File decayingNoiseFile (const juce::String& name)
    {
        constexpr int length = 480;
        auto response = noiseBlock (length, 11);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                response.setSample (channel, i, response.getSample (channel, i) * std::exp (-6.0f * (float) i / (float) length));

        auto file = appData.getRoot().getChildFile ("captures").getChildFile (name);
        file.getParentDirectory().createDirectory();
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.get(), 48000.0, 2, 24, {}, 0));

        if (writer != nullptr)
        {
            /* A writer that was created owns the stream, so it is released here to avoid deleting
               it twice. Without a writer the stream stays owned here and no audio is written. */
            stream.release();
            writer->writeFromAudioSampleBuffer (response, 0, length);
        }

        return file;
    }

    /* Declared first and so destroyed last, after the processor and the panel. */
    StyleSheet sheet;
    juce::SharedResourcePointer<MySharedData> shared;
    std::unique_ptr<GrivelleProcessor> processor;
    std::unique_ptr<GrivelleUI> panel;
};
