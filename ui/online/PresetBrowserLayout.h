#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/online/SearchLayout.h"
#include "ui/presets/PropertiesBox.h"

class InternalPlugin;

/**
    The preset browser of one processor: its search panel, whose focused item the browser
    follows by tree identity, and "Load", which loads that item: a preset of the processor by
    name, or a store clip through the processor's `openDownloadedFile` once it lies on disk (its
    download is started otherwise).

    Open one with `PresetBrowserLayout::open`, which shows it in a settings window titled
    "<name> Presets"; the window owns it, and closes with the processor. The browser holds the
    processor weakly: once it is gone, "Load" does nothing and the next look at the focus hides
    the browser, which closes the window that shows it. Message thread only.
*/
class PresetBrowserLayout  : public ColorShiftingComponent,
                             public juce::Button::Listener,
                             private juce::Timer
{
public:
    explicit PresetBrowserLayout (InternalPlugin& plugin);
    ~PresetBrowserLayout() override;

    /** A browser for the processor in its own settings window. */
    static void open (InternalPlugin& plugin);

    /** The window title of a processor's browser. */
    static juce::String windowTitleFor (const InternalPlugin& plugin);

    /** Takes a newly focused item; the same tree again changes nothing. Without the processor
        the browser hides itself.
    */
    void followFocus();

    /** Loads the focused item (see the class comment). */
    void loadFocusedItem();

    /** The name a preset item is loaded by: "preset_name", else "presetName", else "name". */
    static juce::String presetNameOf (const juce::ValueTree& item);

    const juce::ValueTree& getPresetTree() const noexcept    { return presetTree; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button* button) override;

    static constexpr int defaultWidth = 450, defaultHeight = 700;

    /** How often the browser looks at the search panel's focus. */
    static constexpr int focusIntervalMs = 100;

    juce::ValueTree presetTree { "preset" };
    juce::TextButton loadButton { "Load" };
    SearchLayout searchPanel;
    PropertiesBox propertiesBox;

private:
    void timerCallback() override;
    void loadClip (const juce::ValueTree& item);

    juce::WeakReference<InternalPlugin> plugin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserLayout)
};
