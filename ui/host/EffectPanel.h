#pragma once

#include "ui/host/EffectSelector.h"
#include "ui/widgets/VL_Button.h"
#include "ui/widgets/VL_Slider.h"

/** One of the rack's four slot panels: a tall strip with the selector on top, the enable, browse
    and view buttons under it and up to four quick sliders on the slot parameters "FX<s>.<i>".
    A known plug-in dragged onto it (its identifier string as the drag description) is loaded
    into the slot. An empty slot shows a darker panel with disabled buttons and sliders named
    "-". Message thread only.
*/
class EffectPanel  : public ColorShiftingComponent,
                     public juce::ChangeListener,
                     public juce::Button::Listener,
                     public juce::DragAndDropTarget
{
public:
    explicit EffectPanel (PluginReferencer* slotToShow);
    ~EffectPanel() override;

    /** Follows another slot; nothing for none. */
    void setSlot (PluginReferencer* newSlot);

    /** Names, enabled states and layout anew from the slot. */
    void refresh();

    PluginReferencer* getSlot() const noexcept                  { return slot.get(); }
    EffectSelector& getSelector() noexcept                      { return *selector; }
    VL_Button& getEnableButton() noexcept                       { return enableButton; }
    juce::DrawableButton& getViewButton() noexcept              { return viewButton; }
    juce::DrawableButton& getBrowseButton() noexcept            { return browseButton; }
    const juce::OwnedArray<VL_Slider>& getQuickSliders() const noexcept { return quickSliders; }

    /** The brightness factor of the panel's colour: 0.5 for an empty slot, 0.75 for a plug-in
        switched off, else 1.
    */
    float getBackgroundDimming() const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override           { repaint(); }
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override           {}
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails& details) override;

    /** The component property that is true while a known plug-in is dragged over the panel. */
    static const juce::Identifier dragActiveProperty;

    static constexpr int maximumQuickSliders = 4;

private:
    bool isLoaded() const;
    void refreshSlider (VL_Slider& slider);
    void layOutTall();
    void layOutShort();
    void showQuickSliders (int count, int top, float step, int height);
    void setDragActive (bool active);

    PluginReferencer::Ptr slot;
    std::unique_ptr<EffectSelector> selector;
    juce::OwnedArray<VL_Slider> quickSliders;
    VL_Button enableButton;
    juce::DrawableButton viewButton { "viewPlugin", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton browseButton { "browse presets", juce::DrawableButton::ImageOnButtonBackground };
    juce::SharedResourcePointer<MySharedData> shared;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectPanel)
};
