#pragma once

#include "appdata/MySharedData.h"

/** The standalone program's window: opens at the editor's own size (the one it saved), centred,
    shows the processor's editor and quits the program when closed.

    The window's size stays within the editor's own limits (its smallest scale, its largest,
    and what fits the primary display's work area), its frame added; the window manager is told
    the same limits, and to keep the area inside the frame at the editor's shape. However the
    window is sized (dragged, or maximised by the window manager), the editor takes the largest
    size of its own shape that fits the window and stands in its middle; when the editor changes
    its shape, the window takes its new size.
*/
class VL_Plugin_Standalone_Window  : public juce::DocumentWindow
{
public:
    explicit VL_Plugin_Standalone_Window (juce::AudioProcessor& processor);
    ~VL_Plugin_Standalone_Window() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void childBoundsChanged (juce::Component* child) override;
    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress& key) override;

    juce::AudioProcessorEditor* getEditor() const noexcept      { return editor.get(); }

private:
    /** Sets the window's limits from the editor's and the work area. */
    void limitToEditor();

    /** The window's size for an editor of the given size, within the window's limits. */
    juce::Rectangle<int> sizeForEditor (juce::Rectangle<int> editorBounds);

    /** The editor's own width-to-height ratio. */
    double editorAspectRatio() const;

    /** Tells the window manager the window's limits and the editor's shape again: each move or resize of the
        framework's own replaces them.
    */
    void stateSizeLimits();

    /** The width of the window's frame and title bar around the editor. */
    juce::BorderSize<int> frame();

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool limitsStatedAtFirstPaint = false;

    // Set while the window fits the editor in, so that the editor's own answer is not taken
    // for a change of its shape.
    bool fitting = false;
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VL_Plugin_Standalone_Window)
};
