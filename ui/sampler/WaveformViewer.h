#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/sampler/SampleLoadCommands.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MySharedData;
class PositionIndicator;
class SamplePlayer;
class WaveNavigator;

/**
    The clip of one sample player: a coloured, mirrored level outline of the visible part over a
    measure grid, the clip's name, a glowing play head, and the empty, loading and download states.
    Below 31 pixels of height it shrinks to a progress track with a ball.

    It is also the player's touch surface: a click moves the play position, a drag scrubs at a
    speed that chases the mouse, a long drag out of the view hands an owned clip's file to other
    applications, and dropped files, file-tree items and web addresses load a clip. The "load"
    button opens the sample load menu (or unloads the clip); "unlock" shows on a store preview and
    tells the player's `unlockRequest`. Long clips get a `WaveNavigator` strip that picks the
    visible part; each play point gets a `PositionIndicator`.

    The deck's cue waveform derives from it and replaces the destructor, `mouseDown`, `paint` and
    `resized` (ending its own paint with `paintBorder`); everything else serves both.

    Message thread only. It never owns the player and holds it weakly, as do its markers and
    navigator: once the player is gone the view draws its empty state and its presses, drags,
    drops, buttons and menu results do nothing. The player's state is read as the audio thread
    leaves it.
*/
class WaveformViewer  : public ColorShiftingComponent,
                        public juce::Timer,
                        public juce::DragAndDropTarget,
                        public juce::FileDragAndDropTarget,
                        public juce::ChangeListener,
                        public juce::Button::Listener
{
public:
    explicit WaveformViewer (SamplePlayer* player);
    ~WaveformViewer() override;

    /** Binds the view to another player, or to none; the same player changes nothing. */
    void setSamplePlayer (SamplePlayer* newPlayer);
    SamplePlayer* getSamplePlayer() const noexcept              { return player.get(); }

    /** Takes the player's state over: navigator, markers, buttons, visible range; repaints. */
    void updateFromPlayer();

    /** The visible part of the clip, as shares of its length. */
    float getViewStart() const noexcept                         { return viewStart; }
    float getViewLength() const noexcept                        { return viewLength; }

    /** The first and last visible sample; both 0 without a clip. */
    juce::Range<int> getVisibleSamples() const;

    /** The sample under the view's x coordinate. */
    double sampleAt (float x) const;

    /** Where a drag wants the play position, -1 while nothing scrubs. */
    double getScrubTarget() const noexcept                      { return scrubTarget; }
    bool isDragHovering() const noexcept                        { return dragHover; }

    juce::DrawableButton& getLoadButton() noexcept              { return loadButton; }
    juce::DrawableButton& getUnlockButton() noexcept            { return unlockButton; }
    WaveNavigator* getNavigator() const noexcept                { return navigator.get(); }
    int getNumMarkers() const noexcept                          { return markers.size(); }
    PositionIndicator* getMarker (int index) const noexcept     { return markers[index]; }

    /** The commands the load menu's result goes to; null without a player. */
    SampleLoadCommands* getLoadCommands() const noexcept        { return loadCommands.get(); }

    /** The name shown on the clip: its title, else its file's name, without a preview's "_p". */
    juce::String getClipName() const;

    /** The developer's menu of the player's state: a submenu per child, "name: value" items. */
    juce::PopupMenu buildStateMenu() const;

    /** Whether a drag that has come this far hands the clip's file to other applications: an
        owned clip, the mouse off the view, further than `dragOutDistance` from the press.
    */
    bool wantsDragOut (const juce::MouseEvent& e) const;

    //==============================================================================
    /** Shows a menu and hands its result on; the framework's asynchronous menu unless a test
        sets another.
    */
    std::function<void (juce::PopupMenu, juce::PopupMenu::Options, std::function<void (int)>)> showMenu;

    /** Hands a file to other applications (copy); JUCE's external drag unless a test sets another. */
    std::function<void (const juce::File&)> dragFileOut;

    //==============================================================================
    /** Width and height below which nothing is drawn. */
    static constexpr int minimumWidth = 70, minimumHeight = 10;

    /** At this height and below only the progress track and ball are drawn. */
    static constexpr int compactHeight = 30;

    /** A drag this far (pixels) off the view hands the file out. */
    static constexpr int dragOutDistance = 200;

    /** Trail behind the play head, in tenths of a pixel per unit of speed: 15 pixels of trail
        and a glow of five trail lengths at normal speed, which reads as motion at 20 Hz repaints
        without covering a short clip's outline.
    */
    static constexpr float trailFactor = 1.5f;

    /** The play head darkens to 40 % as the player's output falls from 0 dB to this level, so
        the head pulses with what is heard; quieter counts as silence.
    */
    static constexpr float meterFloorDecibels = -48.0f;

    /** The play head's brightness factor for an output meter level (linear, 0..1): 0 at and
        below `meterFloorDecibels`, rising linearly in decibels to 1 at full scale.
    */
    static float meterFactor (float level) noexcept;

    //==============================================================================
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;

    bool isInterestedInDragSource (const SourceDetails& source) override;
    void itemDragEnter (const SourceDetails& source) override;
    void itemDragExit (const SourceDetails& source) override;
    void itemDropped (const SourceDetails& source) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

protected:
    /** The cue waveform's last paint step: the panel border and, while a drag hovers, the
        drop highlight.
    */
    void paintBorder (juce::Graphics& g);

    juce::WeakReference<SamplePlayer> player;
    juce::SharedResourcePointer<MySharedData> shared;

private:
    // Binding and layout (WaveformViewer.cpp).
    void rebuildMarkers();
    void placeMarkers();
    void refreshChildren();
    void showLoadMenu();
    bool hasClip() const;
    int clipSamples() const;

    // Mouse and drops (WaveformViewerMouse.cpp).
    void setDragHover (bool hovering);
    void loadDroppedFile (const juce::File& file);
    void loadDroppedAddress (const juce::URL& address);

    // Painting (WaveformViewerPainting.cpp).
    void paintCompact (juce::Graphics& g);
    void paintEmptyState (juce::Graphics& g);
    void paintStateText (juce::Graphics& g, const juce::String& text);
    void paintClip (juce::Graphics& g);
    void paintMeasureGrid (juce::Graphics& g, bool recordHighlight);
    juce::Path buildOutline (juce::ColourGradient& columns, bool recordHighlight);
    void paintName (juce::Graphics& g);
    void paintPlayHead (juce::Graphics& g, const juce::Path& outline, bool recordHighlight);
    void paintOverlay (juce::Graphics& g);
    void paintDropHighlight (juce::Graphics& g);
    bool isRecordHighlighted() const;

    // The view invites dragging; a press on the clip shows a pointing hand.
    static constexpr auto restingCursor = juce::MouseCursor::DraggingHandCursor;

    juce::DrawableButton unlockButton { "unlock", juce::DrawableButton::ImageFitted };
    juce::DrawableButton loadButton { "load", juce::DrawableButton::ImageFitted };
    juce::TextButton refreshButton { "refresh" };
    std::unique_ptr<WaveNavigator> navigator;
    juce::OwnedArray<PositionIndicator> markers;
    std::unique_ptr<SampleLoadCommands> loadCommands;

    double scrubTarget = -1.0;
    bool dragHover = false;
    bool draggedOut = false;
    bool downloadShown = false;
    float viewStart = 0.0f, viewLength = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformViewer)
};
