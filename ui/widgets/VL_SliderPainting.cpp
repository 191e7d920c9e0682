/*
 * Paints the slider as a bar, knob or fader from the state of its parameter. paint first deals
 * with the cases that have no body to draw, then sets the three working colours, tints them in
 * learn mode and hands over to one painter; the painters read those colours from the members, so
 * they must be set beforehand. Bars and knobs place their main mark by getValue and show
 * getProportion as a second reading, which differs during automation or while a value is pending.
 * Faders use getProportion alone.
 */
#include "ui/widgets/VL_Slider.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/ScreenGeometry.h"
#include "base/style/StyleSheet.h"
#include "ui/widgets/MidiLearnRequest.h"

namespace
{
    // The knob's travel: 270 degrees clockwise from lower left, in the framework's pie angles.
    constexpr float travelStart = 3.9269907f;
    constexpr float travelSpan = 4.712389f;

    // In radians clockwise from the top: 0 gives 225 degrees, 0.5 gives 360 (straight up) and 1
    // gives 495, which is 135 or the lower right.
    float angleOf (float proportion) noexcept        { return travelStart + travelSpan * proportion; }

    // Alphas of the translucent layers.
    constexpr juce::uint8 placeholderAlpha = 191;
    // Also used for the panel drawn without a value object and for the fading edge of the large
    // knob's cap.
    constexpr juce::uint8 disabledAlpha = 128;
    constexpr juce::uint8 bandFillAlpha = 115;
    constexpr juce::uint8 bandOutlineAlpha = 230;
    constexpr juce::uint8 trackAlpha = 178;
    constexpr juce::uint8 subRangeAlpha = 76;
    constexpr juce::uint8 automationAlpha = 191;
    constexpr juce::uint8 grooveAlpha = 191;
    constexpr juce::uint8 thumbAlpha = 178;

    // How far learn mode tints the working colours towards the glow colour.
    constexpr float learnTint = 0.3f;

    // Hovering brightens the working colours by this factor.
    constexpr float hoverBrightness = 1.3f;

    // Knobs narrower than this have no room to be drawn; below largeKnobRadius a simpler knob.
    constexpr int smallestKnobWidth = 12;
    // Compared with the radius left after the label and a margin of 2 pixels, so a large knob
    // needs a width of at least 28.
    constexpr float largeKnobRadius = 12.0f;

    // Smaller painted areas are not drawn at all.
    constexpr int smallestPaintedSize = 5;

    // A white value-object colour means the value object has none of its own.
    const juce::Colour noOwnColour { 0xffffffff };
    const juce::Colour subRangeColour { 0xffffff00 };

    // A factor below 1 darkens. The cap matters on bright colours: 0.8 times 1.3 would be 1.04 and
    // becomes 1.
    juce::Colour brighter (juce::Colour c, float factor)
    {
        return c.withBrightness (juce::jmin (1.0f, c.getBrightness() * factor));
    }

    // innerProportion is the size of the hole relative to the area: 0.8 leaves a ring one fifth of
    // the radius thick. The segment may run backwards, from a larger angle to a smaller one, as
    // the automation segment does when the value lies below the host's.
    juce::Path pieSegment (juce::Rectangle<float> area, float from, float to, float innerProportion)
    {
        juce::Path p;
        p.addPieSegment (area, from, to, innerProportion);
        return p;
    }

    void fillWith (juce::Graphics& g, const juce::Path& p, juce::Colour c)
    {
        g.setColour (c);
        g.fillPath (p);
    }

    juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> area)
    {
        return juce::ColourGradient (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false);
    }

    void outlineRounded (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom,
                         float corner, float thickness)
    {
        g.setGradientFill (verticalGradient (top, bottom, area));
        g.drawRoundedRectangle (area, corner, thickness);
    }
}

//==============================================================================
void VL_Slider::paint (juce::Graphics& g)
{
    // The parameter is held weakly, and everything further down follows the pointer without
    // another check.
    if (paramIsGone())
        return;

    if (! hasParameter())
    {
        g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId).withAlpha (placeholderAlpha));
        return;
    }

    updateShiftedColours();

    // At 5 pixels or more, the panel for a missing value object, inset by 2 on either side, keeps
    // a width and height of at least 1.
    if (getWidth() < smallestPaintedSize || getHeight() < smallestPaintedSize)
        return;

    // isEnabled covers the parents too.
    updateWorkingColours (isMouseOverOrDragging (true) && isEnabled(), ! isEnabled());

    if (param->getValueObject() == nullptr)
    {
        g.setColour (findColour (StyleSheet::schemeDeepBackgroundId).withAlpha (disabledAlpha));
        g.fillRect (2, 2, getWidth() - 4, getHeight() - 4);
        return;
    }

    // Must follow updateWorkingColours, which computes the colours from scratch and would wipe the
    // tint. Orange means the parameter already has a mapping, green that it has none yet.
    if (param->isLearning())
    {
        const auto tint = param->getNumMappings() > 0 ? learnOrange : learnGreen;
        fillColour = fillColour.interpolatedWith (tint, learnTint);
        midColour = midColour.interpolatedWith (tint, learnTint);
        darkColour = darkColour.interpolatedWith (tint, learnTint);
    }

    // The shape counts for the rotary style alone; a fader picks its direction itself.
    if (sliderStyle != juce::Slider::RotaryHorizontalVerticalDrag)
        paintFader (g);
    else if (const auto shape = getShape(); shape == Shape::square)
        paintKnob (g);
    else
        paintBar (g, shape == Shape::tall);
}

// Sets the three members from the theme's raised colour, half blended with the value object's own
// colour for the fill and a quarter for the middle tone. The dark tone takes nothing from the own
// colour.
void VL_Slider::updateWorkingColours (bool isHovering, bool isDisabled)
{
    const auto base = findColour (StyleSheet::schemeRaisedId);
    // Keeps the colours readable on dark and light themes alike: a base brightness of 0.5 gives e
    // = 0.75, hence 0.75 for the fill, 0.375 for the middle and 0.1125 for the dark tone.
    const auto e = juce::jlimit (0.65f, 0.85f, 0.2f * base.getBrightness() + 0.65f);
    const auto* valueObject = param->getValueObject();
    const auto own = valueObject != nullptr ? valueObject->getColour() : noOwnColour;

    if (own != noOwnColour)
    {
        fillColour = base.interpolatedWith (own, 0.5f).withBrightness (e).withSaturation (0.75f);
        midColour = base.interpolatedWith (own, 0.25f).withBrightness (e * 0.5f);
    }
    else
    {
        fillColour = base.withBrightness (e);
        midColour = base.withBrightness (e * 0.5f);
    }

    darkColour = base.withBrightness (e * 0.15f);

    for (auto* c : { &fillColour, &midColour, &darkColour })
    {
        if (isHovering)
            *c = brighter (*c, hoverBrightness);

        if (isDisabled)
            *c = c->withAlpha (disabledAlpha);
    }
}

//==============================================================================
void VL_Slider::paintBar (juce::Graphics& g, bool upright)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto a = param->getValue();
    const auto f = param->getProportion();

    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));

    // A value that is not finite would give rectangles without a usable size, so the bar then
    // shows just its background and frame.
    if (std::isfinite (a))
    {
        // The lower limit leaves a sliver of bar visible at zero. The band below is computed from
        // the unlimited value.
        const auto m = juce::jlimit (0.01f, 1.0f, a);

        // An upright bar fills from the bottom: its band runs between the complements.
        const auto from = upright ? 1.0f - a : a;
        const auto to = upright ? 1.0f - f : f;
        const auto lo = juce::jmin (from, to);
        const auto span = juce::jmax (from, to) - lo;

        // With h = 106 and a = 0.25 an upright bar is 25 high and starts at y = 78, ending 3
        // pixels above the bottom edge.
        const juce::Rectangle<float> value = upright ? juce::Rectangle<float> (3.0f, 3.0f + (h - 6.0f) * (1.0f - m), w - 6.0f, (h - 6.0f) * m)
                                                     : juce::Rectangle<float> (3.0f, 3.0f, (w - 6.0f) * m, h - 6.0f);
        // For the same bar with f = 0.75 the complements are 0.75 and 0.25, so the band runs from
        // y = 28 to 78 and sits exactly on top of the value.
        const juce::Rectangle<float> band = upright ? juce::Rectangle<float> (3.0f, 3.0f + (h - 6.0f) * lo, w - 6.0f, (h - 6.0f) * span)
                                                    : juce::Rectangle<float> (3.0f + (w - 6.0f) * lo, 3.0f, (w - 6.0f) * span, h - 6.0f);

        paintBarValue (g, value, band, { w * 0.5f, (h - 4.0f) * (1.0f - m) }, a != f, span);
    }

    // Drawn last, so that the frame lies over the edges of the value and the band.
    drawInsetFrame (g, *this);
}

// gradientCentre rises with the value, so the shading moves along with it. bandSpan is the
// distance between the two values as a proportion and colours the band.
void VL_Slider::paintBarValue (juce::Graphics& g, juce::Rectangle<float> value, juce::Rectangle<float> band,
                               juce::Point<float> gradientCentre, bool hasBand, float bandSpan)
{
    const juce::Point<float> gradientEdge ((float) getWidth() * 0.5f, (float) getHeight());

    g.setGradientFill (juce::ColourGradient (brighter (midColour, 0.9f), gradientCentre, midColour, gradientEdge, true));
    g.fillRect (value);

    g.setGradientFill (juce::ColourGradient (brighter (midColour, 1.1f), gradientCentre,
                                             brighter (midColour, 1.3f), gradientEdge, true));
    g.drawRect (value, 1.0f);

    if (! hasBand)
        return;

    // The band between the host's and the value object's value: automation or a pending value.
    const auto bandColour = brighter (fillColour.withSaturation (0.75f), 0.75f).withRotatedHue (0.25f * bandSpan);

    g.setColour (bandColour.withAlpha (bandFillAlpha));
    g.fillRect (band);
    g.setColour (bandColour.withAlpha (bandOutlineAlpha));
    g.drawRect (band, 1.0f);
}

//==============================================================================
juce::Point<float> VL_Slider::getLightOffset (juce::Rectangle<float> knob, float xFactor, float yFactor) const
{
    const auto monitor = ScreenGeometry::monitorAreaOf (*this).toFloat();
    const auto knobCentre = localPointToGlobal (knob.getCentre());
    const auto monitorCentre = monitor.getCentre();

    return { xFactor * (monitorCentre.x - knobCentre.x) / (monitor.getWidth() * 0.5f),
             yFactor * (monitorCentre.y - knobCentre.y) / (monitor.getHeight() * 0.5f) };
}

void VL_Slider::paintKnob (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (getHeight() < smallestDrawnKnobHeight || getWidth() < smallestKnobWidth)
        return;

    // The test is for a label that exists, not one that is visible, so the height of a hidden
    // label is still taken off.
    const auto lh = nameLabel != nullptr ? nameLabel->getHeight() : 0;
    const auto cx = w * 0.5f;
    const auto cy = (float) (lh / 2) + h * 0.5f + 1.0f;
    // Fits the knob under the label. With w = 50, h = 60 and a label of 16, cy is 39 and r is
    // min(22, 25) - 2 = 20, so the knob spans y = 19 to 59.
    const auto r = juce::jmin ((h - (float) lh) * 0.5f, w * 0.5f) - 2.0f;
    const auto a = param->getValue();

    // The radius reaches zero when the label takes nearly all the height, as with h = 20 and a
    // label of 16.
    if (! std::isfinite (a) || r <= 0.0f)
        return;

    const juce::Rectangle<float> knob (cx - r, cy - r, 2.0f * r, 2.0f * r);

    if (r >= largeKnobRadius)
        paintLargeKnob (g, knob, angleOf (a), param->getProportion());
    else
        paintSmallKnob (g, knob, angleOf (a));
}

// angle comes from getValue and sets the arc, the lit part and the pointer; x is getProportion and
// sets brightness and the far end of the automation segment. The layers are painted from the back
// forwards, so their order matters.
void VL_Slider::paintLargeKnob (juce::Graphics& g, juce::Rectangle<float> knob, float angle, float x)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto r = knob.getWidth() * 0.5f;
    const auto centre = knob.getCentre();
    const auto start = angleOf (0.0f);
    const auto end = angleOf (1.0f);
    // Puts the value arc inside the track: at r = 20 the track covers radii 12 to 20 and the arc
    // 14.4 to 18.
    const auto inset = knob.reduced (r / 10.0f);

    // Track ring, coloured by how far the value object's value has gone.
    const auto c0 = findColour (StyleSheet::schemeDeepBackgroundId).withAlpha (trackAlpha);
    const auto c1 = c0.interpolatedWith (fillColour, x * 0.6f + 0.1f);
    juce::ColourGradient track (c1, centre, c0, centre + juce::Point<float> (0.75f * r, 0.75f * r), true);
    track.addColour (0.5, c1);
    g.setGradientFill (track);
    g.fillPath (pieSegment (knob, start, end, 0.6f));

    fillWith (g, pieSegment (inset, start, angle, 0.8f), fillColour.withBrightness (x * 0.5f + 0.5f));

    const auto& full = param->getNormalisableRange();
    const auto sub = getDisplayRange();

    // Drawn just when the display range is narrower than or shifted against the full one. Its ends
    // go through the full range's own conversion, so they land where the pointer would stand for
    // those values, skew included.
    if (sub.start != full.start || sub.end != full.end)
        fillWith (g, pieSegment (inset, angleOf (full.convertTo0to1 (sub.start)), angleOf (full.convertTo0to1 (sub.end)), 0.8f),
                  subRangeColour.withAlpha (subRangeAlpha));

    if (param->isAutomationPlaying())
        fillWith (g, pieSegment (knob, angle, angleOf (x), 0.6f), fillColour.withAlpha (automationAlpha));

    // Painted after the automation segment, so a held value covers it where they overlap.
    if (param->isHeld())
        fillWith (g, pieSegment (knob, angle, angleOf (param->getHeldProportion()), 0.6f),
                  fillColour.withSaturation (0.5f).withBrightness (0.7f));

    // Shadow under the body, towards the lower right.
    const auto shadowStart = centre + juce::Point<float> (r / 5.0f, r / 5.0f);
    // The room left along the diagonal, to the right edge or to 7.5 pixels above the bottom,
    // whichever is nearer. In the 50 by 60 example above it is min(9.5, 21) = 9.5.
    const auto d = juce::jmin (h - 7.5f - centre.y - r / 5.0f, w - centre.x - r / 5.0f);
    const auto shadowEdge = darkColour.withRotatedHue (0.1f).withSaturation (1.0f)
                                      .withMultipliedBrightness (0.5f).withAlpha ((juce::uint8) 0);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black, shadowStart, shadowEdge,
                                             centre + juce::Point<float> (d, d), true));
    // Fills the whole component with the gradient. That works because the outer colour has alpha
    // 0; otherwise the ring painted before would be covered.
    g.fillAll();

    const auto light = getLightOffset (knob, -3.0f, -2.0f);

    // Body, with the travelled part lit.
    const auto body = knob.reduced (r / 3.0f);
    juce::ColourGradient bodyFill (midColour, 0.0f, 0.0f, darkColour, x * w, 0.0f, false);
    // The stop stays between 0.2 and 0.99 as x goes from 0 to 1, inside the 0 to 1 that a gradient
    // accepts.
    bodyFill.addColour (x * 0.79 + 0.2, darkColour);
    g.setGradientFill (bodyFill);
    g.fillEllipse (body);

    g.setGradientFill (juce::ColourGradient (brighter (midColour, x * 0.4f + 0.7f), 0.0f, 0.0f,
                                             brighter (midColour, x * 0.7f + 0.7f), w, 0.0f, false));
    g.fillPath (pieSegment (body, start, angle, 0.1f));

    // Cap, shifted by the light, with its rim.
    const auto cap = body + light * 1.5f;
    g.setColour (midColour);
    g.fillEllipse (cap);

    g.setGradientFill (juce::ColourGradient (fillColour, cap.getTopLeft(), darkColour.withAlpha (disabledAlpha),
                                             { 0.6f * w + light.x, 0.6f * h + light.y }, true));
    g.fillPath (pieSegment (cap, 0.0f, juce::MathConstants<float>::twoPi, 0.85f));

    // The pointer, about 10 degrees wide, covers the outer half of the cap and moves with it.
    fillWith (g, pieSegment (cap, angle - 0.09f, angle + 0.09f, 0.5f),
              fillColour.withSaturation (fillColour.getSaturation() * 0.5f));
}

// The reduced version for small radii: it has no track, sub-range, automation or held segment, so
// the pointer is the one sign of the value.
void VL_Slider::paintSmallKnob (juce::Graphics& g, juce::Rectangle<float> knob, float angle)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto r = knob.getWidth() * 0.5f;
    const auto fullCircle = juce::MathConstants<float>::twoPi;

    const auto rim = darkColour.withBrightness (0.05f).withAlpha (1.0f);
    g.setGradientFill (juce::ColourGradient (rim, 0.7f * w, 0.7f * h, rim.withAlpha (0.0f), w, h, true));
    g.fillPath (pieSegment (knob, 0.0f, fullCircle, 0.7f));

    const auto light = getLightOffset (knob, -4.0f, -3.0f);

    const auto body = knob.reduced (r / 2.0f);
    g.setGradientFill (juce::ColourGradient (darkColour.withBrightness (0.35f), 0.0f, 0.0f,
                                             darkColour.withBrightness (0.01f), w, h, true));
    g.fillEllipse (body);

    // Same size as the body and shifted by the light, so a crescent of the body stays visible as
    // its side.
    const auto moved = body + light;
    g.setColour (darkColour);
    g.fillEllipse (moved);

    g.setGradientFill (juce::ColourGradient (brighter (midColour, 1.33f), moved.getTopLeft(), midColour.withAlpha (0.0f),
                                             { 0.6f * w + light.x, 0.6f * h + light.y }, true));
    g.fillPath (pieSegment (moved, 0.0f, fullCircle, 0.85f));

    fillWith (g, pieSegment (moved, angle - 0.05f, angle + 0.05f, 0.5f), fillColour);
}

//==============================================================================
void VL_Slider::paintFader (juce::Graphics& g)
{
    auto v = param->getProportion();

    // Mirrors the thumb's position without touching the parameter.
    if (param->isInverted())
        v = 1.0f - v;

    // A square fader counts as upright.
    if (getWidth() > getHeight())
        paintWideFader (g, v);
    else
        paintUprightFader (g, v);
}

void VL_Slider::paintWideFader (juce::Graphics& g, float v)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto background = findColour (StyleSheet::schemeBackgroundId);
    const auto deep = findColour (StyleSheet::schemeDeepBackgroundId);
    const auto raised = findColour (StyleSheet::schemeRaisedId);

    const juce::Rectangle<float> groove (2.0f, (float) (getHeight() / 2 - 5), w - 4.0f, 10.0f);
    g.setColour (deep.withAlpha (grooveAlpha));
    g.fillRoundedRectangle (groove, 5.0f);
    outlineRounded (g, groove, background, findColour (StyleSheet::schemePanelId), 5.0f, 1.0f);

    // Limits the thumb's centre, then steps back half its width of 12: with w = 100, v = 1 gives x
    // = 88 and the thumb ends at 100. The inner maximum keeps the upper limit from falling below
    // the lower one when w is under 12.
    const auto x = juce::jlimit (6.0f, juce::jmax (6.0f, w - 6.0f), w * v) - 6.0f;
    const juce::Rectangle<float> thumb (x, 1.0f, 12.0f, h - 2.0f);
    g.setGradientFill (verticalGradient (background, background, thumb));
    g.fillRoundedRectangle (thumb, 5.0f);
    outlineRounded (g, thumb, raised, deep, 5.0f, 1.0f);
    // The same outline one pixel further in with the colours swapped, which gives the thumb a
    // bevelled edge.
    outlineRounded (g, { x + 1.0f, 2.0f, 10.0f, h - 4.0f }, deep, raised, 4.0f, 1.0f);
}

void VL_Slider::paintUprightFader (juce::Graphics& g, float v)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (h - 4.0f < 6.0f)
        return;

    const auto background = findColour (StyleSheet::schemeBackgroundId);
    const auto deep = findColour (StyleSheet::schemeDeepBackgroundId);
    const auto raised = findColour (StyleSheet::schemeRaisedId);
    const auto b = deep.getBrightness();

    const juce::Rectangle<float> groove (w * 0.5f - 3.0f, 2.0f, 6.0f, h - 4.0f);
    g.setColour (deep.withAlpha (grooveAlpha));
    g.fillRoundedRectangle (groove, 5.0f);
    // The brightness wraps round instead of stopping at 1, so a bright background still gets a
    // contrasting groove edge: 0.9 becomes 0.1 and 0.4.
    g.setGradientFill (juce::ColourGradient (deep.withBrightness (std::fmod (b + 0.2f, 1.0f)), w * 0.5f - 3.0f, 2.0f,
                                             deep.withBrightness (std::fmod (b + 0.5f, 1.0f)), w * 0.5f + 3.0f, h - 2.0f, false));
    g.drawRoundedRectangle (groove, 3.0f, 1.3f);

    // A twentieth of the height but at least 10 pixels: 15 at a height of 300, 10 at 150.
    const auto t = (float) juce::jmax (getHeight() / 20, 10);
    // The thumb's centre, measured from the top, hence 1 - v. At h = 300 and v = 0 it is held at
    // 291.5, so the thumb ends one pixel above the bottom.
    const auto y = juce::jlimit (t * 0.5f + 1.0f, juce::jmax (t * 0.5f + 1.0f, h - t * 0.5f - 1.0f), h * (1.0f - v));
    // Grows with the component, not the thumb. On tall faders it exceeds half the thumb's height,
    // and as the framework limits a corner to half the side, the ends come out fully round.
    const auto corner = (h - 4.0f) / 3.0f;
    const juce::Rectangle<float> thumb (1.0f, y - t * 0.5f, w - 2.0f, t);

    g.setGradientFill (juce::ColourGradient (darkColour.withAlpha (thumbAlpha), 0.0f, y,
                                             background.withAlpha (thumbAlpha), 0.0f, y + t, false));
    g.fillRoundedRectangle (thumb, corner);
    outlineRounded (g, thumb, raised, deep, corner, 1.0f);
    outlineRounded (g, { 2.0f, y - t * 0.5f + 1.0f, w - 4.0f, t - 2.0f }, deep, raised, corner, 1.0f);
}
