#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds a component in a window on the desktop, so that it counts as showing while a test
    paints it; the window goes when this does.
*/
struct ShownOnDesktop
{
    explicit ShownOnDesktop (juce::Component& c) : content (c)
    {
        window.setSize (c.getWidth(), c.getHeight());
        window.addAndMakeVisible (c);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);
    }

    ~ShownOnDesktop()
    {
        window.removeFromDesktop();
        window.removeChildComponent (&content);
    }

    juce::Component& content;
    juce::Component window;
};
