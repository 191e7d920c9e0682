#pragma once

#include "base/style/StyleSheet.h"
#include "support/ImageChecks.h"
#include "support/RecordingGraphics.h"
#include "support/SongPosition.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

/*  What the tests of components share: a style sheet installed as the default look, mouse
    events, renders, screenshots kept as artifacts of the test run and a transport put at a
    song position.
*/

/** Installs a fresh style sheet as the default look-and-feel for one test. */
class InstalledStyleSheet  : public testing::Test
{
protected:
    void SetUp() override       { juce::LookAndFeel::setDefaultLookAndFeel (&sheet); }
    void TearDown() override    { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    /** The user area of the display the tests place their components on. */
    static juce::Rectangle<int> displayArea()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    }

    StyleSheet sheet;
};

/** A mouse event on c at pos, pressed at down, with the given modifiers (left button by default). */
inline juce::MouseEvent mouseEventOn (juce::Component& c, juce::Point<float> pos, juce::Point<float> down,
                                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                      int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, down, now, clicks, pos != down);
}

/** Renders c alone (no parents, no effect) into a transparent image of its size. */
inline juce::Image renderOf (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paint (g);
    return image;
}

inline void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** A component of type Base that counts its paints. */
template <typename Base>
struct PaintCounting  : public Base
{
    using Base::Base;
    void paint (juce::Graphics& g) override     { ++paints; Base::paint (g); }
    int paints = 0;
};

/** Runs the message loop for some milliseconds while c is shown in a window of its own size
    in a corner of the display, where other tests' windows rarely cover and expose it.
*/
inline void runWhileShown (juce::Component& c, int milliseconds)
{
    juce::Component window;
    window.addAndMakeVisible (c);
    c.setTopLeftPosition (0, 0);

    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    window.setBounds (area.getRight() - c.getWidth() - 10, area.getBottom() - c.getHeight() - 10, c.getWidth(), c.getHeight());
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);

    window.removeFromDesktop();
    window.removeChildComponent (&c);
}

/** Keeps image as artifacts/<name>.png in the test build folder, where a run's screenshots are
    collected for looking at; returns the file.
*/
juce::File saveArtifact (const juce::Image& image, const juce::String& name);
