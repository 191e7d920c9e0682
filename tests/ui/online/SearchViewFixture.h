#pragma once

#include "service/net/ServiceTestFixture.h"

#include "appdata/MySharedData.h"
#include "appdata/PreviewPlayer.h"
#include "plugin/frame/PlugLoadSave.h"
#include "support/GuiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A preview player that only records what it was asked to play; the last source counts as
    playing until it is stopped.
*/
class RecordingPreviewPlayer  : public PreviewPlayer
{
public:
    struct Log
    {
        juce::StringArray files, links;
        juce::String playing;
        int stops = 0;
    };

    explicit RecordingPreviewPlayer (Log& logToFill) : log (logToFill) {}

    void setSource (const juce::String& fullPathOrAddress) override   { log.files.add (fullPathOrAddress); log.playing = fullPathOrAddress; }
    void playFromUrl (const juce::URL& address) override              { log.links.add (address.toString (true)); log.playing = address.toString (true); }
    void stop() override                                              { log.playing = {}; }
    bool stopPreview() noexcept override                              { ++log.stops; log.playing = {}; return true; }
    bool isPreviewing() const noexcept override                       { return log.playing.isNotEmpty(); }
    juce::String currentPreviewSource() const override                { return log.playing; }
    int getMaxPreviewSamples() const noexcept override                { return 0; }
    void prepareToPlay (int, double) override                         {}
    void releaseResources() override                                  {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo&) override {}

private:
    Log& log;
};

/** The browsed effect, "Reverb": records the presets it is told to load and the files it is handed. */
class BrowsedEffect  : public InternalPlugin
{
public:
    BrowsedEffect() : InternalPlugin (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true)) {}

    ~BrowsedEffect() override
    {
        loadSaveThread->stopThread (PlugLoadSave::ownerStopTimeoutMs);
    }

    const juce::String getName() const override                         { return "Reverb"; }
    void prepareInternal (double, int) override                         {}
    void processInternal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    juce::Component* createPanel() override                             { return nullptr; }
    void loadPreset (const juce::String& name) override                 { loadedPresets.add (name); }
    void openDownloadedFile (const juce::String& path) override         { openedFiles.add (path); }

    juce::StringArray loadedPresets, openedFiles;
};

/** The service tests' loopback server and fresh folders, a recording preview player, the shared
    data the views take, and helpers that build result trees and send presses.
*/
class SearchViewTest  : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        PreviewPlayer::setMaker ([this] { return std::make_unique<RecordingPreviewPlayer> (played); });
        shared = std::make_unique<juce::SharedResourcePointer<MySharedData>>();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (20);
        shared.reset();
        PreviewPlayer::setMaker ({});
        ServiceTest::TearDown();
    }

    MySharedData& sharedData()  { return shared->get(); }

    /** Signs the user in for the service client and for the shared data the views ask. */
    void signIn (int userId, const juce::String& email = "dj@example.org")
    {
        for (auto tree : { userDataTree, sharedData().userRecord })
        {
            tree.setProperty ("id", userId, nullptr);
            tree.setProperty ("email", email, nullptr);
        }
    }

    /** A link on the loopback server. */
    juce::String link (const juce::String& path) const  { return server.getBaseAddress() + path; }

    /** Writes a file where the program caches the link's download; returns it. */
    static juce::File cache (const juce::String& address, const juce::String& content = "cached")
    {
        const auto file = API_Adaptor::localFileForUrl (juce::URL (address));
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText (content));
        return file;
    }

    static juce::ValueTree node (const juce::Identifier& type, std::initializer_list<juce::NamedValueSet::NamedValue> properties)
    {
        juce::ValueTree tree (type);

        for (const auto& p : properties)
            tree.setProperty (p.name, p.value, nullptr);

        return tree;
    }

    /** A pack node with a "presets" list of that many entries named "<pack> <i>". */
    static juce::ValueTree pack (int id, const juce::String& name, int numPresets)
    {
        auto tree = node ("pack", { { "id", id }, { "name", name }, { "price", 0 } });
        juce::ValueTree presets ("presets");

        for (int i = 0; i < numPresets; ++i)
            presets.appendChild (node ("preset", { { "id", id * 100 + i }, { "name", name + " " + juce::String (i) },
                                                   { "pack", name }, { "pack_id", id } }), nullptr);

        tree.appendChild (presets, nullptr);
        return tree;
    }

    /** A press (or a double click) at a point of the target, handed to the target and then to
        the listening view, as the framework does.
    */
    static void press (juce::Component& target, juce::Component& listener, juce::Point<float> at,
                       juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), at, buttons, 1.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, &target, &target, now, at, now, clicks, false);

        if (clicks > 1)
        {
            target.mouseDoubleClick (event);
            if (&listener != &target)
                listener.mouseDoubleClick (event.getEventRelativeTo (&listener));
            return;
        }

        target.mouseDown (event);
        if (&listener != &target)
            listener.mouseDown (event.getEventRelativeTo (&listener));
    }

    /** A mouse event through the target's window, as a user's would arrive. */
    static void sendThroughPeer (juce::Component& target, juce::Point<int> local, juce::ModifierKeys buttons)
    {
        auto* peer = target.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto position = peer->getComponent().getLocalPoint (&target, local).toFloat();
        juce::Desktop::setMousePosition (peer->localToGlobal (position).roundToInt());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    RecordingPreviewPlayer::Log played;
    std::unique_ptr<juce::SharedResourcePointer<MySharedData>> shared;
};
