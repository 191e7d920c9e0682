#pragma once

#include "appdata/MySharedData.h"
#include "ui/presets/PresetQuickLaunch.h"
#include "ui/presets/PresetsComboBox.h"
#include "base/style/ColorShiftingComponent.h"
#include "ui/widgets/VL_Button.h"
#include "ui/windows/CPU_Monitor.h"
#include "ui/windows/ColorShifter.h"
#include "ui/windows/MetronomeWidget.h"
#include "ui/windows/NotificationScreen.h"

#include <juce_audio_processors/juce_audio_processors.h>

class InternalPlugin;

#include <memory>

/** The component the editor holds and scales: the deck view framed by a thin header row (the
    preset controls on the left, the main menu button on the right) and, below the header, the
    row of favourite presets when the star is on. The layout sizes itself to its content: the
    deck view plus a 4-pixel margin and the header. Secondary panels open from its main menu in
    windows of their own.

    Message thread only.
*/
class AP_Layout  : public ColorShiftingComponent,
                   public juce::Button::Listener,
                   public juce::AudioProcessorListener
{
public:
    AP_Layout (std::unique_ptr<juce::Component> deckView, juce::AudioPluginInstance& processor);
    ~AP_Layout() override;

    /** Shows the preset list, its step buttons, "save" and "browse" in the header. */
    void showPresetControls();

    /** The save panel for the processor in a settings window titled "Save Preset"; nothing for a
        processor that keeps no preset files.
    */
    void openSavePanel();

    /** The "Audio & Midi" page in its window; only in the standalone program (or an
        undefined wrapper).
    */
    void openAudioSettings();

    /** The update panel for the shared checker and the user record, in a settings window
        titled "Velmora Software Plugins".
    */
    void openUpdates();

    /** The automation panel on the processor, in a settings window titled "Automation". */
    void openAutomation();

    /** The account panel for the processor, in a settings window titled "My Account"; nothing
        for a processor that is no internal plug-in.
    */
    void showAccountWindow();

    /** The preset browser for the processor, in a settings window "<name> Presets"; nothing for
        a processor that is no internal plug-in.
    */
    void openPresetBrowser();

    //==============================================================================
    /** Ids of the main menu's entries. */
    enum MenuId
    {
        accountItem = 1, audioMidiItem, changeColoursItem, automationItem, updatesItem,
        showDebugItem, refreshCurrentPresetItem, refreshAllPresetsItem, downloadPackPresetsItem,
        exportCurrentItem, exportAllPacksItem
    };

    /** The main menu as it would be shown now. */
    juce::PopupMenu createMainMenu() const;

    /** What a main-menu result does; 0 (dismissed) and ids of entries not offered do nothing. */
    void handleMenuResult (int result);

    /** True where the wrapper may open the audio device page: standalone or undefined. */
    bool offersAudioSettings() const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override        { resized(); }

    void buttonClicked (juce::Button* button) override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    //==============================================================================
    juce::Component& getDeckView() noexcept                     { return *deckView; }
    CPU_Monitor* getCpuMonitor() const noexcept                 { return cpuMonitor.get(); }
    VL_Button* getEnableButton() const noexcept                 { return enableButton.get(); }
    VL_Button* getLiveButton() const noexcept                   { return liveButton.get(); }

    /** Shows a panel in a settings window over a dimming screen; both own themselves. A panel of
        a processor names it as the window's subject, and the window closes when it goes.
    */
    static void showInWindow (std::unique_ptr<juce::Component> panel, const juce::String& title,
                              InternalPlugin* subject = nullptr);

    /** Shows a panel of this layout's processor in a settings window, which closes with it. */
    void showProcessorPanel (std::unique_ptr<juce::Component> panel, const juce::String& title);

    /** Further header components placed after the preset controls; not owned. */
    juce::Array<juce::Component*> headerItems;

    /** Added hidden; the standalone program's window shows it. */
    MetronomeWidget metronome;

    juce::TextButton nextPresetButton, previousPresetButton, debugButton { "DEBUG" };
    juce::DrawableButton favoritesButton { "favorites", juce::DrawableButton::ImageFitted },
                         menuButton { "menu", juce::DrawableButton::ImageFitted },
                         saveButton { "save program", juce::DrawableButton::ImageFitted },
                         browseButton { "browse presets", juce::DrawableButton::ImageFitted };

    /** Margin around the deck view, and the header's height above it. */
    static constexpr int margin = 4;
    static constexpr int headerBottom = 26;
    static constexpr int quickLaunchHeight = 35;

private:
    void setUpHeaderButton (juce::Button& button, int connectedEdges, const juce::String& tooltip);
    void setIcon (juce::DrawableButton& button, int iconPosition);
    void buildFavouritesStar();
    void layOutHeader (int width);
    int layOutSwitches();
    void showMainMenu();

    /** Draws the window again where the closed main menu lay over it. */
    void repaintUnderClosedMenu();

    void openColourEditor();
    int colourEditorX() const;
    bool isEffectPluginBuild() const;
    void gradientPoints (juce::Point<float>& centre, juce::Point<float>& edge) const;

    std::unique_ptr<juce::Component> deckView;
    juce::AudioPluginInstance& processor;
    std::unique_ptr<NotificationScreen> notificationScreen;
    std::unique_ptr<CPU_Monitor> cpuMonitor;
    std::unique_ptr<VL_Button> enableButton, liveButton;
    juce::SharedResourcePointer<MySharedData> sharedData;
    bool presetControlsShown = false;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

public:
    /** The processor's preset selector, between the step buttons. */
    PresetsComboBox presetsBox;

    /** The favourite-presets row under the star; only for processors that keep preset files. */
    std::unique_ptr<PresetQuickLaunch> presetQuickLaunch;

private:

    JUCE_DECLARE_WEAK_REFERENCEABLE (AP_Layout)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AP_Layout)
};
