#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "ui/widgets/HighlightAnimator.h"
#include "host/hosting/EffectsReferencer.h"

/** The program's movable card: a panel that belongs to an effects host, makes that host the
    focused one when clicked, resizes by a corner grip within fixed limits, flashes when it is
    created and leaves when the user presses Delete or Backspace on it.

    Inside a `CollapsingRowUI` a card also collapses to a 20-pixel strip and expands again: a
    click on a collapsed card expands it to its expanded width, a click in the left 20 pixels of
    an expanded one collapses it, each animated over 100 ms. The card remembers its size as the
    expanded size whenever it is at least 50 × 50.

    Message thread only.
*/
class DynamicControl  : public ColorShiftingComponent,
                        public juce::ChangeBroadcaster,
                        public juce::TooltipClient,
                        public juce::KeyListener
{
public:
    /** A card made for a known host (may be none): 400 × 100, grip limits 200–600 × 120–400. */
    DynamicControl (const juce::String& name, EffectsHost* host);

    /** A card whose host is set later through its reference: 200–500 × 100–300, dragged by hand. */
    explicit DynamicControl (const juce::String& name);

    ~DynamicControl() override;

    /** The host the card belongs to, or none. */
    EffectsHost* getHost() const noexcept                       { return hostReference->getHost(); }

    /** A new card of the same kind on the same host, owned by the caller. */
    virtual std::unique_ptr<DynamicControl> createCopy() = 0;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void focusGained (FocusChangeType) override                 { repaint(); }
    void focusLost (FocusChangeType) override                   { repaint(); }
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    juce::String getTooltip() override;

    /** The width of a collapsed card. */
    static constexpr int collapsedWidth = 20;

    bool isCollapsed() const noexcept                           { return getWidth() <= collapsedWidth; }

    /** Animates the card to its expanded width, or to the collapsed strip. */
    void expand();
    void collapse();

    /** Whether the shared animator is moving or resizing the card now. */
    bool isAnimating() const;

    int getExpandedWidth() const noexcept                       { return expandedSize.x; }
    void setExpandedWidth (int width) noexcept                  { expandedSize.x = width; }

    /** Puts the card's enable button (owned) into its place at the top left; none removes it. */
    void setEnableButton (std::unique_ptr<juce::Component> button);
    juce::Component* getEnableButton() const noexcept           { return enableButton.get(); }

    /** The reference through which the card follows its host. */
    EffectsReferencer* getHostReference() const noexcept        { return hostReference.get(); }

    /** Starts the fading highlight in the card's outline colour. */
    void flashHighlight();

    /** Called when the user removes the card with Delete or Backspace: the owner drops it.
        Without a handler the card leaves its parent and deletes itself once the key has been
        handled.
    */
    std::function<void (DynamicControl&)> onRemoveRequested;

    const juce::ComponentBoundsConstrainer& getConstrainer() const noexcept { return constrainer; }

    /** Sets the sizes the corner grip allows, for cards whose limits differ from the defaults. */
    void setSizeLimits (int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight);
    HighlightAnimator& getHighlight() noexcept                  { return highlight; }
    juce::ResizableCornerComponent& getResizeGrip() noexcept    { return *resizeGrip; }

    static const juce::String defaultTooltip;

protected:
    /** True for Delete or Backspace without Shift, Ctrl or Alt. */
    static bool isRemoveKey (const juce::KeyPress& key);

    /** Hands the card to its owner's handler, or takes it out of its parent and deletes it
        after the current event.
    */
    void requestRemoval();

    /** Covers the card while it has no host (owned). */
    std::unique_ptr<juce::Component> overlay;

    EffectsReferencer::Ptr hostReference;

private:
    void finishConstruction (bool passClicksToChildren);
    void animateToWidth (int width);
    bool isInCollapsingRow() const;

    HighlightAnimator highlight;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<juce::ResizableCornerComponent> resizeGrip;
    std::unique_ptr<juce::Component> enableButton;
    juce::Point<int> expandedSize { 50, 50 };
    juce::SharedResourcePointer<MySharedData> shared;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DynamicControl)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicControl)
};
