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
#include "ui/host/PluginListWindow.h"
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
        (new API_Adaptor_Deleting())->startUsageSession();
        return editor;
    }

    /** The deck's panels that exist; the rack's panel comes later. */
    juce::Component* createDeckPanel (Turntable& deck, TurntableEffectsHost::PanelIndex index)
    {
        switch (index)
        {
            case TurntableEffectsHost::deckControlPanel:  return new DeckControl (&deck);
            case TurntableEffectsHost::loopRollPanel:     return new LoopRoller (&deck);
            case TurntableEffectsHost::cuesPanel:         return new ql_Cues (&deck);
            case TurntableEffectsHost::scratchingPanel:   return new ql_ScratchControl (&deck);
            case TurntableEffectsHost::slicerPanel:       return new ql_Slicer (&deck);
            case TurntableEffectsHost::effectsRackPanel:
            default:                                      return nullptr;
        }
    }
}

void installProgramViews()
{
    QL_Varazoviva_AP::setViewMakers ({ createProgramEditor,
                                       [] (QL_Varazoviva_AP& processor) -> juce::Component*
                                       { return new QuorlaneEditor (processor); } });

    TurntableEffectsHost::setViewMakers ({ createDeckPanel,
                                           [] (TurntableEffectsHost& host) -> juce::Component*
                                           { return new ControlsContainer (&host); } });

    installEffectPanels();

    SamplePlayer::setPanelMaker ([] (SamplePlayer& player) -> juce::Component* { return new SamplePlayerUI (&player); });

    MySharedData::setManagePluginsAction ([] { new PluginListWindow(); });   // owns itself
}
