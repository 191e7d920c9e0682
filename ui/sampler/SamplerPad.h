#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "sampler/SamplePlayer.h"
#include "ui/sampler/SampleLoadCommands.h"

#include <functional>

class MySharedData;

/**
    One tile of the pads grid, bound to one sample player: a press in its upper-left hot area
    fires the player's launch parameter (or, with nothing to play, opens the sample load menu);
    any press selects the player. A right press offers "Load" and "Midi Learn" for the launch
    parameter. Dropped files, paths, web addresses and plug-in identifiers load a clip or add a
    plug-in to the player's effects; an owned clip's file can be dragged out to other
    applications.

    It shows the player's state as a lit, coloured tile with the state icon and a live landscape
    of the clip's level around the play position (or a ring while a download runs), repainted
    every 50 ms and on every change message of the player.

    The player and its launch parameter are held weakly: once the player has gone the pad
    shows nothing and takes no press, drop or drag, and its menus' results do nothing. Message
    thread only.
*/
class SamplerPad  : public ColorShiftingComponent,
                    public juce::Timer,
                    public juce::ChangeListener,
                    public juce::DragAndDropTarget,
                    public juce::FileDragAndDropTarget
{
public:
    explicit SamplerPad (SamplePlayer& player);
    ~SamplerPad() override;

    /** The player shown, and its launch parameter; null once they have gone. */
    SamplePlayer* getPlayer() const noexcept                    { return player.get(); }
    MidiParam* getLaunchParameter() const noexcept              { return launchParameter.get(); }
    bool isDragHovering() const noexcept                        { return dragHover; }

    /** Whether a point lies in the hot area: the open upper-left 55 % of the pad each way. */
    bool isInHotArea (juce::Point<float> point) const noexcept;

    /** Whether a drag that has come this far hands the clip's file to other applications. */
    bool wantsDragOut (const juce::MouseEvent& e) const;

    /** The right press's menu: "Load" (the sample load menu) and "Midi Learn". */
    juce::PopupMenu buildPadMenu() const;

    /** What a result of either menu does: the load commands first, then the launch
        parameter's learn items. 0 (dismissed) does nothing.
    */
    void handleMenuResult (int result);

    /** The level landscape of the clip around the play position, standing on 3H/4 with its
        half-height reflection below; empty without a ready clip.
    */
    juce::Path buildLandscape() const;

    /** Shows a menu and hands its result on; the framework's asynchronous menu unless a test
        sets another.
    */
    std::function<void (juce::PopupMenu, juce::PopupMenu::Options, std::function<void (int)>)> showMenu;

    /** Hands a file to other applications; JUCE's external drag unless a test sets another. */
    std::function<void (const juce::File&)> dragFileOut;

    /** A drag this far (pixels) off the pad hands the file out. */
    static constexpr int dragOutDistance = 100;

    /** The landscape's range: this level and below lies flat on its base line. */
    static constexpr float floorDecibels = -60.0f;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    void timerCallback() override                               { repaint(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails&) override          { setDragHover (true); }
    void itemDragExit (const SourceDetails&) override           { setDragHover (false); }
    void itemDropped (const SourceDetails& source) override;
    bool shouldDrawDragImageWhenOver() override                 { return true; }

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray&, int, int) override { setDragHover (true); }
    void fileDragExit (const juce::StringArray&) override       { setDragHover (false); }
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    void setDragHover (bool hovering);
    void endGesture();
    void showLoadMenu (juce::Point<int> where);
    void showAsyncMenu (juce::PopupMenu menu, juce::Point<int> where);
    void addPluginByIdentifier (const juce::String& identifier);
    bool isSelected() const;

    void paintBody (juce::Graphics& g, juce::Colour n);
    void paintRim (juce::Graphics& g, juce::Colour n);
    bool paintDownloadRing (juce::Graphics& g, juce::Colour n);
    void paintLandscape (juce::Graphics& g, juce::Colour state);
    void paintIcon (juce::Graphics& g, juce::Colour n);

    // The body's radial fill is the costliest step of a frame; it is kept as an image and drawn
    // anew only when its colour, light point or size changes (a waiting pad's never do).
    juce::Image bodyImage;
    juce::Colour bodyColour;
    juce::Point<float> bodyLight;

    juce::WeakReference<MidiParam> launchParameter;
    juce::WeakReference<SamplePlayer> player;
    juce::SharedResourcePointer<MySharedData> shared;
    SampleLoadCommands loadCommands;
    bool dragHover = false;
    bool gestureOpen = false;
    bool draggedOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerPad)
};
