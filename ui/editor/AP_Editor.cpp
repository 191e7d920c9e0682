/*
 * Hosts the layout at its design size and fits it to the window with a transform, so that the
 * layout itself works in design pixels. Opening goes in a fixed order: saved settings, global
 * scale, design bounds, size limits, then the size itself. Later a change of the window's size
 * arrives in resized(), and a change of the layout's own shape in childBoundsChanged(), which
 * renews the limits and scales again. Colours, window size and the OpenGL state are read from the
 * shared data at opening and written back on destruction. The OpenGL thread reports a software
 * renderer through a message to the message thread.
 */
#include "ui/editor/AP_Editor.h"

#include "base/style/ScreenGeometry.h"
#include "base/style/StyleSheet.h"
#include "ui/widgets/DisplayWindow.h"
#include "plugin/frame/InternalPlugin.h"


namespace
{
    const juce::Identifier seedKey ("UISeedColor"), contrastKey ("contrast"), saturationKey ("sat"), useGLKey ("useGL");

    constexpr int repaintCheckIntervalMs = 100;

    // The editor may shrink to two thirds of the layout's design size and grow to twice it.
    constexpr int minimumSizeNumerator = 2, minimumSizeDenominator = 3, maximumSizeFactor = 2;

    // Where the saved size is taller than every display, the editor takes this share of it.
    constexpr double displayHeightShare = 0.95;

    const juce::Colour openGLButtonColour { 0xff006400 }, openGLButtonOnColour { 0xff008000 };
    constexpr int openGLButtonWidth = 60, openGLButtonHeight = 20, openGLButtonTop = 30;

    constexpr juce::uint8 versionBackgroundAlpha = 0x66, versionTextAlpha = 0xb2;

    // The version's shaded box covers the upper 12 of the text's 14 pixels.
    constexpr float versionBackgroundShare = 12.0f / 14.0f;

    // Eight digits with the alpha first, so opaque blue becomes "ff0000ff". applySavedSettings()
    // reads the text back with getHexValue32().
    juce::String colourToHex (juce::Colour c)
    {
        return juce::String::toHexString ((int) c.getARGB());
    }

    // A processor that is not an InternalPlugin counts as ready; an InternalPlugin does so only
    // when it is the root processor. Otherwise the saved settings are not applied at opening.
    bool isReady (juce::AudioPluginInstance& processor)
    {
        auto* plugin = dynamic_cast<InternalPlugin*> (&processor);
        return plugin == nullptr || plugin->isRootProcessor;
    }
}

const juce::Identifier AP_Editor::openGLChosenKey ("useGLChosen");

AP_Editor::AP_Editor (std::unique_ptr<juce::Component> deckView, juce::AudioPluginInstance& p)
    : juce::AudioProcessorEditor (p),
      ViewTimer (this),
      layout (std::move (deckView), p),
      processor (p)
{
    // Notices from every part of the program show in windows once an editor is open.
    installNoticeWindows();

    addAndMakeVisible (layout);
    // The context needs its renderer before it is attached, and applySavedSettings() below may
    // attach it.
    openGLContext.setRenderer (&renderer);
    openGLContext.setImageCacheSize ((size_t) 8 * 1024 * 1024);

    if (isReady (processor))
        applySavedSettings();

    // Comes before the display areas are read below, because they are reported in logical pixels
    // that depend on this scale.
    applyGlobalScale();
    // Until this is set, resized() returns at once; the limits and the aspect ratio are computed
    // from it.
    designBounds = layout.getLocalBounds();
    setUpSizeLimits();

    const auto saved = sharedData->getWindowSize (processor.getName());
    int largestUsableHeight = 0;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        largestUsableHeight = juce::jmax (largestUsableHeight, display.userArea.getHeight());

    // A saved size beyond the limits (another display, an edited file) takes the nearest one
    // of the editor's own shape.
    const auto size = openingSize (designBounds, saved.getWidth(), largestUsableHeight);
    const auto* limits = getConstrainer();
    const auto aspect = layoutAspect();
    // The widest size that keeps the shape within both limits: with a maximum of 1600 by 900 and
    // an aspect of 1.5, the height allows 1350, so 1350 wins over 1600.
    const auto widest = juce::jmin (limits->getMaximumWidth(), juce::roundToInt (limits->getMaximumHeight() * aspect));
    // The inner jmax() keeps the upper bound from falling below the lower one, which jlimit()
    // requires.
    const auto width = juce::jlimit (limits->getMinimumWidth(), juce::jmax (limits->getMinimumWidth(), widest), size.getWidth());

    // The height is derived from the limited width, so the shape survives the clamping. A layout
    // with an empty side has aspect 0 and takes the 100 by 100 of openingSize().
    if (aspect > 0.0)
        setSize (width, juce::roundToInt (width / aspect));
    else
        setSize (size.getWidth(), size.getHeight());

    addMouseListener (this, true);
    startTimer (repaintCheckIntervalMs);
}

AP_Editor::~AP_Editor()
{
    stopTimer();
    // Comes before detach(): the stored OpenGL state is read from the attached context, and would
    // be off in every case afterwards.
    storeSettings();
    openGLContext.detach();
}

//==============================================================================
void AP_Editor::applySavedSettings()
{
    auto& style = StyleSheet::getInstalled();
    auto settings = sharedData->getProductSettings();

    // The installed style's present seed is the default, so a missing entry keeps the colour. An
    // entry that is present but empty skips the recolouring below.
    const auto seed = settings.getProperty (seedKey, colourToHex (style.findColour (StyleSheet::schemeSeedId))).toString();
    const auto contrast = (float) (double) settings.getProperty (contrastKey, 0.0);
    const auto saturation = (float) (double) settings.getProperty (saturationKey, 0.0);

    if (seed.isNotEmpty())
    {
        style.setSeedColour (juce::Colour ((juce::uint32) seed.getHexValue32()), saturation, contrast);
        style.applyFrameworkColours();
    }

    const bool useGL = settings.getProperty (useGLKey, true);
    openGLChosenByUser = (bool) settings.getProperty (openGLChosenKey, false);

    if (useGL)
        setOpenGLEnabled (true);

    // Components that keep colours of their own get the chance to fetch them again after the seed
    // changed.
    sendLookAndFeelChange();

    // Added hidden; resized() shows it in developer mode.
    addChildComponent (openGLButton);
    openGLButton.setColour (juce::TextButton::buttonColourId, openGLButtonColour);
    openGLButton.setColour (juce::TextButton::buttonOnColourId, openGLButtonOnColour);
    openGLButton.setColour (StyleSheet::schemeRaisedId, openGLButtonOnColour);
    openGLButton.setClickingTogglesState (true);
    // Set without a notification, so that restoring the state does not count as the user's choice;
    // a real click does, through onClick.
    openGLButton.setToggleState (useGL, juce::dontSendNotification);
    openGLButton.onClick = [this]
    {
        openGLChosenByUser = true;
        setOpenGLEnabled (openGLButton.getToggleState());
    };
}

void AP_Editor::storeSettings()
{
    const auto& style = StyleSheet::getInstalled();
    sharedData->storeWindowSize (processor.getName(), getBounds());

    auto settings = sharedData->getProductSettings();
    settings.setProperty (seedKey, colourToHex (style.findColour (StyleSheet::schemeSeedId)), nullptr);
    settings.setProperty (contrastKey, (double) style.contrast, nullptr);
    settings.setProperty (saturationKey, (double) style.saturation, nullptr);
    // The actual state, not the wish: after the automatic switch-off this stores false.
    settings.setProperty (useGLKey, isOpenGLEnabled(), nullptr);

    // Written only when true, since a missing entry reads as false. The flag was loaded at
    // opening, so an earlier choice is kept.
    if (openGLChosenByUser)
        settings.setProperty (openGLChosenKey, true, nullptr);
}

void AP_Editor::setOpenGLEnabled (bool on)
{
    if (on)
        openGLContext.attachTo (*this);
    else
        openGLContext.detach();
}

// Runs on the OpenGL thread with the new context active, which glGetString() needs. A null name is
// treated as empty and so counts as hardware.
void AP_Editor::CustomOpenGlRenderer::newOpenGLContextCreated()
{
    const auto* name = reinterpret_cast<const char*> (juce::gl::glGetString (juce::gl::GL_RENDERER));

    if (! isSoftwareRenderer (juce::String::fromUTF8 (name != nullptr ? name : "")))
        return;

    // The OpenGL thread never detaches its own context: the message thread does.
    juce::MessageManager::callAsync ([safeEditor = editor]
    {
        if (safeEditor != nullptr)
            safeEditor->softwareRendererFound();
    });
}

// Matches a part of the name in any case, because drivers add details: "llvmpipe (LLVM, 256 bits)"
// is found. An empty or unfamiliar name gives false, and OpenGL stays on.
bool AP_Editor::isSoftwareRenderer (const juce::String& rendererName)
{
    // Mesa's software rasterisers, and what other drivers call theirs.
    for (const auto* software : { "llvmpipe", "softpipe", "swrast", "software" })
        if (rendererName.containsIgnoreCase (software))
            return true;

    return false;
}

void AP_Editor::softwareRendererFound()
{
    if (openGLChosenByUser)
        return;

    setOpenGLEnabled (false);
    // No notification here either: onClick would record an automatic switch-off as the user's
    // choice.
    openGLButton.setToggleState (false, juce::dontSendNotification);
}

void AP_Editor::CustomOpenGlRenderer::renderOpenGL()
{
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;

    // Starts the frame from opaque black, before the context draws the components over it.
    juce::gl::glClearColor (0.0f, 0.0f, 0.0f, 1.0f);
    juce::gl::glClear (juce::gl::GL_COLOR_BUFFER_BIT | juce::gl::GL_DEPTH_BUFFER_BIT | juce::gl::GL_STENCIL_BUFFER_BIT);
}

//==============================================================================
float AP_Editor::globalScaleFor (const juce::Array<int>& usableWidths)
{
    // Starting at designWidth caps the result at 1, also for an empty list. Widths of zero or less
    // are skipped. A narrowest display of three quarters of designWidth gives 0.75.
    int narrowest = designWidth;

    for (auto width : usableWidths)
        if (width > 0)
            narrowest = juce::jmin (narrowest, width);

    return (float) narrowest / (float) designWidth;
}

void AP_Editor::applyGlobalScale()
{
    // The displays report their areas in logical pixels, already divided by the scale this
    // program set at an earlier opening: the widths are taken back to scale 1.
    auto& desktop = juce::Desktop::getInstance();
    // At a scale of 0.75 a display 1920 wide reports 2560, and 2560 * 0.75 gives 1920 again.
    // Without this step a second opening would take the display for wider than it is.
    const auto current = desktop.getGlobalScaleFactor();

    juce::Array<int> widths;

    for (const auto& display : desktop.getDisplays().displays)
        if (! display.userArea.isEmpty())
            widths.add (juce::roundToInt (display.userArea.getWidth() * current));

    const auto scale = globalScaleFor (widths);

    // Setting the scale affects the program's other windows too, so an equal value is not set
    // again.
    if (! juce::approximatelyEqual (scale, current))
        desktop.setGlobalScaleFactor (scale);
}

// Takes the design size without a saved width, else the saved width in the layout's shape. For a
// layout of 1200 by 800, a saved width of 1500 gives 1500 by 1000; with a largest usable height of
// 900 that is too tall, so the height becomes 855 and the width 1282. A usable height of 0 means
// no display is known, and nothing is capped.
juce::Rectangle<int> AP_Editor::openingSize (juce::Rectangle<int> layoutSize, int savedWidth, int largestUsableHeight)
{
    const auto w = layoutSize.getWidth(), h = layoutSize.getHeight();

    if (w < 1 || h < 1)
        return { 100, 100 };

    const auto aspect = (double) w / (double) h;

    if (savedWidth < 1)
        return { w, h };

    juce::Rectangle<int> size (savedWidth, (int) (savedWidth / aspect));

    if (largestUsableHeight > 0 && largestUsableHeight < size.getHeight())
        size = { (int) (aspect * displayHeightShare * largestUsableHeight), (int) (largestUsableHeight * displayHeightShare) };

    return size;
}

// 0 stands for an empty layout; given to the constrainer it means no fixed ratio, and it spares
// callers a division by zero.
double AP_Editor::layoutAspect() const
{
    return designBounds.getHeight() > 0 ? juce::jmax (0.0, (double) designBounds.getWidth() / designBounds.getHeight())
                                        : 0.0;
}

void AP_Editor::setUpSizeLimits()
{
    const auto limits = sizeLimits();
    // This call also gives the editor its default constrainer, which the constructor reads right
    // after this method.
    setResizeLimits (limits.minimum.x, limits.minimum.y, limits.maximum.x, limits.maximum.y);
    setResizable (true, false);

    if (auto* c = getConstrainer())
        c->setFixedAspectRatio (layoutAspect());
}

AP_Editor::SizeLimits AP_Editor::sizeLimits() const
{
    const auto w = juce::jmax (1, designBounds.getWidth()), h = designBounds.getHeight();

    // The smallest height is rounded up, so that the smallest window still holds the smallest width.
    const auto minW = minimumSizeNumerator * w / minimumSizeDenominator;
    // With a design of 1000 by 600, minW is 666 and the exact height 399.6; adding w - 1 before
    // the division gives 400 instead of 399.
    const auto minH = (minW * h + w - 1) / w;
    auto maxW = maximumSizeFactor * w, maxH = maximumSizeFactor * h;

    // No larger than the display's work area, so that a host's window can never grow the editor
    // past the screen's edge (without a display the factor alone limits it).
    if (const auto area = ScreenGeometry::primaryUserArea(); ! area.isEmpty())
    {
        maxW = juce::jmin (maxW, area.getWidth());
        maxH = juce::jmin (maxH, area.getHeight());
    }

    // On a display smaller than the minimum size, the minimum wins, so that the range is never
    // inverted.
    return { { minW, minH }, { juce::jmax (minW, maxW), juce::jmax (minH, maxH) } };
}

//==============================================================================
void AP_Editor::resized()
{
    if (designBounds.isEmpty())
        return;

    // The width alone decides the scale; the height is made to follow below.
    const auto scale = (float) getWidth() / (float) designBounds.getWidth();
    layout.setTransform (juce::AffineTransform::scale (scale));
    layout.setBounds (designBounds);

    const auto wantedHeight = (int) (designBounds.getHeight() * scale);

    // This calls resized() again. The width is unchanged, so the second pass computes the same
    // height and the recursion ends.
    if (getHeight() != wantedHeight)
        setSize (getWidth(), wantedHeight);

    if (sharedData->developerMode)
    {
        openGLButton.setBounds (getWidth() / 2 - 50, openGLButtonTop, openGLButtonWidth, openGLButtonHeight);
        openGLButton.setVisible (true);
        // setBounds() above does not run the layout's resized() when the size is unchanged, so it
        // is called directly.
        layout.resized();
    }
}

void AP_Editor::childBoundsChanged (juce::Component* child)
{
    // Only the size matters, hence the position moved to 0, 0. The setBounds() in resized() also
    // lands here and leaves at this test, which keeps the two methods from calling each other
    // endlessly.
    if (child != &layout || layout.getBounds().withPosition (0, 0) == designBounds)
        return;

    // The layout changed its shape (the favourites row came or went): the limits follow it, and
    // the whole editor is drawn again at the new scale.
    designBounds = layout.getBounds().withPosition (0, 0);

    if (auto* c = getConstrainer())
    {
        const auto limits = sizeLimits();
        c->setSizeLimits (limits.minimum.x, limits.minimum.y, limits.maximum.x, limits.maximum.y);
        c->setFixedAspectRatio (layoutAspect());
    }

    // The editor's own width has not changed, so nothing else would start this pass; it rescales
    // the layout and adjusts the height.
    resized();
    repaint();
}

// The layout's gradients are centred on the monitor, so they must be drawn again when the window
// moves. Polling the top-level window notices a move that leaves the editor's bounds inside it
// untouched.
void AP_Editor::timerCallback()
{
    const auto position = getTopLevelComponent()->getScreenPosition();

    if (position.x == lastScreenX && position.y == lastScreenY)
        return;

    lastScreenX = position.x;
    lastScreenY = position.y;
    repaint();
}

juce::Rectangle<float> AP_Editor::versionArea() const
{
    // Placed on the layout's design, so that it scales with the controls and stays clear of them.
    const auto scale = designBounds.getWidth() > 0 ? (float) getWidth() / (float) designBounds.getWidth() : 1.0f;
    // With the insets of 52 and 20, the area of 40 by 14 ends 12 pixels from the design's right
    // edge and 6 from its bottom.
    const auto design = juce::Rectangle<int> (designBounds.getWidth() - versionRightInset, designBounds.getHeight() - versionBottomInset,
                                              versionWidth, versionTextHeight);
    return design.toFloat() * scale;
}

void AP_Editor::paintOverChildren (juce::Graphics& g)
{
    const auto text = versionArea();
    g.setColour (findColour (StyleSheet::schemeBackgroundId).withAlpha (versionBackgroundAlpha));
    // Trims the lowest 2 of 14 design pixels, whatever the scale.
    g.fillRect (text.withTrimmedBottom (text.getHeight() - text.getHeight() * versionBackgroundShare));

    g.setColour (findColour (StyleSheet::schemeTextId).withAlpha (versionTextAlpha));
    g.setFont (juce::Font (text.getHeight(), juce::Font::italic));
    // Two decimals, so 1.5 is shown as "1.50".
    g.drawText (juce::String (MySharedData::getVersionNumber(), 2), text, juce::Justification::centred, true);
}
