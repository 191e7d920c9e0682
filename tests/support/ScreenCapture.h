#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the display shows, as a person looking at it would see it: the pixels of every window
    in an area of the screen (in the display's pixels), read from the X server.
*/
namespace ScreenCapture
{
    /** The area's pixels; an invalid image where the display cannot be read. */
    juce::Image grab (juce::Rectangle<int> screenArea);

    /** The share of pixels whose colour differs between two images of one size by more than a
        person would take for the same colour; 1 for images of different sizes.
    */
    float changedShare (const juce::Image& a, const juce::Image& b);
}
