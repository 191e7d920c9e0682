#pragma once

#include "service/QueuedRequest.h"
#include "service/SearchSettings.h"
#include "service/ServiceResponse.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MediaDownloadTask;

/** The client through which the program talks to the maker's web service.

    A request is either waited for on the caller's thread, or queued: the client's thread "API
    connection" then sends the queued requests one per run, keeps each answer in the response
    store (one per service path, for about 5 s) and sends a change message, on which listeners
    look their answer up by address. The client also downloads files into the program's folders
    and announces each finished download the same way.

    Requests take the user's identity from the process-wide "userData" tree; the base address,
    clock and notice output are those of `ServiceSession`. The queue and the store each have
    their own lock, held only for single reads and changes, never across network input/output.
*/
class API_Adaptor  : public juce::ChangeBroadcaster,
                     public juce::ChangeListener,
                     public juce::Thread,
                     public juce::Timer,
                     public juce::URL::DownloadTaskListener
{
public:
    /** Also sends the crash log, when one exists, in the background. */
    API_Adaptor();

    /** Returns at once with requests and downloads under way: their connections are cancelled
        and their answers and partial files dropped.
    */
    ~API_Adaptor() override;

    /** Called when the thread has ended: restarts it while requests wait, and drops stale
        answers.
    */
    virtual void checkQueues();

    //==============================================================================
    /** Appends the request unless an equal one (address and fields) still waits, and makes sure
        the thread will send it. A request without an address is ignored.
    */
    void queueRequest (const juce::URL& request, int kind);

    /** Queues an ordinary request whose kept answer is handed to onAnswer on the message
        thread, unless the client has gone by then.
    */
    void queueRequest (const juce::URL& request, std::function<void (const ServiceResponse&)> onAnswer);

    /** Queues a request, sent with that connection time-out, whose answer (text and JSON; empty
        when the connection failed) goes to onAnswer on the message thread only: it is neither
        kept nor announced, and dropped when onAnswer is empty or the client has gone first.
    */
    void queueHandedOver (const juce::URL& request, int connectionTimeoutMs, std::function<void (const ServiceResponse&)> onAnswer,
                          FileUploads uploads = {});

    /** Converts an answer and keeps it, replacing older answers for the same address. An answer
        beginning with "file" is not kept and gives an empty response. Returns the kept response.
    */
    ServiceResponse storeResponse (const juce::URL& request, const juce::String& text);

    /** Waited: sends now (5000 ms time-out), keeps the answer, sends a change message and returns
        that answer. Otherwise queues the request and returns an empty response at once. Without
        a usable base address nothing is sent and the response is empty.
    */
    ServiceResponse fetchResponse (const juce::URL& request, bool wait);

    /** The newest kept answer whose address (without fields) equals the request's, or an empty
        response.
    */
    ServiceResponse getResponse (const juce::URL& request) const;

    /** The newest kept answer, or an empty response. */
    ServiceResponse getLastResponse() const;

    /** How many answers are kept (read under the store's lock). */
    int getNumResponses() const;

    /** A copy of the whole response store, oldest first. */
    juce::Array<ServiceResponse> snapshotResponses() const;

    /** Removes the kept answers to the same full address (fields included), ignoring case. */
    void removeResponsesFor (const ServiceResponse& response);

    /** Removes the answers kept more than `responseLifetimeMs` ago. */
    void purgeOldResponses();

    /** Opens a notice with the text for the user; callable from any thread. */
    static void showNotice (const juce::String& text);

    //==============================================================================
    /** Starts a download into the target unless the target exists or is being downloaded.
        Up to `maximumDownloads` run at once; a further one is abandoned.
    */
    void downloadToFile (const juce::URL& source, const juce::File& target);

    /** True while a download runs whose target's full path equals the text (ignoring case), or
        any download when the text is empty.
    */
    bool isDownloading (const juce::String& targetPath) const;

    /** The local file the program keeps a download from this address in (empty when the
        address names no acceptable place).
    */
    static juce::File localFileForUrl (const juce::URL& url);

    //==============================================================================
    // Catalogue searches and pack lists.
    void runSearch (SearchSettings settings);
    void nextSearchPage();
    void searchAudioInPack (int packId, int page);
    void searchSamplePacks (SearchSettings settings);
    void requestPackPresets (int packId);
    void searchPresetPacks (SearchSettings settings);
    void searchPresets (SearchSettings settings);
    void searchAudio (SearchSettings settings);
    ServiceResponse requestPackList (juce::String productName);

    /** The address of the product's pack list ("presets/list_packs/" with the short product
        name), for callers that wait for it rather than queue it.
    */
    static juce::URL packListAddress (const juce::String& productName);

    // Packs, versions and usage.
    void getPackInfo (int packId);
    void getPackInfo (const juce::String& packName);
    void getPack (int packId);
    void getPack (const juce::String& productName, const juce::String& packName);
    void getCurrentVersions();
    /** Queues a request for the public profile of the user with that id; nothing for 0 or less. */
    void requestUserInfoById (int userId);
    /** Announces the process's usage session; only the first call in the process sends it. */
    void startUsageSession();

    // Crash and error reports.
    /** Queues the crash log's upload (once per process); the log is deleted when the service
        answered or could not be reached, and kept for the next start when the client went first.
    */
    void sendCrashLog();
    /** Sends the report in the background; the answer is dropped. */
    void sendErrorEmail (const juce::String& subject, const juce::String& message);
    static juce::File updateInstallerFile();
    static juce::File crashLogFile();

    // Clip information, media downloads and uploads.
    juce::ValueTree getAudioInfo (const juce::String& fileName, const juce::String& packName);
    /** The same information asked for in the background: onInfo receives the answer's tree on
        the message thread (never when the client goes first); the answer is kept and announced.
    */
    void requestAudioInfo (const juce::String& fileName, const juce::String& packName,
                           std::function<void (const juce::ValueTree&)> onInfo);
    void requestAudioInfo (int clipId, bool wait, bool owned);
    void downloadAudioClip (int clipId, const juce::String& packName, bool owned);

    /** Asks where a pack's clip of that file name is kept (waited, up to 20 s to connect) and
        downloads the full file when the answer has its link, else the preview; nothing for an
        empty file name. Not for the audio thread.
    */
    void requestAudioClip (const juce::String& fileName, const juce::String& packName);
    void downloadMedia (const juce::URL& url);
    /** Uploads the picture as the clip's thumbnail in the background; the answer is dropped. */
    void setAudioThumbnail (int clipId, const juce::File& image);
    /** Uploads an audio file as a clip of the pack and waits for the store's answer (up to
        20 s to connect); an invalid tree when the file, the account or the answer is missing.
        Not for the message thread.
    */
    juce::ValueTree uploadAudio (const juce::File& audio, const juce::String& packName);
    /** The same upload in the background; the answer is dropped. */
    void queueAudioUpload (const juce::File& audio, const juce::String& packName);

    //==============================================================================
    // Presets in the store (API_AdaptorPresets.cpp).

    /** Whether the user of that account number may use the preset the information describes:
        a clean free preset, a clean preset of the "Core" pack, an owned preset, an owned asset,
        or an asset the user produced. Nobody signed in is -1, which matches no producer.
    */
    static bool isPresetUsable (const juce::ValueTree& info, int userId);

    /** Buys a preset with the store credit (waited). True when bought or already owned. */
    bool purchasePreset (int presetId);

    /** What a purchase in the background tells on the message thread: whether the item was
        bought (or, where that counts, already owned).
    */
    using PurchaseDone = std::function<void (bool bought)>;

    /** The purchases the views make: sent by the client's thread, the outcome shown and handed
        to done on the message thread when the answer comes (never, when the client goes first).
    */
    void purchasePresetInBackground (int presetId, PurchaseDone done);
    void purchaseClipInBackground (int clipId, PurchaseDone done);
    void purchasePresetPackInBackground (int packId, PurchaseDone done);

    /** Queues a request for a preset's information; the answer comes to the response store. */
    ServiceResponse requestPresetInfoByName (const juce::String& productName, const juce::String& presetName);
    ServiceResponse requestPresetInfoById (int presetId);

    /** Stamps the information with the program's version and queues its upload together with
        the preset file; nothing is sent when the path names no existing file.
    */
    void uploadPreset (juce::ValueTree info, const juce::String& presetFilePath);

    /** Downloads a preset file of that product ("VL " left out) into its place below the
        presets root, or a sample bank for the product "SFZ".
    */
    void downloadPreset (const juce::String& presetName, const juce::String& productName);

    //==============================================================================
    // The account and purchases of clips and packs (API_AdaptorAccount.cpp).

    /** What an account request tells on the message thread: the answer's JSON as a tree
        ("response", or "userData" for a profile), empty when no answer or no JSON came. Never
        called when the client goes first. Account answers are neither kept nor announced.
    */
    using AccountAnswer = std::function<void (const juce::ValueTree& answer)>;

    /** Send the form's fields in the background and hand the answer to done. */
    void registerUser (const juce::String& email, const juce::String& userName, const juce::String& password, AccountAnswer done);
    void loginUser (const juce::String& email, const juce::String& password, AccountAnswer done);

    /** Posts "registration/get_user_info/" for the address in the background; done receives
        the profile the answer carries as a "userData" tree.
    */
    void requestUserInfoByEmail (const juce::String& email, AccountAnswer done);

    /** Posts the signed-in user's address and every property of the profile whose text is not
        empty in the background; the answer is dropped.
    */
    void setUserInfo (const juce::ValueTree& profile);

    /** Uploads the picture as the signed-in user's profile image in the background and tells
        the user the outcome when the answer comes; a failure is also reported by e-mail.
        Nothing is sent for a file that is missing or larger than `largestProfileImageBytes`.
    */
    void uploadProfileImage (const juce::File& image);

    /** The profile picture is an 80 × 80 JPEG; anything this large is no such picture. */
    static constexpr juce::int64 largestProfileImageBytes = 1000000;

    /** Buys a clip with the store credit (waited). True when bought or already owned. */
    bool purchaseClip (int clipId);

    /** Buys a preset pack with the store credit (waited). True only when bought now. */
    bool purchasePresetPack (int packId);

    /** Queues the report that the signed-in user bought an asset. */
    void reportAssetPurchased (int assetId);

    /** Adds a preset to a pack in the background; the answer is dropped. */
    void addPresetToPack (int presetId, int packId);

    //==============================================================================
    /** The parameters of the last catalogue search; read and written on the message thread. */
    SearchSettings searchSettings;

    /** True while the thread sends an extended request. */
    std::atomic<bool> busy { false };

    /** Percentage done of the download that reported last, 0 when none runs. */
    std::atomic<int> downloadProgress { 0 };

    /** The name of the client's thread. */
    static constexpr const char* threadName = "API connection";

    /** Answers are kept this long after they arrived. */
    static constexpr juce::uint32 responseLifetimeMs = 5000;

    /** Downloads that may run at the same time. */
    static constexpr int maximumDownloads = 10;

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void run() override;
    void timerCallback() override;
    void finished (juce::URL::DownloadTask* task, bool success) override;
    void progress (juce::URL::DownloadTask* task, juce::int64 bytesDownloaded, juce::int64 totalLength) override;

protected:
    /** Queues the usage-session announcement; the caller has claimed the process's one session. */
    void queueUsageSession();

private:
    /** Sends a waited request and keeps its answer; nothing when it could not be sent. */
    std::optional<ServiceResponse> sendAndStore (const juce::URL& request, int connectionTimeoutMs, const FileUploads& uploads = {});

    /** The purchase every store item shares: posts the user's and the item's number, keeps the
        answer and updates the credit. An "Already Owned" answer counts as success only when
        `alreadyOwnedSucceeds` is set.
    */
    bool purchase (const juce::String& path, const juce::String& itemField, int itemId, bool alreadyOwnedSucceeds);

    /** The same purchase sent by the client's thread; done hears of the outcome. */
    void purchaseInBackground (const juce::String& path, const juce::String& itemField, int itemId,
                               bool alreadyOwnedSucceeds, PurchaseDone done);

    /** The purchase's address for the signed-in user; none (and the notice) without one. */
    static std::optional<juce::URL> purchaseRequest (const juce::String& path, const juce::String& itemField, int itemId);

    /** Takes a purchase's answer: stores the new credit and tells the user the outcome. */
    bool settlePurchase (const juce::ValueTree& answer, bool alreadyOwnedSucceeds);

    /** The clip upload's address for the signed-in user and a file the store takes; none
        without either.
    */
    static std::optional<juce::URL> audioUploadRequest (const juce::File& audio, const juce::String& packName);
    static FileUploads audioUpload (const juce::File& audio);

    /** The clip information request for a file of a pack. */
    static juce::URL audioInfoAddress (const juce::String& fileName, const juce::String& packName);

    /** Posts a clip information request and downloads the clip its answer links to. */
    void downloadLinkedClip (const juce::URL& request, int connectionTimeoutMs);

    /** Queues an account request; done receives its answer as a tree of that type. */
    void queueAccountRequest (const juce::URL& request, int timeoutMs, const juce::Identifier& type, AccountAnswer done);

    /** Tells the user what became of a profile picture's upload. */
    void settleProfileImage (const juce::String& answer);

    /** The callback, called only while this client still exists. */
    std::function<void (const ServiceResponse&)> whileClientLives (std::function<void (const ServiceResponse&)> onAnswer);

    void enqueue (QueuedRequest queued);
    bool takeOldestRequest (QueuedRequest& request);
    void queueOrdinary (const juce::URL& request);
    void stopSending();

    /** Stops sending and makes the current search show one pack's items of the given kind. */
    void beginPackView (int packId, SearchSettings::Kind kind);

    std::vector<std::unique_ptr<MediaDownloadTask>> downloadTasks;
    mutable juce::CriticalSection downloadLock;

    juce::Array<QueuedRequest> requestQueue;
    juce::CriticalSection requestLock;

    juce::Array<ServiceResponse> responses;
    mutable juce::CriticalSection responseLock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (API_Adaptor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (API_Adaptor)
};
