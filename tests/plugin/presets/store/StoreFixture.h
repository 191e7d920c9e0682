#pragma once

#include "base/shell/ProgramConstants.h"
#include "service/ServiceSession.h"
#include "service/net/LoopbackServer.h"
#include "library/LibraryManager.h"
#include "params/model/NoticeSink.h"
#include "plugin/presets/PresetFiles.h"
#include "support/presets/PresetTestProcessor.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

/** A processor named "Reverb" that records the answers and downloads handed to its hooks. */
class StoreProcessor  : public PresetTestProcessor
{
public:
    void handleServiceAnswer (const ServiceResponse& response) override     { answers.add (response.request.toString (false)); }
    void handleDownloadFinished (const ServiceResponse& response) override  { downloads.add (response.text); }

    juce::StringArray answers, downloads;
};

/** Fresh folders, a loopback service, a settable clock, captured notices (of the parameters'
    sink and of the service client) and a signed-out user around one processor.
*/
class StoreFixture  : public ::testing::Test
{
protected:
    StoreFixture()
    {
        ServiceSession::setBaseAddress (server.getBaseAddress());
        ServiceSession::setClock ([this] { return clock.load(); });
        ServiceSession::setNoticeOutput ([this] (const juce::String& text) { record (text); });
        NoticeSink::setHandler ([this] (const juce::String& text) { record (text); });
        clearUser();
        processor = std::make_unique<StoreProcessor>();
    }

    ~StoreFixture() override
    {
        processor.reset();
        NoticeSink::setHandler ({});
        ServiceSession::setNoticeOutput ({});
        ServiceSession::setClock ({});
        ServiceSession::setBaseAddress ({});
        clearUser();
    }

    static void clearUser()
    {
        userDataTree.removeAllChildren (nullptr);
        userDataTree.removeAllProperties (nullptr);
    }

    void record (const juce::String& text)
    {
        const juce::ScopedLock sl (noticeLock);
        notices.add (text);
    }

    /** The notices so far, after letting posted ones arrive; clears them. */
    juce::StringArray takeNotices()
    {
        pumpMessages (20);
        const juce::ScopedLock sl (noticeLock);
        auto taken = notices;
        notices.clear();
        return taken;
    }

    juce::URL at (const juce::String& path) const   { return juce::URL (server.getBaseAddress() + path); }

    /** Keeps an answer in the processor's client as if its thread had received it. */
    ServiceResponse storeAnswer (const juce::String& path, const juce::String& json)
    {
        return processor->serviceClient.storeResponse (at (path), json);
    }

    /** Makes the list's node of that name the current preset. */
    juce::ValueTree makeCurrent (const juce::String& name)
    {
        processor->presetInfo = processor->getPresetNode (name);
        return processor->presetInfo;
    }

    /** Preset file text whose state sets "Size" to size. */
    static juce::String presetText (const juce::String& name, float size, const juce::String& version = "8.09")
    {
        PresetTestProcessor maker;
        maker.size->setUnitValue (size);

        juce::MemoryBlock state;
        maker.getStateInformation (state);

        juce::XmlElement xml ("Preset");
        xml.setAttribute ("name", name);
        xml.setAttribute ("product_name", "Reverb");
        xml.setAttribute ("product_version", version);
        xml.setAttribute ("state", PresetFiles::toHexText (state));
        return xml.toString();
    }

    juce::File pluginFolder() const     { return userPresetsFolder.getChildFile ("Reverb"); }

    /** Lets the server hand out a small audio file at the path; returns its address. */
    juce::String serveAudio (const juce::String& path)
    {
        LoopbackServer::Answer audio;
        audio.body = "RIFF";
        audio.contentType = "audio/wav";
        server.setAnswer ("/" + path, audio);
        return server.getBaseAddress() + path;
    }

    /** Makes "Warm" the current preset, with an asset of that number. */
    juce::ValueTree currentAssetWithId (int assetId)
    {
        makeCurrent ("Warm");
        auto asset = processor->getAssetNode();
        asset.setProperty ("id", assetId, nullptr);
        return asset;
    }

    /** The library manager, once the messages of its creation have gone out. */
    juce::ChangeBroadcaster& settledLibrary()
    {
        auto* library = processor->shared->getLibraryManager();
        pumpMessages (200);
        return *library;
    }

    /** Waits until the client has no download running. */
    bool downloadsSettle()
    {
        return pumpMessagesUntil ([this] { return ! processor->serviceClient.isDownloading ({}); });
    }

    TemporaryAppData appData;
    LoopbackServer server;
    std::atomic<juce::uint32> clock { 100000 };
    juce::CriticalSection noticeLock;
    juce::StringArray notices;
    std::unique_ptr<StoreProcessor> processor;
};
