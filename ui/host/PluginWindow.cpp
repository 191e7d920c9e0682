#include "ui/host/PluginWindow.h"

namespace
{
    constexpr int windowTitleBarHeight = 15;

    juce::Array<PluginWindow*>& openWindows()
    {
        static juce::Array<PluginWindow*> windows;
        return windows;
    }
}

const juce::Array<PluginWindow*>& PluginWindow::getOpenWindows() noexcept
{
    return openWindows();
}

PluginWindow::PluginWindow (juce::AudioProcessor& plugin, juce::AudioProcessorEditor* editor)
    : juce::DocumentWindow (editor->getName(), juce::Colours::black,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      processor (&plugin)
{
    setTitleBarHeight (windowTitleBarHeight);
    setContentOwned (editor, true);
    setAlwaysOnTop (true);
    setBroughtToFrontOnMouseClick (true);
    setVisible (true);
    toFront (true);
}

PluginWindow::~PluginWindow()
{
    // The plug-in forgets its active editor before the editor is deleted with the content.
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (getContentComponent()))
        processor->editorBeingDeleted (editor);

    openWindows().removeAllInstancesOf (this);
    clearContentComponent();
}

void PluginWindow::closeButtonPressed()
{
    delete this;
}

//==============================================================================
juce::AudioProcessorEditor* PluginWindow::editorFor (juce::AudioProcessor& plugin)
{
    juce::AudioProcessorEditor* editor = nullptr;

    if (plugin.hasEditor())
        editor = plugin.createEditorIfNeeded();

    if (editor == nullptr)
        editor = new juce::GenericAudioProcessorEditor (plugin);

    editor->setName (plugin.getName());
    return editor;
}

PluginWindow* PluginWindow::showWindowFor (juce::AudioProcessor& plugin)
{
    auto& windows = openWindows();

    for (int i = windows.size(); --i >= 0;)
    {
        if (auto* window = windows.getUnchecked (i); window->processor == &plugin)
        {
            window->toFront (true);
            return window;
        }
    }

    auto* window = new PluginWindow (plugin, editorFor (plugin));
    windows.add (window);
    return window;
}

void PluginWindow::closeWindowsFor (juce::AudioProcessor& plugin)
{
    auto& windows = openWindows();

    for (int i = windows.size(); --i >= 0;)
        if (i < windows.size() && windows.getUnchecked (i)->processor == &plugin)
            delete windows.getUnchecked (i);
}
