#pragma once

#include "support/MessagePump.h"
#include "ui/windows/SettingsWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  What the lifetime tests do to a view whose subject has gone: everything that can still reach
    it (timer ticks, paints of every child), and where its windows went.
*/

/** Lets the view's timers tick, then paints the view and every child of it, each on its own
    image, as a repaint of the whole window would; returns the view's own picture.
*/
inline juce::Image tickAndPaintEveryChild (juce::Component& view, int tickMs = 200)
{
    pumpMessages (tickMs);

    std::function<void (juce::Component&)> paintTree = [&paintTree] (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);

        for (auto* child : c.getChildren())
            paintTree (*child);
    };

    paintTree (view);
    return view.createComponentSnapshot (view.getLocalBounds(), true, 1.0f);
}

/** The component and its children as a screenshot shows them. */
inline juce::Image pictureOf (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

/** Whether no pixel of the image differs from its top left one: a view that shows nothing. */
inline bool isPlain (const juce::Image& image)
{
    const auto first = image.getPixelAt (0, 0);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != first)
                return false;

    return true;
}

/** The settings windows of that title that exist, in a screen or on the desktop. */
inline int countSettingsWindows (const juce::String& title)
{
    int count = 0;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* top = desktop.getComponent (i);
        auto* window = dynamic_cast<SettingsWindow*> (top);

        if (window == nullptr && top->getNumChildComponents() > 0)
            window = dynamic_cast<SettingsWindow*> (top->getChildComponent (0));

        if (window != nullptr && window->getTitle() == title)
            ++count;
    }

    return count;
}
