/*
 * Copies a rectangle of the X server's root window into an image and measures how far two such
 * images differ. A capture that fails yields an invalid image, which changedShare rates as fully
 * changed, so it can't pass for an unchanged screen. Without Linux, every grab is such an image.
 */
#include "support/ScreenCapture.h"

#if defined (__linux__)
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>

juce::Image ScreenCapture::grab (juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr || area.isEmpty())
    {
        // An empty area also ends up here, with a display that did open and must be closed.
        if (display != nullptr)
            XCloseDisplay (display);

        return {};
    }

    juce::Image result;

    if (auto* pixels = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                  (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap))
    {
        result = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

        // The mask keeps the low 24 bits and the top byte is set to opaque: 0x00336699 becomes
        // 0xff336699.
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                result.setPixelAt (x, y, juce::Colour ((juce::uint32) (0xff000000u | (XGetPixel (pixels, x, y) & 0xffffffu))));

        XDestroyImage (pixels);
    }

    XCloseDisplay (display);
    return result;
}
#else
juce::Image ScreenCapture::grab (juce::Rectangle<int>) { return {}; }
#endif

float ScreenCapture::changedShare (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || a.getBounds() != b.getBounds())
        return 1.0f;

    // Per channel, more than this many steps of 255 is a change anyone sees.
    constexpr int visibleStep = 24;
    int changed = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);

            // One channel is enough: red going from 100 to 124 is still the same, 125 counts the
            // pixel, once.
            if (std::abs (p.getRed() - q.getRed()) > visibleStep || std::abs (p.getGreen() - q.getGreen()) > visibleStep
                 || std::abs (p.getBlue() - q.getBlue()) > visibleStep)
                ++changed;
        }
    }

    return (float) changed / (float) (a.getWidth() * a.getHeight());
}
