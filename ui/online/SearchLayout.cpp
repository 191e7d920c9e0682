/*
 * Runs one search in two places, the local library and the store, and shows the results in a table
 * and a column view. The search settings live in the service client, so the text box writes to
 * them and startSearch then clears the old results and starts both searches. A timer follows each
 * search, showing the offline notice with its button when the store takes too long to answer.
 * Changes to the table's focused item come back through a tree listener, which updates the
 * selected row and may reload the plugin's preset. Once the plugin is gone, the entry points that
 * check for it empty the results and stop.
 */
#include "ui/online/SearchLayout.h"

#include "base/style/StyleSheet.h"
#include "library/LibraryManager.h"
#include "plugin/frame/InternalPlugin.h"
#include "service/API_Adaptor.h"
#include "service/ServiceSession.h"
#include "ui/online/StoreButtonImages.h"

namespace
{
    // Serves both as the plugin name that turns on clip search and as the library category of
    // audio searches.
    const juce::String samplePlayerName ("Sample Player");

    /** What the mode button says and its "on" colour for each search kind. */
    struct ModeLook
    {
        const char* text;
        juce::uint32 onColour;
    };

    constexpr ModeLook audioLook { "Audio", 0xff008080 }, presetsLook { "Presets", 0xffff4500 };

    // Both audio kinds share one look, and every other kind falls back to the presets look.
    const ModeLook& lookOf (int kind)
    {
        return kind == SearchSettings::audioClips || kind == SearchSettings::samplePacks ? audioLook : presetsLook;
    }

    const juce::Colour modeButtonColour (0xff00008b), modeButtonRaised (0x330000ff);

    // The wide layout's controls: the row's margin, the buttons' sizes and the gap to the table.
    constexpr int margin = 4, rowHeight = 20, libraryWidth = 30, modeWidth = 45;

    // The tall layout's controls.
    constexpr int tallLibraryWidth = 25, tallModeWidth = 40;

    constexpr float noticeFontHeight = 14.0f, noticeCorner = 3.0f;
    constexpr juce::uint8 noticeAlpha = 230;

    // One dot more every this many milliseconds of the current second.
    constexpr int noticeDotMs = 300;
}

// The plugin must not be null, since its name is read in the initialiser list.
SearchLayout::SearchLayout (InternalPlugin* ownerPlugin)
    : plugin (ownerPlugin),
      pluginName (ownerPlugin->getName()),
      columnView (ownerPlugin)
{
    setName ("search layout");

    // This is the same client that the column view uses, so both work on one set of search
    // settings.
    adaptor = &sharedData->getLibraryManager()->serviceClient;
    addAndMakeVisible (columnView);
    // Hands over the member object itself, because the view also follows a new tree assigned to
    // it.
    columnView.setResultsTree (resultsTree);

    getCurrentSearch().productName = pluginName;

    searchBox.setEditable (true, false, false);
    searchBox.addListener (this);
    addAndMakeVisible (searchBox);
    addAndMakeVisible (resultsTable);
    resultsTable.setColumns ({ "name", "user_name" });
    setAlwaysOnTop (true);
    setRepaintsOnMouseActivity (true);

    modeButton.setButtonText ("Presets");
    modeButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    modeButton.addListener (this);
    modeButton.setTooltip ("Search Audio or Presets");
    modeButton.setToggleState (false, juce::dontSendNotification);
    modeButton.setColour (juce::TextButton::buttonColourId, modeButtonColour);
    modeButton.setColour (StyleSheet::schemeRaisedId, modeButtonRaised);
    addChildComponent (modeButton);

    // The button keeps its own copies of the drawables, so this image may go at the end of the
    // constructor.
    const auto libraryImage = StoreButtonImages::createLibraryImage();
    libraryButton.setImages (libraryImage.get());
    libraryButton.setTooltip ("Search online or local presets");
    libraryButton.setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    // With this set, the button has already changed its state when buttonClicked runs.
    libraryButton.setClickingTogglesState (true);
    libraryButton.setToggleState (false, juce::dontSendNotification);
    libraryButton.addListener (this);
    libraryButton.setColour (StyleSheet::schemeRaisedId, juce::LookAndFeel::getDefaultLookAndFeel().findColour (StyleSheet::schemeRaisedId));
    addChildComponent (libraryButton);

    addChildComponent (tryAgainButton);
    tryAgainButton.addListener (this);

    adaptor->addChangeListener (this);
    resultsTable.addChangeListener (this);

    // A second reference to the table's focused item: the data is shared, while the listener sits
    // on this member and is removed from it in the destructor.
    focusedTree = resultsTable.focusedItem;
    focusedTree.addListener (this);

    showModeButton = plugin->browserFlag;
    updateModeButton();
    getCurrentSearch().kind = SearchSettings::presets;

    // The sample player starts with clips instead of presets and shows the mode button whatever
    // the browser flag says.
    if (pluginName == samplePlayerName)
    {
        showModeButton = true;
        getCurrentSearch().kind = SearchSettings::audioClips;
    }

    // Comes after the product name and kind are set, since the search reads both from the shared
    // settings.
    startSearch();
    updateModeButton();
}

SearchLayout::~SearchLayout()
{
    // The timer and the listeners are stopped before the wait below, so none of them calls into a
    // layout that is going away.
    stopTimer();
    adaptor->removeChangeListener (this);
    resultsTable.removeChangeListener (this);
    focusedTree.removeListener (this);

    searchThread.signalThreadShouldExit();
    // The -1 means no time limit: destruction blocks until the search thread has ended.
    searchThread.waitForThreadToExit (-1);
}

// Returns the client's own settings and not a copy, so a write here affects the next search and
// the column view's paging.
SearchSettings& SearchLayout::getCurrentSearch()
{
    return adaptor->searchSettings;
}

// The category follows the kind and not the plugin: a clip search uses "Sample Player" even when
// another plugin hosts the layout.
juce::String SearchLayout::categoryForLibrary() const
{
    const auto kind = adaptor->searchSettings.kind;
    return kind == SearchSettings::audioClips || kind == SearchSettings::samplePacks ? samplePlayerName : pluginName;
}

bool SearchLayout::letGoIfPluginGone()
{
    if (plugin != nullptr)
        return false;

    // The cleanup runs once. The flag is set before the results are reset, so a callback caused by
    // the reset does not start it again.
    if (! pluginLetGo)
    {
        pluginLetGo = true;
        searchThread.signalThreadShouldExit();
        ++searchGeneration;
        resetResults();
    }

    return true;
}

// Gives the first child of the results, or the root itself while it is still empty; an invalid
// root gives an invalid tree.
juce::ValueTree SearchLayout::getCurrentResults() const
{
    if (! resultsTree.isValid())
        return {};

    return resultsTree.getNumChildren() == 0 ? resultsTree : resultsTree.getChild (0);
}

//==============================================================================
void SearchLayout::startSearch()
{
    if (letGoIfPluginGone())
        return;

    searchStartedAt = ServiceSession::now();
    // The start time and the cleared answer flag must be in place before the timer starts, because
    // timerCallback judges the wait by them.
    searchStartedAtMs = juce::Time::getMillisecondCounter();
    storeAnswered = false;
    showOffline (false);
    startTimer (noticeIntervalMs);
    // The reset comes before both searches, so that it cannot wipe out results they deliver.
    resetResults();
    runLocalSearch();
    adaptor->runSearch (adaptor->searchSettings);
    updateModeButton();
}

// Reads the kind from the shared settings, so it has to be called again after the kind changes.
void SearchLayout::updateModeButton()
{
    const auto& look = lookOf (adaptor->searchSettings.kind);
    modeButton.setButtonText (look.text);
    modeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (look.onColour));
    modeButton.setVisible (! libraryButton.getToggleState() && showModeButton);
    resized();
}

void SearchLayout::labelTextChanged (juce::Label*)
{
    const auto text = searchBox.getText();
    auto& search = getCurrentSearch();

    if (text != searchBox.getPlaceholder())
    {
        // A new text starts at the first page and across all packs, dropping the pack number that
        // paging in the column view may have set.
        search.text = text;
        search.page = 1;
        search.packId = -1;
    }
    else
    {
        // An emptied box reports the placeholder twice. The first call clears the text and
        // searches; the second finds it empty and stops here, as does clearing a box that had no
        // search text.
        if (search.text.isEmpty())
            return;

        search.text = {};
    }

    startSearch();
}

void SearchLayout::buttonClicked (juce::Button* button)
{
    if (letGoIfPluginGone())
        return;

    if (button == &libraryButton)
    {
        updateModeButton();
        // The results are fetched again because this button switches between online and local
        // presets.
        startSearch();
    }
    else if (button == &modeButton || button == &tryAgainButton)
    {
        startSearch();
    }
}

//==============================================================================
void SearchLayout::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // The check also covers focusedItemChanged, which uses the plugin without testing it.
    if (! letGoIfPluginGone())
        focusedItemChanged (property);
}

// Handles two properties in turn. A changed "balance" marks the focused item as owned, and that
// write comes back here as a nested "owned" change, which can reload the preset before the table
// is updated. An item whose "owned" is already 1 causes no nested call.
void SearchLayout::focusedItemChanged (const juce::Identifier& property)
{
    auto item = focusedTree.getChild (0);

    if (property == juce::Identifier ("balance"))
    {
        if (item.isValid())
            item.setProperty ("owned", 1, nullptr);

        // The row is updated only if it is still the same item: the selection may have moved on,
        // and its id would then differ.
        auto selected = resultsTable.getRow (resultsTable.getList().getSelectedRow());

        if (selected.isValid() && item.isValid() && selected["id"] == item["id"])
            for (int i = 0; i < item.getNumProperties(); ++i)
                selected.setProperty (item.getPropertyName (i), item[item.getPropertyName (i)], nullptr);

        resultsTable.getList().updateContent();
        resultsTable.getList().repaint();

        // Posted so that the button and the layout change after this tree notification has
        // finished; the SafePointer covers a layout deleted meanwhile.
        juce::MessageManager::callAsync ([layout = SafePointer<SearchLayout> (this)]
        {
            if (layout != nullptr)
                layout->updateModeButton();
        });
    }

    // An item that has just become owned and is the current preset is loaded again as the
    // user's own; an item without a number is never taken for the current preset.
    if (property == juce::Identifier ("owned") && item.hasProperty ("id")
         && (int) item["id"] == (int) plugin->getPresetInfo()["id"])
        plugin->loadPresetFromTree (item);
}

//==============================================================================
void SearchLayout::resized()
{
    const auto w = getWidth(), h = getHeight();

    // At a height of 200, a width of 401 is wide and 400 is still tall.
    if (w > 2 * h)
        layOutWide (w, h);
    else
        layOutTall (w, h);
}

void SearchLayout::layOutWide (int w, int h)
{
    // For a layout of 808 by 200 the quarter is 200. The library button spans 4 to 34, the mode
    // button 34 to 79 and the search box 79 to 196. The results table runs from 208 to 804, and
    // the columns start at y = 28 and are 168 high.
    const auto quarter = (float) (w - 2 * margin) * 0.25f;

    libraryButton.setBounds (margin, margin, libraryWidth, rowHeight);
    modeButton.setVisible (showModeButton);
    modeButton.setBounds (libraryButton.getRight(), margin, modeWidth, rowHeight);

    const auto boxX = modeButton.getRight();
    searchBox.setBounds (boxX, margin, (int) (quarter - (float) boxX - (float) margin), rowHeight);

    // The results list fills the right three quarters; the packs and their entries the rest of
    // the left quarter, below the search row.
    resultsTable.setBounds ((int) (quarter + (float) (2 * margin)), margin,
                            (int) ((float) (w - 2 * margin) * 0.75f - (float) margin), h - 2 * margin);
    resultsTable.setVisible (true);

    const auto columnTop = searchBox.getBottom() + margin;
    columnView.setBounds (margin, columnTop, (int) quarter, h - columnTop - margin);
}

void SearchLayout::layOutTall (int w, int h)
{
    if (libraryButton.isVisible())
        libraryButton.setBounds (0, 0, tallLibraryWidth, rowHeight);

    // For a width of 400 the box spans 100 to 300 and the mode button 304 to 344; the columns
    // start at y = 24.
    searchBox.setBounds (w / 4, 0, w / 2, rowHeight);
    modeButton.setBounds (searchBox.getRight() + margin, 0, tallModeWidth, rowHeight);

    const auto y = searchBox.getBottom() + margin;
    resultsTable.setBounds (0, y, w, h - y);
    columnView.setBounds (0, y, w, h - y);
    // Table and columns share the same area here, so the table is hidden to let the columns show.
    resultsTable.setVisible (false);
}

//==============================================================================
void SearchLayout::paintOverChildren (juce::Graphics& g)
{
    // The notice shows while the store cannot be reached, and otherwise while the shared data
    // lets it.
    if (! isOffline() && (adaptor->isThreadRunning() || sharedData->searchOverlayHidden))
        return;

    const juce::Rectangle<int> area (getWidth() / 2 - noticeWidth / 2, getHeight() / 2 - noticeHeight / 2, noticeWidth, noticeHeight);

    g.setColour (findColour (StyleSheet::schemeBackgroundId).withAlpha (noticeAlpha));
    g.fillRoundedRectangle (area.toFloat(), noticeCorner);

    // The integer division gives 0 to 3, hence one to four dots: at 650 ms it is 2, which shows
    // three.
    const auto dots = 1 + juce::Time::getCurrentTime().getMilliseconds() / noticeDotMs;
    g.setColour (findColour (StyleSheet::schemeTextId));
    g.setFont (juce::Font (noticeFontHeight, juce::Font::plain));
    g.drawFittedText (" Offline " + juce::String::repeatedString (".", dots), area, juce::Justification::centred, 1, 1.0f);

    // The dots move only while the timer repaints, and timerCallback may have stopped it before
    // the notice came up.
    if (! isTimerRunning())
        startTimer (noticeIntervalMs);
}

void SearchLayout::timerCallback()
{
    // Read before showOffline changes the state, so the tick that raises the notice still counts
    // as waiting and keeps the timer alive.
    const auto waiting = ! storeAnswered && ! isOffline();

    if (waiting && juce::Time::getMillisecondCounter() - searchStartedAtMs > offlineAfterMs)
        showOffline (true);

    repaint();

    // The timer ends once the store has answered, the notice is down and no request is running.
    if (! waiting && ! isOffline() && ! adaptor->isThreadRunning())
        stopTimer();
}

void SearchLayout::showOffline (bool offline)
{
    constexpr int tryAgainWidth = 100, gap = 4;
    // Placed from the current size on each call, just below the centred notice that
    // paintOverChildren draws with the same height.
    tryAgainButton.setBounds (getWidth() / 2 - tryAgainWidth / 2, getHeight() / 2 + noticeHeight / 2 + gap, tryAgainWidth, rowHeight);
    tryAgainButton.setVisible (offline);
    repaint();
}
