#include "ui/host/PluginWindow.h"

namespace
{
    constexpr int windowTitleBarHeight = 15;

    /** The open windows and those let go of by an ending plug-in, which wait for the message
        thread to delete them; the lock is for the thread that lets them go.
    */
    struct WindowLists
    {
        juce::CriticalSection lock;
        juce::Array<PluginWindow*> open, forgotten;
    };

    WindowLists& windowLists()
    {
        static WindowLists lists;
        return lists;
    }
}

juce::Array<PluginWindow*> PluginWindow::getOpenWindows()
{
    auto& lists = windowLists();
    const juce::ScopedLock sl (lists.lock);
    return lists.open;
}

PluginWindow::PluginWindow (juce::AudioProcessor& plugin, juce::AudioProcessorEditor* shownEditor)
    : juce::DocumentWindow (shownEditor->getName(), juce::Colours::black,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      processor (&plugin),
      editor (shownEditor)
{
    setTitleBarHeight (windowTitleBarHeight);
    setContentOwned (shownEditor, true);
    setAlwaysOnTop (true);
    setBroughtToFrontOnMouseClick (true);
    setVisible (true);
    toFront (true);
}

PluginWindow::~PluginWindow()
{
    {
        auto& lists = windowLists();
        const juce::ScopedLock sl (lists.lock);
        lists.open.removeAllInstancesOf (this);
        lists.forgotten.removeAllInstancesOf (this);

        // The plug-in forgets its active editor before the editor is deleted with the content;
        // a window let go of has no plug-in any more, which forgot the editor then.
        if (auto* plugin = processor.exchange (nullptr))
            plugin->editorBeingDeleted (editor);
    }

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
    const auto windows = getOpenWindows();

    for (int i = windows.size(); --i >= 0;)
    {
        if (auto* window = windows.getUnchecked (i); window->getProcessor() == &plugin)
        {
            window->toFront (true);
            return window;
        }
    }

    auto* window = new PluginWindow (plugin, editorFor (plugin));
    auto& lists = windowLists();
    const juce::ScopedLock sl (lists.lock);
    lists.open.add (window);
    return window;
}

void PluginWindow::closeWindowsFor (juce::AudioProcessor& plugin)
{
    // Looked up again after each deletion: a window's end may take others with it.
    for (;;)
    {
        const auto windows = getOpenWindows();
        const auto found = std::find_if (windows.begin(), windows.end(),
                                         [&] (PluginWindow* window) { return window->getProcessor() == &plugin; });

        if (found == windows.end())
            return;

        delete *found;
    }
}

void PluginWindow::forgetWindowsFor (juce::AudioProcessor& plugin)
{
    auto& lists = windowLists();

    {
        const juce::ScopedLock sl (lists.lock);

        for (int i = lists.open.size(); --i >= 0;)
        {
            auto* window = lists.open.getUnchecked (i);

            if (window->processor.load() != &plugin)
                continue;

            plugin.editorBeingDeleted (window->editor);
            window->processor = nullptr;
            lists.open.remove (i);
            lists.forgotten.add (window);
        }
    }

    juce::MessageManager::callAsync (deleteForgottenWindows);
}

void PluginWindow::deleteForgottenWindows()
{
    for (;;)
    {
        PluginWindow* window = nullptr;

        {
            auto& lists = windowLists();
            const juce::ScopedLock sl (lists.lock);

            if (lists.forgotten.isEmpty())
                return;

            window = lists.forgotten.getLast();
        }

        delete window;
    }
}
