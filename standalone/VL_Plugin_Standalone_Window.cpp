#include "standalone/VL_Plugin_Standalone_Window.h"

#include "ui/editor/AP_Editor.h"
#include "base/style/StyleSheet.h"

namespace
{
    constexpr int windowTitleBarHeight = 15;
}

VL_Plugin_Standalone_Window::VL_Plugin_Standalone_Window (juce::AudioProcessor& processor)
    : juce::DocumentWindow (processor.getName(), juce::Colours::black, juce::DocumentWindow::allButtons, true)
{
    editor.reset (processor.createEditor());

    // Only the standalone program keeps its own tempo, so only its window shows the metronome.
    if (auto* programEditor = dynamic_cast<AP_Editor*> (editor.get()))
    {
        programEditor->getLayout().metronome.setVisible (true);
        programEditor->getLayout().resized();
    }

    setTitleBarHeight (windowTitleBarHeight);

    centreWithSize (juce::jmax (editor->getWidth(), minimumWidth), juce::jmax (editor->getHeight(), minimumHeight));
    setResizable (true, false);

    const auto background = StyleSheet::getInstalled().findColour (StyleSheet::schemeBackgroundId);
    setColour (juce::ResizableWindow::backgroundColourId, background);
    setBackgroundColour (background);
    setWantsKeyboardFocus (true);

    setContentNonOwned (editor.get(), true);
    editor->resized();
    setVisible (true);
}

VL_Plugin_Standalone_Window::~VL_Plugin_Standalone_Window()
{
    clearContentComponent();
    editor.reset();
}

void VL_Plugin_Standalone_Window::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
}

void VL_Plugin_Standalone_Window::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
