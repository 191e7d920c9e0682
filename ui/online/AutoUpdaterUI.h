#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "service/API_Adaptor.h"

#include <array>
#include <functional>

class AutoUpdater;

/**
    The "Velmora Software Plugins" panel: the maker's products with the installed and the
    available version of each, and per product a button that downloads the newest installer into
    "Updates" and then offers to install it.

    The panel asks the service for the current versions through its own client and shows
    " Checking Online " until they arrive, asking again whenever the client is idle. Where no
    answer comes (no connection, or none within `offlineAfterMs`) it says "Offline" and offers
    "Try Again". The installed versions come from the user record's product children; until
    an answer comes the table shows the running program with its own version as installed.
    Opening the panel removes installers older than three days. An installer is started only when the service gave its SHA-256
    digest, the file matches it and the user agrees; otherwise the file is shown in the file
    browser for the user to judge.

    Its window owns it. Message thread only.
*/
class AutoUpdaterUI  : public ColorShiftingComponent,
                       public juce::Button::Listener,
                       public juce::ChangeListener,
                       public juce::Timer
{
public:
    /** What the panel takes from outside it; tests replace it. */
    struct Environment
    {
        /** The time the age of old installers is measured against. */
        std::function<juce::Time()> now;

        /** Milliseconds that drive the "Checking Online" dots. */
        std::function<juce::uint32()> millisecondCounter;

        std::function<bool()> canRunInstallers;

        /** Starts an installer; false when it could not be started. */
        std::function<bool (const juce::File&)> launch;

        /** Shows a file in the system's file browser. */
        std::function<void (const juce::File&)> reveal;

        /** Asks the user the question and calls back with the answer, later or at once. */
        std::function<void (const juce::String& question, std::function<void (bool)> answer)> confirm;

        /** The system clock and counter, the platform's installer handling, an OK/Cancel box. */
        static Environment ofProgram();
    };

    AutoUpdaterUI (AutoUpdater* updater, juce::ValueTree installedTree, Environment environment = Environment::ofProgram());
    ~AutoUpdaterUI() override;

    //==============================================================================
    /** The rows shown: children of the versions answer, none while waiting. */
    int getNumRows() const                                  { return versionsTree.getNumChildren(); }

    juce::HyperlinkButton* getProductLink (int row) const   { return productLinks[row]; }
    juce::TextButton* getActionButton (int row) const       { return actionButtons[row]; }

    /** The panel's own service client. */
    API_Adaptor& getService() noexcept                      { return service; }

    /** True while the panel says it is offline. */
    bool isOffline() const noexcept                         { return tryAgainButton.isVisible(); }

    /** The button that asks the service again once the panel is offline. */
    juce::TextButton& getTryAgainButton() noexcept          { return tryAgainButton; }

    /** A request without an answer for this long counts as no connection. */
    static constexpr juce::uint32 offlineAfterMs = 4000;

    /** The checker the panel was given; it keeps it and does not use it. */
    AutoUpdater* getUpdater() const noexcept                { return updater; }

    //==============================================================================
    static constexpr int defaultWidth = 500;
    static constexpr int defaultHeight = 550;

    /** How often the panel repaints and looks for the versions and the installers. */
    static constexpr int refreshIntervalMs = 66;

    /** The rows' first line and the distance between rows. */
    static constexpr int firstRowY = 34;
    static constexpr int rowPitch = 22;

    /** What the user is told. */
    static constexpr const char* installNotice = "You may need to quit the DAW to Install";
    static constexpr const char* damagedNotice = "The download was damaged and has been deleted";
    static constexpr const char* unverifiedNotice = "Check this installer before you run it: no checksum came with it";
    static constexpr const char* runItYourselfNotice = "Run the installer from the Updates folder";
    static constexpr const char* unreadableNotice = "The installer could not be read";

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

private:
    struct Columns;

    void paintWaiting (juce::Graphics& g);

    /** Asks the service for the versions and starts the wait for the answer. */
    void askForVersions();

    /** Whether the last versions request went unanswered: no connection, or no answer in time. */
    bool versionsUnanswered() const;
    void showOffline (bool offline);
    void paintHeader (juce::Graphics& g, const Columns& columns);
    void paintRow (juce::Graphics& g, const Columns& columns, int row);
    void paintRunningProgram (juce::Graphics& g, const Columns& columns);

    /** One row's cell backgrounds and texts: product, installed and available version. */
    void paintCells (juce::Graphics& g, const Columns& columns, int row, const std::array<juce::String, 3>& texts);

    /** Creates the controls of new rows, updates every button and fits the height to the rows. */
    void refreshRows();
    void addRowControls (const juce::ValueTree& row, const Columns& columns, int y);
    void updateButton (juce::TextButton& button, const juce::ValueTree& row);

    float installedVersionOf (const juce::ValueTree& row) const;
    bool isInstalled (const juce::ValueTree& row) const;

    void offerToInstall (const juce::ValueTree& row, const juce::File& installer);
    void install (const juce::File& installer, const juce::String& sha256);

    AutoUpdater* updater;
    juce::ValueTree installedTree;
    juce::ValueTree versionsTree;
    juce::OwnedArray<juce::HyperlinkButton> productLinks;
    juce::OwnedArray<juce::TextButton> actionButtons;
    const Environment environment;
    juce::TextButton tryAgainButton { "Try Again" };
    juce::uint32 askedAt = 0, askedAtMs = 0;

    /** True while the user is asked whether to install; further clicks wait for the answer. */
    bool askingToInstall = false;

    // Last, so that it goes first: its thread stops before the controls go.
    API_Adaptor service;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoUpdaterUI)
};
