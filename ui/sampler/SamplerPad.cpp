/*
 * Makes one pad a launch button, a drop target and a live picture of its player. A press in the
 * hot area raises the launch parameter and the release lowers it again, inside one gesture; a
 * right press or a press on an empty player opens a menu instead, whose result comes back later
 * through `handleMenuResult`. Dropped files and addresses go to the player, and other dropped text
 * is looked up as a plugin for its effects. A timer drives the repainting, and each paint reads
 * the player's state afresh, so nothing but the body image is kept between paints.
 */
#include "ui/sampler/SamplerPad.h"

#include "appdata/MySharedData.h"
#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "host/chain/EffectsHost.h"
#include "library/LibraryManager.h"
#include "sampler/SamplePlayer.h"
#include "ui/sampler/SampleDrops.h"

#include <cmath>

namespace
{
    // The repaint rate that keeps the landscape moving with the play position.
    constexpr int repaintIntervalMs = 50;

    // The hot area: this share of the width and of the height from the top left.
    constexpr float hotShare = 0.55f;

    constexpr float cornerSize = 4.0f;

    // Tints of the body and rim, of a hovered pad and of a hovered icon.
    constexpr float hoverBrightening = 1.3f, bodyLightening = 0.8f, bodyShade = 0.4f, rimLight = 1.5f, hueStep = 0.1f;
    constexpr float iconBoost = 1.6f, iconHueStep = 0.05f, iconFillLight = 1.5f, iconOutlineShade = 0.6f, iconStroke = 4.0f;

    // A pad that is drop-hovered or selected turns this far towards gold.
    const juce::Colour gold (0xFFFFD700);
    constexpr float goldMix = 0.6f;

    // The download ring: its hole's share of the ring, and its hue turn per share done.
    constexpr float ringHole = 0.75f, ringHueStep = 0.2f;

    // The landscape spans a quarter measure; its colour follows the output level.
    constexpr double landscapeMeasures = 0.25;
    const juce::Colour levelGreen (0xFF008000), recordingRed (0xFFFF0000);
    constexpr float shownLandscape = 0.6f, otherLandscape = 0.4f, lightSchemeLift = 1.3f, recordingMix = 0.9f;
    // About 5 percent of 255, so fill and outline nearly vanish at the pad's sides.
    constexpr juce::uint8 edgeAlpha = 13;
    constexpr float landscapeStroke = 1.7f;

    /** The brightness of c multiplied, then its saturation, each at most 1. */
    juce::Colour boosted (juce::Colour c, float factor)
    {
        c = withBrightnessTimes (c, factor);
        return c.withSaturation (juce::jmin (1.0f, c.getSaturation() * factor));
    }
}

SamplerPad::SamplerPad (SamplePlayer& playerToShow)
    : showMenu ([] (juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> done)
                {
                    menu.showMenuAsync (options, std::move (done));
                }),
      dragFileOut ([this] (const juce::File& file) { SampleDrops::dragOut (*this, file); }),
      launchParameter (playerToShow.param (SamplePlayer::launchIndex)),
      player (&playerToShow),
      loadCommands (playerToShow)
{
    hueShift = 0.01f;
    saturationFactor = 1.01f;
    brightnessFactor = 0.95f;
    hueOffset = 0.02f;

    setWantsKeyboardFocus (true);
    playerToShow.addChangeListener (this);
    startTimer (repaintIntervalMs);
}

// The timer stops first so that no tick meets a half-destroyed pad, and a gesture still open is
// closed so that its begin does not stay without an end.
SamplerPad::~SamplerPad()
{
    stopTimer();
    endGesture();

    if (player != nullptr)
        player->removeChangeListener (this);
}

// The borders are excluded: on a pad of 100 by 80 the area is x between 0 and 55 and y between 0
// and 44. Presses and the icon's highlight share this test, so what lights up is what reacts.
bool SamplerPad::isInHotArea (juce::Point<float> point) const noexcept
{
    return point.x > 0.0f && point.x < hotShare * (float) getWidth()
        && point.y > 0.0f && point.y < hotShare * (float) getHeight();
}

bool SamplerPad::isSelected() const
{
    return player != nullptr && player->isShownInEffectsView();
}

//==============================================================================
void SamplerPad::mouseEnter (const juce::MouseEvent& e)
{
    ColorShiftingComponent::mouseEnter (e);
    repaint();
}

void SamplerPad::mouseExit (const juce::MouseEvent& e)
{
    ColorShiftingComponent::mouseExit (e);
    // The release has often ended the gesture already; the call then just resets the cursor.
    endGesture();
    setDragHover (false);
}

void SamplerPad::mouseDown (const juce::MouseEvent& e)
{
    // Each press may start one drag to other applications; `mouseDrag` sets the flag.
    draggedOut = false;

    if (player == nullptr)
        return;

    // A player without parameters has no menu: its right press counts as any other.
    if (e.mods.isRightButtonDown() && launchParameter != nullptr)
    {
        showAsyncMenu (buildPadMenu(), e.getPosition());
        return;
    }

    if (isInHotArea (e.position))
    {
        // An armed player counts even when empty, so that its press launches instead of opening
        // the load menu.
        if (player->hasAudio() || player->armToRec)
        {
            if (launchParameter != nullptr)
            {
                // The order matters: the gesture opens before the value rises to 1, and `mouseUp`
                // closes it after the value is back at 0, so both changes lie inside it.
                launchParameter->beginGesture();
                gestureOpen = true;
                launchParameter->setNormalisedValue (1.0f, true, 0.0);
            }
        }
        else
        {
            showLoadMenu (e.getPosition());
        }
    }

    // Reached by a press anywhere on the pad, in the hot area or not, except one that opened the
    // pad menu and returned above.
    player->focus();
}

void SamplerPad::mouseUp (const juce::MouseEvent&)
{
    // A press that launched nothing normally leaves the value at 0, and its release then writes
    // nothing.
    if (launchParameter != nullptr && launchParameter->getProportion() > 0.0f)
        launchParameter->setNormalisedValue (0.0f, true, 0.0);

    endGesture();
}

void SamplerPad::endGesture()
{
    // The flag is cleared as it is read, so release, mouse exit and destructor can all call this
    // and the gesture still ends once.
    if (std::exchange (gestureOpen, false) && launchParameter != nullptr)
        launchParameter->endGesture();

    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void SamplerPad::mouseDrag (const juce::MouseEvent& e)
{
    if (draggedOut || player == nullptr || ! wantsDragOut (e))
        return;

    if (const auto file = player->clip.getFile(); file.existsAsFile())
    {
        // Set before the drag starts, so further mouse moves of this press cannot start a second
        // one. Without a file the flag stays false and a later move tries again.
        draggedOut = true;
        dragFileOut (file);
    }
}

bool SamplerPad::wantsDragOut (const juce::MouseEvent& e) const
{
    return player != nullptr && SampleDrops::wantsDragOut (*this, *player, e, dragOutDistance);
}

//==============================================================================
juce::PopupMenu SamplerPad::buildPadMenu() const
{
    juce::PopupMenu menu;
    auto& sheet = StyleSheet::getInstalled();

    // The menu owns its icons, so each is a copy; null gives a submenu without one.
    const auto iconOf = [&sheet] (int position)
    {
        const auto* icon = sheet.getIcon (position);
        return icon != nullptr ? icon->createCopy() : nullptr;
    };

    // Either part can be absent: no library means no "Load", no launch parameter means no "Midi
    // Learn".
    if (auto* library = shared->getLibraryManager())
        menu.addSubMenu ("Load", SampleLoadCommands::buildLoadMenu (*library), true, iconOf (IconSet::folder));

    if (launchParameter != nullptr)
    {
        juce::PopupMenu learn;
        launchParameter->addLearnMenuItems (learn);
        menu.addSubMenu ("Midi Learn", learn, true, iconOf (IconSet::keyboard));
    }

    return menu;
}

void SamplerPad::handleMenuResult (int result)
{
    if (result <= 0)
        return;

    // Both handlers see every result, and the id decides which of them acts; ids must therefore
    // stay distinct between the load and learn menus.
    loadCommands.handleLoadMenuResult (result);

    if (launchParameter != nullptr)
        launchParameter->handleLearnMenuResult (result);
}

void SamplerPad::showLoadMenu (juce::Point<int> where)
{
    if (auto* library = shared->getLibraryManager())
        showAsyncMenu (SampleLoadCommands::buildLoadMenu (*library), where);
}

void SamplerPad::showAsyncMenu (juce::PopupMenu menu, juce::Point<int> where)
{
    // A rectangle of one pixel at the mouse, in screen coordinates, makes the menu open at the
    // pointer and not at the pad's edge.
    const auto area = localAreaToGlobal (juce::Rectangle<int> (where.x, where.y, 1, 1));

    // The result arrives only while the pad still exists.
    showMenu (std::move (menu), juce::PopupMenu::Options().withTargetScreenArea (area),
              [safe = juce::Component::SafePointer<SamplerPad> (this)] (int result)
              {
                  if (auto* pad = safe.getComponent())
                      pad->handleMenuResult (result);
              });
}

//==============================================================================
void SamplerPad::setDragHover (bool hovering)
{
    dragHover = hovering;
    setMouseCursor (hovering ? juce::MouseCursor::CopyingCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

bool SamplerPad::isInterestedInFileDrag (const juce::StringArray& files)
{
    return files.size() == 1;
}

void SamplerPad::filesDropped (const juce::StringArray& files, int, int)
{
    if (files.size() == 1 && player != nullptr)
        SampleDrops::loadFile (*player, juce::File (files[0]));

    // Runs even when nothing was loaded, or the drop highlight would stay on.
    setDragHover (false);
}

void SamplerPad::itemDropped (const SourceDetails& source)
{
    // Cleared before the early return below, for the pad must lose its highlight whatever the drop
    // brings.
    setDragHover (false);

    // A player that has gone takes nothing.
    if (player == nullptr)
        return;

    const auto description = source.description.toString();

    // The tests run from the most specific to the least. `juce::File` expects an absolute path, so
    // that is checked before one is built from the text; whatever is neither an address nor an
    // existing file is tried as a plugin identifier.
    if (juce::URL::isProbablyAWebsiteURL (description))
        SampleDrops::loadAddress (*player, juce::URL (description));
    else if (juce::File::isAbsolutePath (description) && juce::File (description).existsAsFile())
        SampleDrops::loadFile (*player, juce::File (description));
    else
        addPluginByIdentifier (description);
}

// The caller has checked the player. An identifier that the list does not know yields null and
// adds nothing.
void SamplerPad::addPluginByIdentifier (const juce::String& identifier)
{
    // The list reads under its own lock and hands out a copy.
    if (identifier.isNotEmpty())
        if (const auto description = shared->knownPluginList.getTypeForIdentifierString (identifier))
            player->getEffectsHost().addPlugin (*description);
}

//==============================================================================
void SamplerPad::paint (juce::Graphics& g)
{
    // A pad whose player has gone shows nothing.
    if (getWidth() <= 0 || getHeight() <= 0 || player == nullptr)
        return;

    updateShiftedColours();

    // `state` stays as the player gives it, for the landscape, while `n` collects the tints for
    // hover, drop and selection.
    const auto state = player->getStateColour();
    auto n = state;

    if (isMouseOver (true))
        n = withBrightnessTimes (n, hoverBrightening);

    // Painted before gold is mixed in, so a selected pad keeps its body colour and shows gold in
    // the rim and the icon or ring.
    paintBody (g, n);

    if (dragHover)
        n = n.interpolatedWith (gold, goldMix);

    // A pad both hovered by a drop and selected is mixed twice: 0.4 * 0.4 = 0.16 of its colour
    // remains, the rest is gold.
    if (isSelected())
        n = n.interpolatedWith (gold, goldMix);

    paintRim (g, n);

    // The ring takes the place of landscape and icon, but until the first progress arrives it
    // draws nothing and the usual picture stays.
    if (! paintDownloadRing (g, n))
    {
        paintLandscape (g, state);
        paintIcon (g, n);
    }

    drawCornerSheen (g, *this);
}

void SamplerPad::paintBody (juce::Graphics& g, juce::Colour n)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto centre = getLocalBounds().toFloat().getCentre();

    // The light comes from the window's middle: the further off it the pad, the further the
    // light point moves towards it.
    auto light = centre;

    if (auto* top = getTopLevelComponent(); top != nullptr && top != this && top->getWidth() > 0)
    {
        const auto topCentre = getLocalPoint (top, top->getLocalBounds().toFloat().getCentre());
        const auto distance = centre.getDistanceFrom (topCentre);

        // The shift's length is the pad's width times the distance as a share of the window's
        // width: a pad 100 wide, 400 off the middle of a window 1000 wide, moves its light by 40
        // pixels. At distance 0 the division would fail, hence the test.
        if (distance > 0.0f)
            light = centre + (topCentre - centre) * (w * (distance / (float) top->getWidth()) / distance);
    }

    // The gradient is drawn anew only when size, colour or light point differ, since the timer
    // repaints far more often than these change. Moving the pad within its window shifts the light
    // and so counts as a change. `paint` has ruled out an empty size, which an image cannot have.
    if (bodyImage.getWidth() != getWidth() || bodyImage.getHeight() != getHeight() || bodyColour != n || bodyLight != light)
    {
        bodyImage = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
        bodyColour = n;
        bodyLight = light;

        juce::Graphics body (bodyImage);
        body.setGradientFill (juce::ColourGradient (withBrightnessTimes (n, bodyLightening), light,
                                                    withBrightnessTimes (n, bodyShade).withRotatedHue (hueStep),
                                                    light + juce::Point<float> (w / 2.0f, h / 2.0f), true));
        body.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);
    }

    g.drawImageAt (bodyImage, 0, 0);
}

void SamplerPad::paintRim (juce::Graphics& g, juce::Colour n)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setGradientFill (juce::ColourGradient (n, w / 2.0f, h / 2.0f,
                                             withBrightnessTimes (n, rimLight).withRotatedHue (hueStep), w, h, true));
    // Inset by 1, the stroke reaches 0.75 outwards and is not clipped at the pad's edge.
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, cornerSize, 1.5f);
}

bool SamplerPad::paintDownloadRing (juce::Graphics& g, juce::Colour n)
{
    if (! player->isDownloading())
        return false;

    // Progress counts in percent: 25 gives a share of 0.25, a quarter turn clockwise from the top,
    // with the hue turned by 0.2 * 0.25 + 0.1 = 0.15.
    const auto share = (float) player->serviceClient.downloadProgress.load() / 100.0f;

    if (share <= 0.0f)
        return false;

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto inset = (float) (getWidth() / 6);

    juce::Path ring;
    ring.addPieSegment (inset, inset, w - 2.0f * inset, h - 2.0f * inset, 0.0f,
                        juce::MathConstants<float>::twoPi * juce::jmin (1.0f, share), ringHole);
    g.setColour (n.withRotatedHue (ringHueStep * share + hueStep));
    g.fillPath (ring);
    return true;
}

juce::Path SamplerPad::buildLandscape() const
{
    if (player == nullptr)
        return {};

    const auto length = player->clipLength();

    // These checks also protect the arithmetic below, which divides by the width and takes
    // remainders by the length.
    if (! player->isClipLoaded() || player->isBusyLoading() || length <= 0 || getWidth() <= 0 || getHeight() <= 0)
        return {};

    const auto w = getWidth();
    const auto h = (float) getHeight();
    // The play position sits in the middle of the span. With 88200 samples per measure the span is
    // 22050, beginning 11025 before the position, and a pad 100 wide gives each column 220
    // samples.
    const auto span = (double) shared->getSamplesPerMeasure() * landscapeMeasures;
    const auto start = player->playPosition() - span / 2.0;
    const auto samplesPerColumn = (int) (span / w);
    const auto wraps = player->isLooping();

    // Two empty sub-paths at opposite corners give the outline the pad's bounds, so that the
    // squeezing below maps levels, not the outline's own extent.
    juce::Path curve;
    curve.startNewSubPath (0.0f, 0.0f);
    curve.startNewSubPath ((float) w, h);

    // Runs from right to left because the last sub-path starts at the bottom right; the outline
    // then ends at the bottom left and closes along the base.
    for (int x = w - 1; x >= 0; --x)
    {
        auto t = (juce::int64) (start + (double) x / w * span);

        if (wraps && (t < 0 || t >= length))
            t = ((t % length) + length) % length;

        const auto level = player->getLevel ((int) t, samplesPerColumn);
        // The second argument stands in for the minus infinity of a silent column. The next line
        // maps `floorDecibels` to 0 and 0 dB to 1, with louder or quieter levels clamped.
        const auto decibels = juce::Decibels::gainToDecibels (level, -100.0f);
        const auto height = juce::jlimit (0.0f, 1.0f, (decibels - floorDecibels) / -floorDecibels);
        curve.lineTo ((float) x, (1.0f - height) * h);
    }

    curve.lineTo (0.0f, h);

    // The landscape stands in [H/2, 3H/4]; its reflection hangs below at half height.
    auto landscape = curve;
    // The copy must be taken before the next line flips `curve` in place.
    landscape.applyTransform (juce::AffineTransform::scale (1.0f, 0.25f).translated (0.0f, h / 2.0f));
    // The negative factor mirrors it: the base y = h lands on 7h/8 - h/8 = 3h/4, where the
    // landscape stands, and the peak y = 0 on 7h/8.
    curve.applyTransform (juce::AffineTransform (1.0f, 0.0f, 0.0f, 0.0f, -0.125f, 7.0f * h / 8.0f));
    landscape.addPath (curve);
    return landscape;
}

void SamplerPad::paintLandscape (juce::Graphics& g, juce::Colour state)
{
    const auto landscape = buildLandscape();

    if (landscape.isEmpty())
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    // Clamped because the mixes below need a share from 0 to 1. At level 0.5 the colour is one
    // sixth green with brightness 0.9, before the selection factor.
    const auto level = juce::jlimit (0.0f, 1.0f, player->outputLevel());

    auto c = state.interpolatedWith (state.withBrightness (1.0f), 0.5f);
    c = c.interpolatedWith (levelGreen, level / 3.0f);
    c = c.withBrightness (0.8f + 0.2f * level);
    c = withBrightnessTimes (c, isSelected() ? shownLandscape : otherLandscape);

    if (isLightScheme())
        c = withBrightnessTimes (c, lightSchemeLift);

    // Mixed in last, so that recording shows red whatever the level, selection or scheme made of
    // the colour.
    if (player->recording.load() || player->getDisplayState() == SamplePlayer::layeringState)
        c = c.interpolatedWith (recordingRed, recordingMix);

    // Louder output darkens the middle: brightness is 0.5 in silence and reaches 0 from level 0.5
    // upwards, where the limit keeps it from going negative.
    const auto inner = juce::Colour::fromHSV (c.getHue(), c.getSaturation(), juce::jlimit (0.0f, 1.0f, 0.5f - level), c.getFloatAlpha());
    g.setGradientFill (juce::ColourGradient (inner, w / 2.0f, h / 2.0f, c.withAlpha (edgeAlpha), w, h / 2.0f, true));
    g.fillPath (landscape);

    const auto o = boosted (c, lightSchemeLift).withRotatedHue (hueStep);
    g.setGradientFill (juce::ColourGradient (o, w / 2.0f, h / 2.0f, o.withAlpha (edgeAlpha), w, h / 2.0f, true));
    g.strokePath (landscape, juce::PathStrokeType (landscapeStroke, juce::PathStrokeType::curved));
}

void SamplerPad::paintIcon (juce::Graphics& g, juce::Colour n)
{
    auto icon = player->getStateIcon();
    // `path` points into `icon`, which must therefore live until the drawing is done. An icon of
    // any other kind is not drawn.
    auto* path = dynamic_cast<juce::DrawablePath*> (icon.get());

    if (path == nullptr)
        return;

    // The mouse is read at paint time, so the highlight follows it with the timer's repaints; a
    // position off the pad fails the test by itself.
    if (isInHotArea (getMouseXYRelative().toFloat()))
        n = boosted (n, iconBoost).withRotatedHue (iconHueStep);

    path->setStrokeThickness (iconStroke);
    path->setFill (withBrightnessTimes (n, iconFillLight));
    path->setStrokeFill (withBrightnessTimes (n, iconOutlineShade));

    const auto w = (float) getWidth(), h = (float) getHeight();
    // On a pad of 100 by 80 the icon fills 40 by 32 from (4, 4), which ends at (44, 36) and so
    // lies within the hot area. It is stretched to the pad's proportions.
    path->drawWithin (g, { 4.0f, 4.0f, 4.0f * w / 10.0f, 4.0f * h / 10.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
}
