/*
 * Ties a sample player to its waveform view. setSamplePlayer() builds the markers, load commands
 * and navigator for one player and takes them down before the next. Change messages from the
 * player and the navigator both end in updateFromPlayer(), which rereads the visible range and
 * lays the children out again, while a timer repaints moving content and drives scrubbing. The
 * range, held as viewStart and viewLength in shares of the clip, maps pixels to samples and places
 * the markers. The player can disappear between messages, so callbacks check it before use.
 */
#include "ui/sampler/WaveformViewer.h"

#include "appdata/MySharedData.h"
#include "base/style/StyleSheet.h"
#include "library/LibraryManager.h"
#include "sampler/SamplePlayer.h"
#include "ui/sampler/PositionIndicator.h"
#include "ui/sampler/SampleDrops.h"
#include "ui/sampler/WaveNavigator.h"

namespace
{
    // The repaint and scrub rate: 20 Hz follows a play head smoothly enough.
    constexpr int timerIntervalMs = 50;

    // The small buttons: "load" in the top right corner while there is audio (else larger, in
    // the middle), "unlock" in the bottom right corner.
    constexpr int cornerButtonSize = 18, cornerButtonInset = 2;
    constexpr int smallestCentredButton = 15;
    constexpr int unlockButtonSize = 25, unlockButtonOffset = 29;
    constexpr float unlockEdgeIndent = 3.0f;

    const juce::Colour flagRed (0xFFFF0000);

    // A negative overIcon gives the button no separate image for the mouse being over it.
    void setIconImages (juce::DrawableButton& button, int normalIcon, int overIcon)
    {
        auto& sheet = StyleSheet::getInstalled();
        button.setImages (sheet.getIcon (normalIcon), overIcon >= 0 ? sheet.getIcon (overIcon) : nullptr);
    }
}

WaveformViewer::WaveformViewer (SamplePlayer* playerToShow)
    : showMenu ([] (juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> done)
                {
                    menu.showMenuAsync (options, std::move (done));
                }),
      dragFileOut ([this] (const juce::File& file) { SampleDrops::dragOut (*this, file); })
{
    hueShift = 0.01f;
    saturationFactor = 1.01f;
    brightnessFactor = 0.95f;
    hueOffset = 0.02f;

    unlockButton.setEdgeIndent ((int) unlockEdgeIndent);

    // Asks the store about the clip again; a developer's tool that is never placed.
    addChildComponent (refreshButton);
    refreshButton.setColour (StyleSheet::schemeRaisedId, flagRed);
    refreshButton.addListener (this);

    setName ("WaveformViewer");

    addAndMakeVisible (loadButton);
    loadButton.setButtonText ("load");
    loadButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                  | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    loadButton.addListener (this);
    setIconImages (loadButton, IconSet::folder, -1);
    loadButton.setWantsKeyboardFocus (false);
    loadButton.setTooltip ("Load\nLoad a sample, or manage the library");
    loadButton.setColour (juce::DrawableButton::backgroundColourId, findColour (StyleSheet::schemeBackgroundId));
    loadButton.setColour (juce::DrawableButton::backgroundOnColourId, findColour (StyleSheet::schemeBackgroundId));
    loadButton.setColour (StyleSheet::schemeTextId, flagRed);

    addAndMakeVisible (unlockButton);
    unlockButton.addListener (this);
    setIconImages (unlockButton, IconSet::lock, IconSet::price);
    unlockButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    // Stays hidden until refreshChildren() finds that the player's clip is not owned.
    unlockButton.setVisible (false);
    unlockButton.setColour (juce::DrawableButton::backgroundColourId, findColour (StyleSheet::schemePanelId));
    unlockButton.setTooltip ("Purchase Audio");

    setMouseCursor (restingCursor);
    // Comes after the button setup, because for a new player it sets the load button's toggle
    // state and lays out the children.
    setSamplePlayer (playerToShow);
    viewStart = 0.0f;
    viewLength = 1.0f;
    startTimer (timerIntervalMs);
    setOpaque (true);

    if (player != nullptr)
        updateFromPlayer();
}

WaveformViewer::~WaveformViewer()
{
    stopTimer();

    // A player that went first is no longer told that the view stops listening.
    if (auto* alive = player.get())
        alive->removeChangeListener (this);

    if (navigator != nullptr)
        navigator->removeChangeListener (this);
}

//==============================================================================
void WaveformViewer::setSamplePlayer (SamplePlayer* newPlayer)
{
    // Setting the same player again keeps its markers, navigator and load commands, and with them
    // the navigator's current range.
    if (newPlayer == player)
        return;

    for (auto* marker : markers)
        removeChildComponent (marker);

    // The array owns the markers, so clearing it deletes them; each one was built on the old
    // player.
    markers.clear();

    if (navigator != nullptr)
    {
        navigator->removeChangeListener (this);
        removeChildComponent (navigator.get());
    }

    // Has to happen before the pointer is overwritten, or the old player would go on sending its
    // changes to this view.
    if (auto* alive = player.get())
        alive->removeChangeListener (this);

    player = newPlayer;

    // The navigator and the commands refer to their player: they go with it.
    navigator.reset();
    loadCommands.reset();

    if (player != nullptr)
    {
        player->addChangeListener (this);
        loadButton.setToggleState (player->hasAudio(), juce::dontSendNotification);
        loadCommands = std::make_unique<SampleLoadCommands> (*player);
        rebuildMarkers();

        navigator = std::make_unique<WaveNavigator> (*player);
        addChildComponent (*navigator);
        navigator->addChangeListener (this);
    }

    // Runs for a null player too, in which case refreshChildren() hides both buttons.
    resized();
}

// Adds one hidden marker per play point; placeMarkers() decides later whether and where each
// appears. Needs a live player and an empty marker array, since it only appends.
void WaveformViewer::rebuildMarkers()
{
    for (int i = 0; i < SamplePlayer::numPlayPoints; ++i)
    {
        auto* marker = markers.add (std::make_unique<PositionIndicator> (*player, i));
        marker->setMode (PositionIndicator::playPointMode);
        marker->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        marker->setWantsKeyboardFocus (true);
        addChildComponent (*marker);
    }
}

void WaveformViewer::updateFromPlayer()
{
    if (player == nullptr)
        return;

    // The navigator's range counts only for a long clip. Any other clip is shown whole, from 0 to
    // 1, whatever range the navigator last held.
    if (player->isLongClip() && navigator != nullptr)
    {
        viewStart = (float) navigator->getVisibleStart();
        viewLength = (float) navigator->getVisibleLength();
    }
    else
    {
        viewStart = 0.0f;
        viewLength = 1.0f;
    }

    loadButton.setToggleState (player->hasAudio(), juce::dontSendNotification);
    // The layout is redone because audio, ownership, clip length and the new range all affect
    // which children show and where.
    resized();
    repaint();
}

//==============================================================================
void WaveformViewer::resized()
{
    refreshChildren();
}

// Places and shows the children according to the player's state and the view's height. It runs on
// every resize, on every player or navigator change, and from the timer when a download starts or
// ends.
void WaveformViewer::refreshChildren()
{
    // The compact track has room for nothing but itself.
    const auto compact = getHeight() <= compactHeight;
    // A compact view is not opaque, so the parent gets painted behind it.
    setOpaque (! compact);

    if (player == nullptr)
    {
        loadButton.setVisible (false);
        unlockButton.setVisible (false);
        return;
    }

    const auto w = getWidth();
    const auto h = getHeight();

    if (player->hasAudio())
    {
        loadButton.setBounds (w - cornerButtonSize - cornerButtonInset, cornerButtonInset, cornerButtonSize, cornerButtonSize);
    }
    else
    {
        // In a view of 400 x 120 the side is 30 and the button sits at (185, 30), its lower edge
        // on the vertical middle. Below a height of 60 the minimum size takes over.
        const auto side = juce::jmax (smallestCentredButton, h / 4);
        loadButton.setBounds (w / 2 - side / 2, h / 2 - side, side, side);
    }

    // The download pie takes the middle while a clip is on its way.
    downloadShown = player->isDownloading();
    // A player that already has audio keeps its button during a download, because the button then
    // sits in the corner, clear of the middle.
    loadButton.setVisible (! compact && ! (downloadShown && ! player->hasAudio()));

    const auto preview = ! player->isOwned();
    unlockButton.setBounds (w - unlockButtonOffset, h - unlockButtonOffset, unlockButtonSize, unlockButtonSize);
    unlockButton.setVisible (preview && ! compact);

    // The navigator's strip covers the same corner, so the button is raised above it; passing
    // false leaves the keyboard focus where it is.
    if (preview)
        unlockButton.toFront (false);

    if (navigator != nullptr)
    {
        // The strip takes the bottom quarter of the view, inset by one pixel at each side.
        navigator->setBounds (1, h * 3 / 4, w - 2, h / 4);
        navigator->setVisible (player->isLongClip() && ! compact);
    }

    placeMarkers();
}

// Hides every marker, or lets each one place itself for the current visible range. It must run
// again whenever the range, the height or the looping state changes.
void WaveformViewer::placeMarkers()
{
    // A looping clip plays its loop whatever the play points say.
    const auto hidden = getHeight() <= compactHeight || ! hasClip() || player->isLooping();

    for (int i = markers.size(); --i >= 0;)
    {
        if (hidden)
            markers.getUnchecked (i)->setVisible (false);
        else
            markers.getUnchecked (i)->updatePosition (viewStart, viewLength);
    }
}

//==============================================================================
bool WaveformViewer::hasClip() const
{
    return clipSamples() > 0;
}

int WaveformViewer::clipSamples() const
{
    // The clip holds no samples for the view while it is being read.
    return player != nullptr ? player->clipLength() : 0;
}

// With 1000 samples, viewStart 0.25 and viewLength 0.5 the range is 250 to 750. Without a clip it
// is empty.
juce::Range<int> WaveformViewer::getVisibleSamples() const
{
    const auto n = clipSamples();
    const auto first = (int) ((float) n * viewStart);
    return { first, (int) ((float) n * viewLength + (float) first) };
}

double WaveformViewer::sampleAt (float x) const
{
    // Keeps the division defined while the view has no width.
    const auto w = juce::jmax (1, getWidth());
    return (double) ((float) clipSamples() * (x / (float) w * viewLength + viewStart));
}

//==============================================================================
void WaveformViewer::timerCallback()
{
    // The commands' file chooser would hand its answer to a player that is gone.
    if (player == nullptr)
    {
        loadCommands.reset();
        return;
    }

    const auto downloading = player->isDownloading();

    // Only moving content needs the steady repaint; an idle view is redrawn through change
    // messages instead.
    if (player->isPlayingForDeck() || player->recording.load() || downloading)
        repaint();

    // downloadShown holds the state of the last layout, so the children are laid out again only
    // when a download starts or ends, not on every tick.
    if (downloading != downloadShown)
        refreshChildren();

    // The player chases the scrub target at a speed that would reach it in a quarter second.
    if (scrubTarget != -1.0)
        player->chasePosition (scrubTarget);
}

// The sender does not matter, as player and navigator need the same refresh. updateFromPlayer()
// only reads the navigator's range and never sets it, so the messages cannot loop.
void WaveformViewer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateFromPlayer();
}

void WaveformViewer::buttonClicked (juce::Button* button)
{
    if (player == nullptr)
        return;

    if (button == &loadButton)
    {
        // One button has two roles: with audio present it stops and resets the player, otherwise
        // it opens the load menu.
        if (player->hasAudio())
        {
            player->stopAndReset();
            loadButton.setToggleState (false, juce::dontSendNotification);
        }
        else
        {
            showLoadMenu();
        }
    }
    else if (button == &unlockButton)
    {
        // The view only broadcasts the request; acting on it is left to the listeners of
        // unlockRequest.
        player->unlockRequest.sendChangeMessage();
    }
    else if (button == &refreshButton)
    {
        player->requestAssetAudioInfo (true);
    }
}

void WaveformViewer::showLoadMenu()
{
    auto* library = shared->getLibraryManager();

    if (library == nullptr)
        return;

    // The menu answers asynchronously, so the callback holds a SafePointer, which becomes null
    // when the view is deleted, instead of a plain this.
    juce::Component::SafePointer<WaveformViewer> safe (this);

    showMenu (SampleLoadCommands::buildLoadMenu (*library),
              juce::PopupMenu::Options().withTargetComponent (&loadButton),
              [safe] (int result)
              {
                  // The view (and with it the player's commands) may have gone meanwhile.
                  auto* view = safe.getComponent();

                  if (view == nullptr || view->loadCommands == nullptr || view->player == nullptr)
                      return;

                  view->loadCommands->handleLoadMenuResult (result);

                  // The player is tested again after the command has run. The button turns on only
                  // if audio is there by now; otherwise updateFromPlayer() sets it on a later
                  // change message.
                  if (view->player != nullptr && view->player->hasAudio())
                      view->loadButton.setToggleState (true, juce::dontSendNotification);
              });
}

// Lists the player's state tree as text: a submenu with the properties of each direct child, then
// the tree's own properties. Deeper levels are not listed, and without a player the menu is empty.
juce::PopupMenu WaveformViewer::buildStateMenu() const
{
    juce::PopupMenu menu;

    if (player == nullptr)
        return menu;

    // Every item needs an id of its own to be shown as a plain item; what is chosen is ignored.
    int itemId = 0;

    // The counter is captured by reference, so ids run on across all submenus: if the first child
    // has two properties they get 1 and 2, and the next item gets 3. Counting up before use avoids
    // 0, which JUCE reserves for a dismissed menu.
    const auto itemsOf = [&itemId] (juce::PopupMenu& target, const juce::ValueTree& tree)
    {
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            target.addItem (++itemId, name.toString() + ": " + tree[name].toString());
        }
    };

    const auto& state = player->stateTree;

    for (const auto& child : state)
    {
        juce::PopupMenu sub;
        itemsOf (sub, child);
        menu.addSubMenu (child.getType().toString(), sub);
    }

    itemsOf (menu, state);
    return menu;
}
