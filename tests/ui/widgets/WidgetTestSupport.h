#pragma once

#include "base/style/StyleSheet.h"
#include "params/model/ParameterTestSupport.h"
#include "support/ImageChecks.h"
#include "support/MessagePump.h"
#include "ui/widgets/PendingLearn.h"

#include <gtest/gtest.h>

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

/** What draw paints into a transparent image of the given size. */
inline juce::Image drawn (int w, int h, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

/** Where screenshots of the widget tests go: the test's temporary application data. */
inline juce::File screenshotFile (const juce::String& name)
{
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("widget-screenshots");
    folder.createDirectory();
    return folder.getChildFile (name + ".png");
}

inline void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** A style sheet installed as the default look-and-feel, and one registered parameter whose
    gestures and values a host recorder hears.
*/
class WidgetFixture  : public testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&sheet);
        param = &processor.add (std::make_unique<MidiParam> ("Cutoff", juce::NormalisableRange<float> (0.0f, 1.0f)));
        param->addListener (&host);
    }

    void TearDown() override
    {
        PendingLearn::cancel();
        param->removeListener (&host);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    int gesturesBegun() const
    {
        return (int) std::count_if (host.gestures.begin(), host.gestures.end(), [] (auto& g) { return g.starting; });
    }

    int gesturesEnded() const
    {
        return (int) host.gestures.size() - gesturesBegun();
    }

    StyleSheet sheet;
    TestProcessor processor;
    MidiParam* param = nullptr;
    HostRecorder host;
};
