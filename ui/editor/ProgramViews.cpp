#include "ui/editor/ProgramViews.h"

#include "appdata/MySharedData.h"
#include "base/style/StyleSheet.h"
#include "deck/QL_Varazoviva_AP.h"
#include "deck/TurntableEffectsHost.h"
#include "service/API_Adaptor_Deleting.h"
#include "ui/deck/DeckControl.h"
#include "ui/deck/LoopRoller.h"
#include "ui/deck/QuorlaneEditor.h"
#include "ui/deck/ql_Cues.h"
#include "ui/deck/ql_ScratchControl.h"
#include "ui/deck/ql_Slicer.h"
#include "ui/editor/AP_Editor.h"
#include "ui/effects/EffectPanels.h"
#include "sampler/SamplePlayer.h"
#include "ui/host/AudioNodeUI.h"
#include "ui/host/EffectRowUI.h"
#include "ui/host/EffectsRack.h"
#include "ui/host/PluginListWindow.h"
#include "ui/host/PluginWindow.h"
#include "ui/host/ProcessorEndWindows.h"
#include "ui/sampler/SamplePlayerUI.h"
#include "ui/widgets/ControlsContainer.h"

namespace
{
    // The deck view's size until the deck editor fills it.
    constexpr int deckViewWidth = 550, deckViewHeight = 340;

    /** The program's editor around the deck view, on the default colours. */
    juce::AudioProcessorEditor* createProgramEditor (QL_Varazoviva_AP& processor)
    {
        // Every editor opens on the gold default; the editor then applies the user's own colours.
        StyleSheet::getInstalled().setSeedColour (StyleSheet::getGoldSeed(), StyleSheet::defaultSaturation,
                                                  StyleSheet::defaultContrast);

        std::unique_ptr<juce::Component> deckView (processor.createPanel());

        if (deckView == nullptr)
            deckView = std::make_unique<juce::Component>();

        deckView->setSize (deckViewWidth, deckViewHeight);

        auto* editor = new AP_Editor (std::move (deckView), processor);
        editor->getLayout().showPresetControls();

        // Announces the session to the service once per process; the client deletes itself.
        API_Adaptor_Deleting::announceUsageSession();
        return editor;
    }

    juce::Component* createDeckPanel (Turntable& deck, TurntableEffectsHost::PanelIndex index)
    {
        switch (index)
        {
            case TurntableEffectsHost::deckControlPanel:  return new DeckControl (&deck);
            case TurntableEffectsHost::loopRollPanel:     return new LoopRoller (&deck);
            case TurntableEffectsHost::effectsRackPanel:  return new EffectsRack (&deck.getEffectsHost());
            case TurntableEffectsHost::cuesPanel:         return new ql_Cues (&deck);
            case TurntableEffectsHost::scratchingPanel:   return new ql_ScratchControl (&deck);
            case TurntableEffectsHost::slicerPanel:       return new ql_Slicer (&deck);
            default:                                      return nullptr;
        }
    }

    /** The deck's strip: its mixing strip, its panel chooser and a row for every slot. */
    juce::Array<juce::Component*> createDeckStrip (TurntableEffectsHost& host)
    {
        juce::Array<juce::Component*> views { new AudioNodeUI (&host.getDeck().meterNode, host.hostName.toString()),
                                              new ControlsContainer (&host) };

        for (int i = 0; i < host.getNumSlots(); ++i)
            if (auto* slot = host.getSlot (i))
                views.add (new EffectRowUI (slot));

        return views;
    }

    /** What a hosted plug-in's node asks of the views when it lets its plug-in go. */
    void installRackHooks()
    {
        PluginEffect::setViewHooks ({ [] (juce::AudioProcessor& plugin) { PluginWindow::closeWindowsFor (plugin); },
                                      [] (juce::AudioProcessor& plugin) { EffectRowUI::resetRowsShowing (plugin); } });
    }
}

void installProgramViews()
{
    QL_Varazoviva_AP::setViewMakers ({ createProgramEditor,
                                       [] (QL_Varazoviva_AP& processor) -> juce::Component*
                                       { return new QuorlaneEditor (processor); } });

    TurntableEffectsHost::setViewMakers ({ createDeckPanel, createDeckStrip });
    installRackHooks();
    InternalPlugin::setViewClosingHook (closeWindowsOfEndingProcessor);

    installEffectPanels();

    SamplePlayer::setPanelMaker ([] (SamplePlayer& player) -> juce::Component* { return new SamplePlayerUI (&player); });

    MySharedData::setManagePluginsAction ([] { new PluginListWindow(); });   // owns itself
}
