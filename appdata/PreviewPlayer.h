#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>

/** What the shared data knows of the preview player: a source the root processor prepares with
    the device rate and mixes into the end of every block, and the calls a browser makes to play
    the start of a file or a store link.

    The shared data owns one player per module but cannot build it: the player decodes audio and
    belongs to the sampler, a higher layer. The sampler installs a maker at start-up
    (`AudioPlayer::installAsPreviewPlayer`); until one is installed the module has no preview.
*/
class PreviewPlayer : public juce::AudioSource
{
public:
    using Maker = std::function<std::unique_ptr<PreviewPlayer>()>;

    /** Installs the maker the shared data asks when it first needs a player. */
    static void setMaker (Maker newMaker);

    /** A new player from the installed maker, or none when no maker is installed. */
    static std::unique_ptr<PreviewPlayer> make();

    //==============================================================================
    /** Takes a full path or a web address: a file is loaded and played from its start, a web
        address only recorded (`playFromUrl` plays it).
    */
    virtual void setSource (const juce::String& fullPathOrAddress) = 0;

    /** Plays the start of a web link; blocks the caller for the read. */
    virtual void playFromUrl (const juce::URL& address) = 0;

    /** Silences a playing preview; when already silent, forgets the source. */
    virtual void stop() = 0;

    /** Ends the preview at the next block; true when one was playing. */
    virtual bool stopPreview() noexcept = 0;

    virtual bool isPreviewing() const noexcept = 0;

    /** The playing source (a link or a file's full path), empty when idle. */
    virtual juce::String currentPreviewSource() const = 0;

    /** How many output samples a preview lasts at the prepared rate. */
    virtual int getMaxPreviewSamples() const noexcept = 0;
};
