#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "service/SearchSettings.h"
#include "ui/online/SearchBox.h"
#include "ui/online/SearchColumnView.h"
#include "ui/online/ValueTreeTable.h"

#include <atomic>

class API_Adaptor;
class InternalPlugin;

/** The search panel of one processor: a typed text searches the processor's presets (for the
    "Sample Player" the library's audio clips) locally and in the store at once, and gathers
    both into one results tree:

    "Results" > "packs" > "pack" ("name"; "All" with "id" -1 collects every item, "User" the
    items that name no pack) > "presets" > copies of the items, told apart by "id".

    The column view draws that tree; the table lists the "All" items. The local search runs on
    the thread "Preset Search" over a copy of its source, taken on the message thread before the
    thread starts, and is merged on the message thread; the store's answers arrive as change
    messages of the library's service client, whose current search (`SearchSettings`) every
    search panel shares.

    The panel holds its processor weakly. Once the processor is gone it empties its results
    and ignores typing, buttons, focus changes and the store's answers.
*/
class SearchLayout  : public ColorShiftingComponent,
                      public juce::ChangeListener,
                      public juce::Label::Listener,
                      public juce::Button::Listener,
                      public juce::ValueTree::Listener,
                      public juce::Timer
{
public:
    explicit SearchLayout (InternalPlugin* plugin);
    ~SearchLayout() override;

    /** Empties the results, starts the local search and sends the store search. */
    void startSearch();

    /** A new, empty "Results" tree; the column view follows it, the table waits for its list. */
    void resetResults();

    /** Stops a local search that still runs (waiting up to `localSearchStopWaitMs`) and starts
        the next one.
    */
    void runLocalSearch();

    /** Adds a store answer's "presets" (else "clips") to their packs and to "All", each item
        once by "id", leaving out the fields that name local files.
    */
    void mergeOnlineResults (juce::ValueTree answer);

    /** Copies what the library knows of a pack (by "id", else by "name") into it. */
    void matchWithLibrary (juce::ValueTree pack);

    /** The mode button's text, "on" colour and visibility for the current search, then the
        layout.
    */
    void updateModeButton();

    /** The results tree; invalid gives invalid, childless itself, else its first child. */
    juce::ValueTree getCurrentResults() const;

    const juce::ValueTree& getResultsTree() const noexcept   { return resultsTree; }
    ValueTreeTable& getResultsTable() noexcept               { return resultsTable; }
    SearchColumnView& getColumnView() noexcept               { return columnView; }
    SearchBox& getSearchBox() noexcept                       { return searchBox; }
    juce::TextButton& getModeButton() noexcept               { return modeButton; }
    juce::DrawableButton& getLibraryButton() noexcept        { return libraryButton; }
    SearchSettings& getCurrentSearch();

    /** Whether the processor the panel searches for still exists. */
    bool showsPlugin() const noexcept                        { return plugin != nullptr; }

    /** Whether a local search is still running. */
    bool isSearchingLocally() const                          { return searchThread.isThreadRunning(); }

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void labelTextChanged (juce::Label*) override;
    void buttonClicked (juce::Button* button) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** How long a new search waits for the last local search to stop. */
    static constexpr int localSearchStopWaitMs = 1000;

    /** The "Offline" notice's size and the interval of its animation. */
    static constexpr int noticeWidth = 120, noticeHeight = 40, noticeIntervalMs = 100;

    /** A store search without an answer for this long counts as no connection. */
    static constexpr juce::uint32 offlineAfterMs = 4000;

    /** True while the panel says it is offline: the store refused the last search or gave no
        answer in time. "Try Again" then searches again.
    */
    bool isOffline() const noexcept                         { return tryAgainButton.isVisible(); }
    juce::TextButton& getTryAgainButton() noexcept          { return tryAgainButton; }

    /** The adaptor's stored answers are purged once it holds more than this many. */
    static constexpr int responsesBeforePurge = 9;

private:
    class SearchThread  : public juce::Thread
    {
    public:
        explicit SearchThread (SearchLayout& owner);
        void run() override;

        juce::String text;
        bool searchSamples = false;
        int generation = 0;

        /** The processor's preset list, copied on the message thread before a preset search. */
        juce::ValueTree presets;

    private:
        juce::ValueTree copySource() const;

        SearchLayout& layout;
        juce::Component::SafePointer<SearchLayout> safeLayout;
    };

    /** Files the local results of a search on the message thread, unless a newer one started. */
    void mergeLocalResults (const juce::ValueTree& localPacks, int generation);

    juce::ValueTree getOrCreatePacks();
    juce::ValueTree findOrCreatePack (juce::ValueTree& packs, const juce::String& name);
    void readResponses();

    /** Notes whether the store answered the search in progress, or refused it. */
    void watchStoreAnswers (const juce::Array<ServiceResponse>& responses);
    void showOffline (bool offline);
    juce::ValueTree readResponse (const ServiceResponse& response, bool& found);
    void filePackAnswer (const juce::ValueTree& answer, const juce::String& category);
    void showAllList();
    void focusedItemChanged (const juce::Identifier& property);
    void layOutWide (int w, int h);
    void layOutTall (int w, int h);
    juce::String categoryForLibrary() const;

    /** True once the processor is gone; the first time it empties the results. */
    bool letGoIfPluginGone();

    juce::SharedResourcePointer<MySharedData> sharedData;
    API_Adaptor* adaptor = nullptr;
    juce::WeakReference<InternalPlugin> plugin;
    bool pluginLetGo = false;

    // The processor's name, which the library files its packs under.
    juce::String pluginName;
    juce::ValueTree focusedTree { "focused" };
    juce::ValueTree resultsTree { "results" };
    SearchBox searchBox { "search", "search" };
    ValueTreeTable resultsTable { resultsTree };
    juce::DrawableButton libraryButton { "Library", juce::DrawableButton::ImageFitted };
    juce::TextButton tryAgainButton { "Try Again" };
    juce::uint32 searchStartedAtMs = 0;
    bool storeAnswered = false;
    juce::TextButton modeButton;
    SearchColumnView columnView;
    SearchThread searchThread { *this };
    bool showModeButton = false;
    int searchGeneration = 0;

    // The service clock when the current search started: result answers kept from before it
    // belong to an earlier search.
    juce::uint32 searchStartedAt = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchLayout)
};
