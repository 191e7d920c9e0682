#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class API_Adaptor;

/** One tile of the search results' pack column: the pack's artwork, name, entry count and price,
    and three buttons: explore (list the pack's presets or clips), unlock (buy the pack with the
    store credit) and download (the pack's installer, when it has one).

    The tile reads its pack on every paint. The artwork is fetched from the store when it is not
    cached, decoded once it is, and kept with its alphas halved so the name stays readable over
    it. The packs "All" and "User" are the library's own lists: they show neither count nor
    price and cannot be explored or unlocked.
*/
class PackItem  : public ColorShiftingComponent,
                  private juce::ValueTree::Listener
{
public:
    explicit PackItem (juce::ValueTree packTree);
    ~PackItem() override;

    /** Lists the pack's clips (a producer's pack) or presets through the service client; the
        results arrive in the search layout's result tree.
    */
    void explore();

    /** Buys the pack in the background; the service client tells the user how it went when the
        answer comes.
    */
    void unlock();

    /** Downloads the pack's installer when its link is a web address. */
    void download();

    /** Whether the pack is one of the library's own lists rather than a store pack. */
    bool isLibraryList() const;

    /** The price as shown: "FREE", or "$" and the whole price. */
    juce::String priceText() const;

    const juce::ValueTree& getPack() const noexcept     { return pack; }
    const juce::String& getArtworkPath() const noexcept { return artworkPath; }
    const juce::Image& getArtwork() const noexcept      { return artwork; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Set by the column for its selected pack. */
    bool selected = false;

    juce::DrawableButton exploreButton { "view", juce::DrawableButton::ImageFitted },
                         unlockButton { "buy", juce::DrawableButton::ImageFitted },
                         downloadButton { "download", juce::DrawableButton::ImageFitted };

private:
    /** Shows the download button exactly while the pack has an installer link; a later answer
        that brings the link shows it at once.
    */
    void showDownloadWhenInstallable();
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::String artworkLink() const;
    void loadArtwork();
    void drawCountAndPrice (juce::Graphics& g);
    void fetchWhenMissing (const juce::URL& link);

    juce::ValueTree pack;
    juce::String artworkPath;
    juce::Image artwork;

    // The artwork link whose downloads did not decode, and how many did not.
    juce::String refusedArtworkLink;
    int refusedArtworkCount = 0;

    juce::SharedResourcePointer<MySharedData> shared;
    API_Adaptor* serviceClient = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackItem)
};
