#pragma once

#include "appdata/MySharedData.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One preset in a preset selector's menu: the preset's name (with its product version in
    developer mode) on a dark background, tinted by where the row sits on screen and green when
    the user may use the preset.

    It reads the plug-in's own entry for the preset, not a copy, so it shows the entry as it is
    when drawn. The menu owns the row.
*/
class PresetMenuItem  : public juce::PopupMenu::CustomComponent,
                        public juce::ValueTree::Listener
{
public:
    PresetMenuItem (juce::ValueTree presetInfo, bool isCurrent);
    ~PresetMenuItem() override;

    /** Whether the entry says the user may use the preset: owned, or free ("price" 0). An entry
        without "price" says nothing and gets no tint.
    */
    static bool isAvailable (const juce::ValueTree& presetInfo);

    /** The row's text: "name", and in developer mode " : " and "product_version". */
    juce::String getText() const;

    bool isCurrentPreset() const noexcept                  { return isCurrent; }
    const juce::ValueTree& getPresetInfo() const noexcept  { return presetInfo; }

    void paint (juce::Graphics& g) override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    static constexpr int idealWidth = 170;
    static constexpr int idealHeight = 20;

private:
    juce::Colour textColour() const;

    juce::ValueTree presetInfo;
    bool isCurrent;
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenuItem)
};
