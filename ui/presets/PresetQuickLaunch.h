#pragma once

#include "base/style/ColorShiftingComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

class InternalPlugin;

/** A row of ten favourite-preset slots. A free slot ("+", " - set - ") stores the preset that is
    loaded when clicked; a slot holding a name loads that preset when clicked, except in its right
    25 pixels (its "x"), which empty it.

    The names are the plug-in's favourites: read when the row is built, written back and saved
    with the plug-in's settings when it goes. The row shows as many slots as fit 100 pixels each,
    at least 4. The row and its slots hold the plug-in weakly: once it is gone a click does
    nothing and the names are not written back. Message thread; change notifications may come
    from any thread and only repaint.
*/
class PresetQuickLaunch  : public ColorShiftingComponent
{
public:
    explicit PresetQuickLaunch (InternalPlugin* plugin);
    ~PresetQuickLaunch() override;

    static constexpr int numSlots = 10;

    class PresetButton  : public ColorShiftingComponent,
                          public juce::AudioProcessorListener
    {
    public:
        explicit PresetButton (InternalPlugin* plugin);
        ~PresetButton() override;

        /** The stored preset name; empty while the slot is free. */
        juce::String name;

        /** Width of the "x" at the right end of a holding slot. */
        static constexpr int clearAreaWidth = 25;

        /** True when this slot's name is the plug-in's current preset (two empty names too). */
        bool showsCurrentPreset() const;

        void mouseDown (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;

    private:
        void drawMark (juce::Graphics& g);

        juce::WeakReference<InternalPlugin> plugin;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetButton)
    };

    PresetButton* getButton (int slot) const noexcept       { return buttons[slot]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::WeakReference<InternalPlugin> plugin;
    juce::OwnedArray<PresetButton> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetQuickLaunch)
};
