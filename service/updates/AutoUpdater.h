#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

class MediaDownloadTask;

/** Asks the maker's web site whether a newer build of the product is published and, when the
    running module's file is older than that build, downloads its installer into the "Updates"
    folder (`API_Adaptor::updateInstallerFile`). It talks to the web site directly, without the
    service client.

    One check is one run of the thread "AutoUpdater Thread"; constructing the checker does not
    start it. The download goes on in a task of its own after the check has ended; a later check
    replaces it. The installer arrives complete or not at all, and nothing here runs it.
*/
class AutoUpdater  : public juce::Thread
{
public:
    AutoUpdater();

    /** Stops a check under way and the download; telling their threads to stop cancels their
        connections, so neither waits for the network.
    */
    ~AutoUpdater() override;

    /** One update check; see the class comment. */
    void run() override;

    //==============================================================================
    /** The web site's address, ending in "/": "https://" and the product's web host unless
        replaced. Empty when the set address is not acceptable (https, or http only to this
        machine's loopback interface, as for the service).
    */
    static juce::String getWebSiteAddress();

    /** Replaces the web site's address (an empty text switches the checks off). */
    static void setWebSiteAddress (const juce::String& newAddress);

    /** Returns to the address the program was built with. */
    static void useDefaultWebSiteAddress();

    //==============================================================================
    /** The file whose modification time stands for the installed build; the running module
        unless replaced. Set it only while no check runs.
    */
    void setModuleFile (const juce::File& file)     { moduleFile = file; }

    /** The download the last check started, or none. */
    const juce::URL::DownloadTask* getCurrentDownload() const noexcept;

    /** The three header lines sent with the check, each ended by "\r\n". */
    static juce::String checkHeaders();

    /** The destructor waits this long for a check to end. */
    static constexpr int stopTimeoutMs = 3000;

    /** The product the check asks about. */
    const juce::String productName;

private:
    /** The web site's answer to the check, or nothing when it could not be read. */
    std::optional<juce::MemoryBlock> fetchAnswer (const juce::URL& query);

    void startDownload (const juce::URL& source);

    /** The download reports to nobody: the update window looks for the file itself. */
    struct UnheardDownload  : public juce::URL::DownloadTaskListener
    {
        void finished (juce::URL::DownloadTask*, bool) override {}
    };

    juce::File moduleFile;
    UnheardDownload downloadListener;
    std::unique_ptr<MediaDownloadTask> downloadTask;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoUpdater)
};
