#pragma once

#include "params/model/ParameterTestSupport.h"
#include "support/GuiTestSupport.h"
#include "support/MessagePump.h"
#include "ui/widgets/PendingLearn.h"

#include <gtest/gtest.h>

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

/** A style sheet installed as the default look-and-feel, and one registered parameter whose
    gestures and values a host recorder hears.
*/
class WidgetFixture  : public InstalledStyleSheet
{
protected:
    void SetUp() override
    {
        InstalledStyleSheet::SetUp();
        param = &processor.add (std::make_unique<MidiParam> ("Cutoff", juce::NormalisableRange<float> (0.0f, 1.0f)));
        param->addListener (&host);
    }

    void TearDown() override
    {
        PendingLearn::cancel();
        param->removeListener (&host);
        InstalledStyleSheet::TearDown();
    }

    int gesturesBegun() const
    {
        return (int) std::count_if (host.gestures.begin(), host.gestures.end(), [] (auto& g) { return g.starting; });
    }

    int gesturesEnded() const
    {
        return (int) host.gestures.size() - gesturesBegun();
    }

    TestProcessor processor;
    MidiParam* param = nullptr;
    HostRecorder host;
};
