/*
 * Checks the hooks through which the processor, the effects host, the effects and the shared data
 * get their user interface. One test runs with the program's views in place, another with the
 * hooks emptied, and others put in small makers or actions of their own to see who is called and
 * who owns the result. The hooks are static and outlast a test, so the tear-down installs the
 * program's views again each time. The last tests look at the preview player's maker and at the
 * usage session that editors announce to a local server.
 */
#include "EditorFixture.h"

#include "deck/TurntableManager.h"
#include "effects/base/InternalEffectFactory.h"
#include "sampler/AudioPlayer.h"
#include "service/ServiceSession.h"
#include "service/net/LoopbackServer.h"
#include "support/MessagePump.h"
#include "ui/deck/DeckControl.h"
#include "ui/deck/QuorlaneEditor.h"
#include "ui/deck/ql_ScratchControl.h"
#include "ui/editor/AP_Editor.h"
#include "ui/editor/ProgramViews.h"
#include "ui/host/AudioNodeUI.h"
#include "ui/host/EffectRowUI.h"
#include "ui/host/EffectsRack.h"
#include "ui/widgets/ControlsContainer.h"

namespace
{
    /** Takes every view hook away for one test and installs the program's views again after
        it, as the test programs' start-up installed them. */
    class ProgramViews  : public EditorFixture
    {
    protected:
        // Passes an empty maker or action to each setter. The preview player's maker is not among
        // them; the test that needs it gone clears it itself.
        void uninstallViews()
        {
            QL_Varazoviva_AP::setViewMakers ({});
            TurntableEffectsHost::setViewMakers ({});
            setEffectPanelMaker ({});
            MySharedData::setManagePluginsAction ({});
        }

        void TearDown() override    { installProgramViews(); }

        // Sends the command straight to the shared data, with no command manager in between, and
        // returns whether it was handled.
        static bool performManagePlugins (MySharedData& data)
        {
            return data.perform (juce::ApplicationCommandTarget::InvocationInfo (MySharedData::managePluginsCommand));
        }
    };
}

TEST_F (ProgramViews, InstalledTheProcessorGivesTheProgramsEditorAndTheDecksPanels)
{
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    EXPECT_NE (dynamic_cast<AP_Editor*> (editor.get()), nullptr);
    editor.reset();

    std::unique_ptr<juce::Component> panel (processor->createPanel());
    EXPECT_NE (dynamic_cast<QuorlaneEditor*> (panel.get()), nullptr);

    auto& host = processor->getOutputDeck().getEffectsHost();
    std::unique_ptr<juce::Component> deckControl (host.createExtraPanel (TurntableEffectsHost::deckControlPanel));
    std::unique_ptr<juce::Component> scratching (host.createExtraPanel (TurntableEffectsHost::scratchingPanel));
    EXPECT_NE (dynamic_cast<DeckControl*> (deckControl.get()), nullptr);
    EXPECT_NE (dynamic_cast<ql_ScratchControl*> (scratching.get()), nullptr);

    // The rack's panel builds the deck's four slots, so the strip has a row for each.
    std::unique_ptr<juce::Component> rack (host.createExtraPanel (TurntableEffectsHost::effectsRackPanel));
    // The order matters: the strip made next has two fixed views and one row per slot, so its size
    // of 6 needs these 4 slots to exist first.
    ASSERT_NE (dynamic_cast<EffectsRack*> (rack.get()), nullptr);
    EXPECT_EQ (host.getNumSlots(), 4);

    // The host hands over plain pointers and this array deletes the views. Declared last, it does
    // so before the rack and the processor go.
    juce::OwnedArray<juce::Component> strip;
    strip.addArray (host.createExtraNodeViews());
    ASSERT_EQ (strip.size(), 6);

    auto* mixing = dynamic_cast<AudioNodeUI*> (strip[0]);
    ASSERT_NE (mixing, nullptr);
    EXPECT_EQ (mixing->getName(), host.hostName.toString());
    EXPECT_EQ (mixing->getPanSlider().getMidiParam(), processor->getOutputDeck().meterNode.panParam.get());
    EXPECT_NE (dynamic_cast<ControlsContainer*> (strip[1]), nullptr);

    // The first two places belong to the mixing and controls views, so slot i is at 2 + i, and
    // slot 3 at the last index, 5.
    for (int i = 0; i < 4; ++i)
    {
        auto* row = dynamic_cast<EffectRowUI*> (strip[2 + i]);
        ASSERT_NE (row, nullptr) << i;
        EXPECT_EQ (&row->getSlot(), host.getSlot (i)) << i;
    }
}

TEST_F (ProgramViews, WithoutViewsNothingCrashesAndEachHookGivesWhatHasNoView)
{
    uninstallViews();
    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);

    // A host still gets an editor: the framework's generic one.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    EXPECT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (editor.get()), nullptr);
    editor.reset();

    // The temporary owner deletes the panel if one is made after all, so a failure here does not
    // leak.
    EXPECT_EQ (std::unique_ptr<juce::Component> (processor->createPanel()), nullptr);

    auto& host = processor->getOutputDeck().getEffectsHost();
    // The range reaches one past each end of the valid indices: with three names it would run from
    // -1 to 3, so unknown panels are tried too.
    for (int index = -1; index <= host.getExtraPanelNames().size(); ++index)
        EXPECT_EQ (std::unique_ptr<juce::Component> (host.createExtraPanel (index)), nullptr) << index;
    EXPECT_TRUE (host.createExtraNodeViews().isEmpty());

    auto effect = createInternalEffect (34);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (std::unique_ptr<juce::Component> (effect->createPanel()), nullptr);

    // With an empty action the command reports itself as not handled.
    EXPECT_FALSE (performManagePlugins (*shared));
}

TEST_F (ProgramViews, AnInstalledMakerGetsItsProcessorAndTheCallerOwnsWhatItMakes)
{
    InternalEffect* askedBy = nullptr;
    juce::Component::SafePointer<juce::Component> made;

    // The maker refers to local variables, so it must not be called after the test body.
    // installProgramViews() below replaces it, or the tear-down after an early exit.
    setEffectPanelMaker ([&] (InternalEffect& effect) -> juce::Component*
    {
        askedBy = &effect;
        auto* panel = new juce::Component();
        made = panel;
        return panel;
    });

    auto effect = createInternalEffect (40);
    ASSERT_NE (effect, nullptr);

    {
        // The panel's owner lives only in this block, so the null check after it shows that the
        // caller's deletion was the end of the panel.
        std::unique_ptr<juce::Component> panel (effect->createPanel());
        EXPECT_EQ (askedBy, effect.get());
        EXPECT_EQ (panel.get(), made.getComponent());
    }

    EXPECT_EQ (made.getComponent(), nullptr);

    // The program's maker gives the effect its own panel.
    installProgramViews();
    EXPECT_NE (std::unique_ptr<juce::Component> (effect->createPanel()), nullptr);
}

TEST_F (ProgramViews, ManagePluginsRunsTheInstalledActionOnly)
{
    int opened = 0;
    // The action runs inside the command call, so the counter is read right after it without
    // pumping messages.
    MySharedData::setManagePluginsAction ([&] { ++opened; });

    EXPECT_TRUE (performManagePlugins (*shared));
    EXPECT_EQ (opened, 1);
}

TEST_F (ProgramViews, WithoutAPreviewMakerTheSharedDataHasNoPlayerAndPreparesNothing)
{
    // The maker has to go before the player does: getAudioPlayer() makes a player on demand, as
    // the end of the test shows, and would bring one back.
    PreviewPlayer::setMaker ({});
    auto& data = *shared;
    data.audioPlayer.reset();
    data.publishedPlayer = nullptr;

    EXPECT_EQ (data.getAudioPlayer(), nullptr);
    data.preparePreviewPlayer (48000.0, 512);

    juce::AudioBuffer<float> block (2, 64);
    // A new buffer's samples are undefined; clearing them makes a magnitude of 0 mean that nothing
    // was added.
    block.clear();
    data.addPreviewPlayerOutput (block);
    EXPECT_EQ (block.getMagnitude (0, 64), 0.0f);

    AudioPlayer::installAsPreviewPlayer();
    EXPECT_NE (dynamic_cast<AudioPlayer*> (data.getAudioPlayer()), nullptr);
}

TEST_F (ProgramViews, TenEditorsAnnounceOneUsageSession)
{
    const juce::String sessionPath ("/usage/start_session/");
    LoopbackServer server;
    server.setAnswer (sessionPath, "{}");
    // Points the service, which the fixture switched off, at the local server, whose answer is
    // already set for the first request.
    ServiceSession::setBaseAddress (server.getBaseAddress());
    // An earlier editor in the same program may have used up the once-only announcement, and then
    // no request would come.
    ServiceSession::resetOnceOnlyReports();

    auto processor = makeProcessor (juce::AudioProcessor::wrapperType_VST3);

    // Each editor is destroyed before the next is made, so ten open and close in turn on one
    // processor.
    for (int i = 0; i < 10; ++i)
        std::unique_ptr<juce::AudioProcessorEditor> (processor->createEditor()).reset();

    ASSERT_TRUE (server.waitForRequests (sessionPath, 1));
    // The wait ends at the first request; the extra 300 ms give a surplus one time to arrive
    // before the count is taken.
    pumpMessages (300);
    EXPECT_EQ (server.requestsFor (sessionPath).size(), 1u);
}
