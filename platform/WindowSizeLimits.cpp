// The framework's own X11 declarations, with which its display connection is reached.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "platform/WindowSizeLimits.h"

#if JUCE_LINUX || JUCE_BSD

namespace
{
    // A ratio goes to the window manager as a fraction of two integers; this denominator keeps
    // it to a ten-thousandth, well under a pixel at any window size.
    constexpr int aspectDenominator = 10000;
}

void WindowSizeLimits::apply (juce::ComponentPeer& peer, const juce::ComponentBoundsConstrainer& limits, Shape shape)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    const auto window = (::Window) peer.getNativeHandle();

    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr || window == 0)
        return;

    // The hints are in the display's pixels; the frame around the content is the component's own.
    const auto scale = (double) juce::Desktop::getInstance().getGlobalScaleFactor() * peer.getPlatformScaleFactor();
    const auto inPixels = [scale] (int size) { return juce::jmax (1, juce::roundToInt (size * scale)); };
    const auto bounds = juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer.getBounds());

    auto* symbols = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    if (auto* hints = symbols->xAllocSizeHints())
    {
        // The position and size the framework states stay stated.
        hints->flags = USPosition | USSize | PMinSize | PMaxSize;
        hints->x = bounds.getX();
        hints->y = bounds.getY();
        hints->width = bounds.getWidth();
        hints->height = bounds.getHeight();
        hints->min_width = inPixels (limits.getMinimumWidth());
        hints->min_height = inPixels (limits.getMinimumHeight());
        hints->max_width = inPixels (limits.getMaximumWidth());
        hints->max_height = inPixels (limits.getMaximumHeight());

        if (shape.minimumAspectRatio > 0.0 && shape.maximumAspectRatio >= shape.minimumAspectRatio)
        {
            hints->flags |= PAspect | PBaseSize;
            hints->base_width = juce::roundToInt (shape.frame.getLeftAndRight() * scale);
            hints->base_height = juce::roundToInt (shape.frame.getTopAndBottom() * scale);
            hints->min_aspect.x = (int) std::floor (shape.minimumAspectRatio * aspectDenominator);
            hints->max_aspect.x = (int) std::ceil (shape.maximumAspectRatio * aspectDenominator);
            hints->min_aspect.y = hints->max_aspect.y = aspectDenominator;
        }

        symbols->xSetWMNormalHints (windowSystem->getDisplay(), window, hints);
        symbols->xFree (hints);
    }
}

#else

void WindowSizeLimits::apply (juce::ComponentPeer&, const juce::ComponentBoundsConstrainer&, Shape) {}

#endif
