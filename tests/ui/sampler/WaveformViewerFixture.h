#pragma once

#include "support/GuiTestSupport.h"
#include "base/style/StyleSheet.h"
#include "sampler/SamplePlayerFixture.h"
#include "ui/sampler/PositionIndicator.h"
#include "ui/sampler/WaveNavigator.h"
#include "ui/sampler/WaveformViewer.h"
#include "ui/widgets/WidgetTestSupport.h"

/** A 400 × 120 view on the fixture's prepared player. Menus the view would show and files it
    would hand out are kept for the test instead.
*/
class WaveformViewerFixture  : public SamplePlayerFixture
{
protected:
    static constexpr int width = 400, height = 120;

    WaveformViewerFixture()
    {
        StyleSheet::getInstalled();
        viewer = std::make_unique<WaveformViewer> (player.get());
        viewer->setSize (width, height);
        viewer->showMenu = [this] (juce::PopupMenu menu, juce::PopupMenu::Options, std::function<void (int)> done)
        {
            menus.push_back ({ std::move (menu), std::move (done) });
        };
        viewer->dragFileOut = [this] (const juce::File& file) { filesHandedOut.push_back (file); };
    }

    /** Writes a clip file of that name into the test folder, loads it and waits for the view. */
    void loadNamedClip (const juce::String& fileName, int numSamples, const std::function<float (int)>& signal)
    {
        auto file = folder.getChildFile (fileName);
        writeWav (file, sampleRate, 1, numSamples, [&] (int, int i) { return signal (i); });
        ASSERT_TRUE (player->loadAudioFile (file));
        ASSERT_TRUE (finishLoading (player->clip));
        ASSERT_TRUE (pumpMessagesUntil ([this] { return player->shifter.sourceBuffer == &player->clip.samples; }));
        viewer->updateFromPlayer();
    }

    /** A 2-s clip of a 220 Hz tone that swells and fades in every measure. */
    void loadToneClip (const juce::String& fileName = "tone.wav")
    {
        loadNamedClip (fileName, (int) (2.0 * sampleRate), [] (int i)
        {
            const auto t = (double) i / sampleRate;
            return (float) (std::sin (juce::MathConstants<double>::twoPi * 220.0 * t) * std::sin (juce::MathConstants<double>::pi * std::fmod (t, 0.5) / 0.5));
        });
    }

    /** What the view's own paint draws into a transparent image. */
    juce::Image render()        { return renderOf (*viewer); }

    /** The view with its children, as a screenshot shows it. */
    juce::Image snapshot()      { return viewer->createComponentSnapshot (viewer->getLocalBounds(), true, 1.0f); }

    juce::MouseEvent mouseAt (float x, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        return mouseEventOn (*viewer, { x, (float) height / 2.0f }, { x, (float) height / 2.0f }, mods);
    }

    juce::MouseEvent dragTo (float x, float fromX, float y = (float) height / 2.0f)
    {
        return mouseEventOn (*viewer, { x, y }, { fromX, (float) height / 2.0f });
    }

    /** The player takes what the view queued (seeks, triggers) in its next block. */
    void takeQueued()           { run (1); }

    struct ShownMenu
    {
        juce::PopupMenu menu;
        std::function<void (int)> done;
    };

    std::vector<ShownMenu> menus;
    std::vector<juce::File> filesHandedOut;
    std::unique_ptr<WaveformViewer> viewer;
};
