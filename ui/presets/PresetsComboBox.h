#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginReferencer;

/** The box that names the current preset of one plug-in and, clicked, offers everything that can
    be loaded into it: for one of the program's own plug-ins its preset files, one sub-menu per
    pack (presets outside a pack under "No Pack"); for any other processor its programs.

    It serves either one processor for its whole life, or a rack slot whose plug-in may change:
    it rebuilds its menu and caption whenever the plug-in, the slot or the processor reports a
    change. It never owns what it listens to; its owner destroys it first.

    Message thread, except that processor notifications may arrive on any thread and are passed
    over to the message thread.
*/
class PresetsComboBox  : public ColorShiftingComponent,
                         public juce::AudioProcessorListener,
                         public juce::ChangeListener
{
public:
    explicit PresetsComboBox (juce::AudioProcessor* processorToShow);
    explicit PresetsComboBox (PluginReferencer* slotToShow);
    ~PresetsComboBox() override;

    /** Rebuilds the menu and the caption from the plug-in; without a plug-in the box is disabled
        and keeps what it showed last.
    */
    void refresh();

    /** The processor given, else the one the slot's node hosts now, else null. */
    juce::AudioProcessor* getProcessor() const;

    /** What choosing menu item `result` does: loads that preset or program (nothing for 0 or
        less, or past the list), then repaints.
    */
    void handleMenuResult (int result);

    const juce::PopupMenu& getMenu() const noexcept         { return menu; }
    const juce::String& getCurrentName() const noexcept     { return currentName; }

    /** The caption when there is no name to show. */
    static constexpr const char* placeholder = " presets ";

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    void buildPresetMenu (class InternalPlugin& plugin);
    void buildProgramMenu (juce::AudioProcessor& p);
    void drawCaption (juce::Graphics& g);

    juce::PopupMenu menu;
    juce::AudioProcessor* processor = nullptr;
    PluginReferencer* slot = nullptr;
    juce::String currentName;
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetsComboBox)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsComboBox)
};
