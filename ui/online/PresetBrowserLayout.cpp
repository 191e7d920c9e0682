/*
 * Hosts a search panel for one plugin and loads the item focused in it. A timer compares the
 * focused item with presetTree, and a change goes on to the properties box. Loading asks the panel
 * for its focus again, then takes the preset or the clip path by the kind of the current search.
 * The plugin may vanish at any time, so both the timer path and the loading path test the weak
 * reference before they use it.
 */
#include "ui/online/PresetBrowserLayout.h"

#include "base/style/StyleSheet.h"
#include "plugin/frame/InternalPlugin.h"
#include "ui/windows/SettingsWindow.h"

namespace
{
    constexpr int searchInset = 4, searchTop = 30, buttonInset = 4, buttonHeight = 26, buttonBottom = 30;
}

// presetTree is declared before propertiesBox, so it is already built when its copy is taken here.
// The declaration order in the class must keep this.
PresetBrowserLayout::PresetBrowserLayout (InternalPlugin& pluginToBrowse)
    : searchPanel (&pluginToBrowse),
      propertiesBox (presetTree.createCopy()),
      plugin (&pluginToBrowse)
{
    loadButton.addListener (this);
    loadButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    loadButton.setEnabled (false);
    addAndMakeVisible (loadButton);
    addAndMakeVisible (searchPanel);
    addAndMakeVisible (propertiesBox);

    setRepaintsOnMouseActivity (true);
    // This runs resized at once, and toFront there needs the button to have a parent, so the
    // children are added first.
    setSize (defaultWidth, defaultHeight);
    startTimer (focusIntervalMs);
}

PresetBrowserLayout::~PresetBrowserLayout()
{
    stopTimer();
    loadButton.removeListener (this);
}

void PresetBrowserLayout::open (InternalPlugin& plugin)
{
    SettingsWindow::showOverScreen (windowTitleFor (plugin), new PresetBrowserLayout (plugin), &plugin);
}

juce::String PresetBrowserLayout::windowTitleFor (const InternalPlugin& plugin)
{
    return plugin.getName() + " Presets";
}

//==============================================================================
void PresetBrowserLayout::timerCallback()
{
    followFocus();
}

void PresetBrowserLayout::followFocus()
{
    // Hidden, the browser closes its window, which deletes it.
    if (plugin == nullptr)
    {
        // The timer stops before the hiding, and nothing touches a member afterwards, since this
        // object may no longer exist when setVisible returns.
        stopTimer();
        setVisible (false);
        return;
    }

    const auto item = searchPanel.getResultsTable().getFocusedItem();

    if (item == presetTree)
        return;

    presetTree = item;
    propertiesBox.showPreset (item);
    loadButton.setEnabled (true);
}

juce::String PresetBrowserLayout::presetNameOf (const juce::ValueTree& item)
{
    // An empty property counts as missing: an empty "preset_name" with "name" set to "Bass" gives
    // "Bass".
    for (auto* key : { "preset_name", "presetName", "name" })
        if (const auto name = item[key].toString(); name.isNotEmpty())
            return name;

    return {};
}

void PresetBrowserLayout::loadFocusedItem()
{
    if (plugin == nullptr)
        return;

    // Read afresh because the focus may have moved since the last timer tick, up to about 100 ms
    // ago.
    const auto item = searchPanel.getResultsTable().getFocusedItem();
    const auto mode = searchPanel.getCurrentSearch().kind;

    if (mode == SearchSettings::presets)
    {
        if (const auto name = presetNameOf (item); name.isNotEmpty())
        {
            // Loading comes before the hiding, which can delete the browser and its plugin
            // reference with it. An item without a name leaves the browser open.
            plugin->loadPreset (name);
            setVisible (false);
        }
    }
    else if (mode == SearchSettings::audioClips && (item.hasProperty ("download_link") || item.hasProperty ("preview_link")))
    {
        loadClip (item);
    }
}

void PresetBrowserLayout::loadClip (const juce::ValueTree& item)
{
    // An item without an "owned" property reads as not owned and gets its preview.
    const juce::URL address (item[(bool) item["owned"] ? "download_link" : "preview_link"].toString());
    const auto local = API_Adaptor::localFileForUrl (address);

    // A clip not on disk yet is fetched now and loaded by a later press.
    if (local == juce::File() || ! local.existsAsFile())
        plugin->serviceClient.downloadMedia (address);
    else
        plugin->openDownloadedFile (local.getFullPathName());
}

//==============================================================================
void PresetBrowserLayout::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
}

void PresetBrowserLayout::resized()
{
    const auto w = getWidth(), h = getHeight();
    // At the default 450 by 700 the panel is 442 wide and 666 high, starting at 4, 30.
    searchPanel.setBounds (searchInset, searchTop, w - 2 * searchInset, h - searchTop - searchInset);
    propertiesBox.setVisible (false);

    loadButton.setBounds (propertiesBox.getX() + buttonInset, h - buttonBottom, propertiesBox.getWidth() - 2 * buttonInset, buttonHeight);
    loadButton.toFront (false);
    loadButton.setAlwaysOnTop (true);
    loadButton.setVisible (false);
}

void PresetBrowserLayout::mouseDown (const juce::MouseEvent&)
{
    if (auto* window = getTopLevelComponent())
        window->toFront (true);
}

void PresetBrowserLayout::buttonClicked (juce::Button* button)
{
    if (button == &loadButton)
        loadFocusedItem();
}
