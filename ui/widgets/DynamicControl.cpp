/*
 * Builds, draws and removes the card, and turns clicks and keys into collapsing, expanding or
 * removal. Both constructors end in finishConstruction, whose setSize already runs resized, so the
 * grip has to exist before that call. resized remembers the expanded size, and expand later
 * animates back to that width. While the shared animator moves the card, resized stops remembering
 * and paint draws nothing. Removal keys run through keyPressed to requestRemoval, after which the
 * card may be gone.
 */
#include "ui/widgets/DynamicControl.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "host/chain/EffectsHost.h"
#include "ui/widgets/CollapsingRowUI.h"

namespace
{
    constexpr int gripSize = 12;
    constexpr int smallestGripSide = 50;

    // A card at least this large in both directions is expanded; its size is remembered.
    constexpr int smallestExpandedSide = 50;

    // A press that moved less than this is a click that collapses or expands.
    constexpr int clickMovement = 15;
    constexpr int collapseAnimationMs = 100;

    // It ends at 2 + 16 = 18 pixels, so the button still fits inside the 20-pixel collapsed strip.
    const juce::Rectangle<int> enableButtonPlace { 2, 2, 16, 16 };

    constexpr float cornerSize = 4.0f;
    constexpr float hoverBrightening = 1.3f, windowBrightening = 1.5f;
    constexpr float nameFontHeight = 12.0f;

    // A strip this narrow shows its name along its edge only.
    constexpr int narrowStripWidth = 20;

    // From 0.7, a fall of 8 % per tick reaches the end level of 0.05 at the 32nd tick, so a flash
    // lasts about 32 × 66 ms, or 2.1 seconds.
    constexpr float flashLevel = 0.7f;
    constexpr int flashTickMs = 66;

    // The host name runs up the left edge.
    constexpr float leftEdgeAngle = -1.57f;
}

const juce::String DynamicControl::defaultTooltip { "Dynamic Control\n select a control to view" };

// The reference object is created even when host is null, because getHost goes through
// hostReference without checking it.
DynamicControl::DynamicControl (const juce::String& name, EffectsHost* host)
    : hostReference (new EffectsReferencer (host))
{
    addAndMakeVisible (highlight);
    setName (name);
    constrainer.setSizeLimits (200, 120, 600, 400);
    // The grip keeps the constrainer's address, so the constrainer must outlive it.
    resizeGrip = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*resizeGrip);

    finishConstruction (true);
    saturationFactor = 1.01f;
    hueShift = -0.05f;
}

DynamicControl::DynamicControl (const juce::String& name)
    : hostReference (new EffectsReferencer())
{
    addAndMakeVisible (highlight);
    setName (name);
    constrainer.setSizeLimits (200, 100, 500, 300);
    resizeGrip = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    resizeGrip->setWantsKeyboardFocus (false);
    addAndMakeVisible (*resizeGrip);

    finishConstruction (false);
    // Keys now arrive through the listener overload first; when it returns true, the plain
    // keyPressed is not called for the same key.
    addKeyListener (this);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    saturationFactor = 1.05f;
    hueShift = -0.3f;
}

void DynamicControl::finishConstruction (bool passClicksToChildren)
{
    // Listening to nested children as well lets a press on any child reach mouseDown and mouseUp,
    // with positions relative to that child.
    addMouseListener (this, true);
    setRepaintsOnMouseActivity (true);
    setInterceptsMouseClicks (true, passClicksToChildren);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    // This replaces the initial 50 × 50 expanded size with 400 × 100. The constrainer governs only
    // drags of the grip, so a height below its minimum is kept here.
    setSize (400, 100);
    flashHighlight();
}

DynamicControl::~DynamicControl()
{
    // Passing false leaves the bounds as they are; jumping to the final bounds would call resized
    // on a card being destroyed.
    shared->animator.cancelAnimation (this, false);
    removeKeyListener (this);
    resizeGrip.reset();
    overlay.reset();
}

void DynamicControl::setSizeLimits (int minimumWidth, int minimumHeight, int maximumWidth, int maximumHeight)
{
    // The current size stays as it is; the new limits take effect at the next drag of the grip.
    constrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
}

void DynamicControl::flashHighlight()
{
    highlight.flash (findColour (StyleSheet::schemeOutlineId), flashLevel, flashTickMs);
}

//==============================================================================
void DynamicControl::mouseDown (const juce::MouseEvent&)
{
    if (auto* host = getHost())
        host->updateExtras();
}

void DynamicControl::mouseUp (const juce::MouseEvent& e)
{
    if (! isInCollapsingRow() || e.getDistanceFromDragStart() >= clickMovement)
        return;

    // The enable button sits in the collapsing strip; pressing it only switches.
    if (enableButton != nullptr && (e.eventComponent == enableButton.get() || enableButton->isParentOf (e.eventComponent)))
        return;

    // The position is converted to the card's own coordinates because the event may come from a
    // child: 5 pixels into a child at x = 100 counts as 105, outside the strip. On the card itself
    // x = 19 collapses and x = 20 does not.
    if (isCollapsed())
        expand();
    else if (e.getEventRelativeTo (this).x < collapsedWidth)
        collapse();
}

bool DynamicControl::isInCollapsingRow() const
{
    return dynamic_cast<CollapsingRowUI*> (getParentComponent()) != nullptr;
}

void DynamicControl::expand()       { animateToWidth (expandedSize.x); }
void DynamicControl::collapse()     { animateToWidth (collapsedWidth); }

void DynamicControl::animateToWidth (int width)
{
    // Only the width changes, at constant speed; position and height stay.
    shared->animator.animateComponent (this, getBounds().withWidth (width), 1.0f, collapseAnimationMs, false, 1.0, 1.0);
}

bool DynamicControl::isAnimating() const
{
    // The animator takes a non-const pointer but only looks the card up, so the cast changes
    // nothing.
    return shared->animator.isAnimating (const_cast<DynamicControl*> (this));
}

void DynamicControl::setEnableButton (std::unique_ptr<juce::Component> button)
{
    // The old button leaves the card before the assignment below deletes it.
    if (enableButton != nullptr)
        removeChildComponent (enableButton.get());

    enableButton = std::move (button);

    if (enableButton != nullptr)
    {
        addAndMakeVisible (*enableButton);
        enableButton->setBounds (enableButtonPlace);
    }
}

juce::String DynamicControl::getTooltip()
{
    return defaultTooltip;
}

bool DynamicControl::isRemoveKey (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto mods = key.getModifiers();
    return (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
}

bool DynamicControl::keyPressed (const juce::KeyPress& key)
{
    return keyPressed (key, this);
}

bool DynamicControl::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // A card registered as key listener on another component ignores that component's keys, since
    // origin is then not this card.
    if (origin != this || ! isRemoveKey (key))
        return false;

    requestRemoval();
    return true;
}

void DynamicControl::requestRemoval()
{
    if (onRemoveRequested != nullptr)
    {
        // The handler may delete the card, so neither this method nor keyPressed touches a member
        // afterwards.
        onRemoveRequested (*this);
        return;
    }

    // Nothing owns the card but its parent: it goes once the key event is over.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    // Deletion waits because the card is still handling its key. If something else deletes it
    // first, the safe pointer is null and the delete does nothing.
    juce::MessageManager::callAsync ([card = juce::Component::SafePointer<DynamicControl> (this)]
                                     {
                                         delete card.getComponent();
                                     });
}

//==============================================================================
void DynamicControl::resized()
{
    const auto w = getWidth(), h = getHeight();

    // Without the animation test, a card collapsing from 400 to 20 would remember a width it
    // passes through, such as 200, and expand only to that.
    if (w >= smallestExpandedSide && h >= smallestExpandedSide && ! isAnimating())
        expandedSize = { w, h };

    if (enableButton != nullptr)
        enableButton->setBounds (enableButtonPlace);
    resizeGrip->setVisible (w >= smallestGripSide && h >= smallestGripSide);
    resizeGrip->setBounds (w - gripSize, h - gripSize, gripSize, gripSize);

    if (overlay != nullptr)
    {
        // This class updates the cover only here, so a change of host shows after the next call of
        // resized.
        overlay->setVisible (getHost() == nullptr);

        if (overlay->isVisible())
        {
            overlay->toFront (false);
            overlay->setBounds (getLocalBounds());
        }
    }

    highlight.setBounds (getLocalBounds());
    repaint();
}

void DynamicControl::paint (juce::Graphics& g)
{
    if (isAnimating())
        return;

    updateShiftedColours();

    const auto w = (float) getWidth(), h = (float) getHeight();
    // A 400 × 100 card gives 500 / 15000, a thirtieth of a full hue turn between its corners.
    const auto gradientHue = (w + h) / 15000.0f;

    auto fill = findColour (StyleSheet::schemePanelId), outline = findColour (StyleSheet::schemeOutlineId);
    auto fillEnd = fill.withRotatedHue (gradientHue), outlineEnd = outline.withRotatedHue (gradientHue);

    // The end colours were derived above, so hovering brightens only the top-left end of each
    // gradient. The pointer over a child counts too.
    if (isMouseOverOrDragging (true))
    {
        fill = fill.withMultipliedBrightness (hoverBrightening);
        outline = outline.withMultipliedBrightness (hoverBrightening);
    }

    if (isOnDesktop())
    {
        fill = fill.withMultipliedBrightness (windowBrightening);
        outline = outline.withMultipliedBrightness (windowBrightening);
        outlineEnd = outlineEnd.withMultipliedBrightness (windowBrightening);
    }

    g.setGradientFill (juce::ColourGradient (fill, 0.0f, 0.0f, fillEnd, w, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);
    g.setGradientFill (juce::ColourGradient (outline, 0.0f, 0.0f, outlineEnd, w, h, false));
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, cornerSize, 1.0f);

    g.setColour (findColour (StyleSheet::schemeDimTextId));
    // Turns the text a quarter anticlockwise about a point near the bottom left corner. At h = 100
    // it fills x 0 to 20 and y 18 to 98, just below the enable button. The saved state keeps the
    // rotation from later drawing.
    const auto edgeText = [&g, h] (const juce::String& text)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::rotation (leftEdgeAngle, 10.0f, h - 10.0f));
        g.drawText (text, juce::Rectangle<float> (2.0f, h - 20.0f, h - 20.0f, 20.0f), juce::Justification::centred, false);
    };

    if (getWidth() > narrowStripWidth)
    {
        // A long name shrinks and narrows to stay whole in its corner.
        drawFittedLine (g, getName(), { 20, 4, 100, 15 }, juce::Font (nameFontHeight, juce::Font::italic),
                        juce::Justification::centredLeft, 0.0f, smallestTextHeightFor (*this));

        if (auto* host = getHost())
        {
            g.setFont (juce::Font (nameFontHeight));
            edgeText (host->hostName.toString());
        }

        return;
    }

    // A collapsed card without a name shows the label of its host reference instead.
    const auto name = getName().isNotEmpty() ? getName() : hostReference->label.toString();
    g.setFont (juce::Font (nameFontHeight));

    if (getHeight() > narrowStripWidth)
        edgeText (name);
    else
        g.drawText (name, juce::Rectangle<float> (0.0f, 0.0f, w, 20.0f), juce::Justification::centred, false);
}
