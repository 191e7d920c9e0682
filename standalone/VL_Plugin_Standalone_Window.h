#pragma once

#include "appdata/MySharedData.h"

/** The standalone program's window: shows the processor's editor at the editor's own size,
    centred, and quits the program when closed.
*/
class VL_Plugin_Standalone_Window  : public juce::DocumentWindow
{
public:
    explicit VL_Plugin_Standalone_Window (juce::AudioProcessor& processor);
    ~VL_Plugin_Standalone_Window() override;

    void paint (juce::Graphics& g) override;
    void closeButtonPressed() override;

    juce::AudioProcessorEditor* getEditor() const noexcept      { return editor.get(); }

    /** The smallest size the window is centred at, whatever the editor's size. */
    static constexpr int minimumWidth = 500, minimumHeight = 200;

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VL_Plugin_Standalone_Window)
};
