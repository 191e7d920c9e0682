#include "standalone/VL_Plugin_Standalone_Window.h"

#include "ui/editor/AP_Editor.h"
#include "base/style/ScreenGeometry.h"
#include "base/style/StyleSheet.h"
#include "platform/WindowSizeLimits.h"
#include "ui/windows/SettingsWindow.h"

namespace
{
    constexpr int windowTitleBarHeight = 15;
}

VL_Plugin_Standalone_Window::VL_Plugin_Standalone_Window (juce::AudioProcessor& processor)
    : juce::DocumentWindow (processor.getName(), juce::Colours::black, juce::DocumentWindow::allButtons, false)
{
    editor.reset (processor.createEditor());

    // Only the standalone program keeps its own tempo, so only its window shows the metronome.
    if (auto* programEditor = dynamic_cast<AP_Editor*> (editor.get()))
    {
        programEditor->getLayout().metronome.setVisible (true);
        programEditor->getLayout().resized();
    }

    // The editor's own opening size (its saved one), taken before the window's first layout
    // fits it into a window that has no size yet.
    const auto editorSize = editor->getLocalBounds();

    setTitleBarHeight (windowTitleBarHeight);
    setResizable (true, false);
    limitToEditor();
    const auto opening = sizeForEditor (editorSize);
    centreWithSize (opening.getWidth(), opening.getHeight());

    const auto background = StyleSheet::getInstalled().findColour (StyleSheet::schemeBackgroundId);
    setColour (juce::ResizableWindow::backgroundColourId, background);
    setBackgroundColour (background);
    setWantsKeyboardFocus (true);

    // The window decides the size and the editor fits into it (see `resized`): an editor that
    // sized the window would take its height from its width past the display's edge.
    setContentNonOwned (editor.get(), false);
    resized();

    // The system's window is made only once the window has its opening size and place. Made
    // earlier, it would pass through the framework's first size and the smallest one (setting
    // the limits clamps it) on its way there, and a busy window manager can take the window in
    // at one of those: it then opened at its smallest size, in the display's corner.
    addToDesktop();
    setVisible (true);
    stateSizeLimits();
}

juce::BorderSize<int> VL_Plugin_Standalone_Window::frame()
{
    return getContentComponentBorder();
}

void VL_Plugin_Standalone_Window::limitToEditor()
{
    const auto border = frame();
    const auto frameWidth = border.getLeftAndRight(), frameHeight = border.getTopAndBottom();
    const auto area = ScreenGeometry::primaryUserArea();
    auto minW = editor->getWidth(), minH = editor->getHeight();
    auto maxW = area.getWidth() - frameWidth, maxH = area.getHeight() - frameHeight;

    if (auto* limits = editor->getConstrainer())
    {
        minW = limits->getMinimumWidth();
        minH = limits->getMinimumHeight();
        maxW = juce::jmin (maxW, limits->getMaximumWidth());
        maxH = juce::jmin (maxH, limits->getMaximumHeight());
    }

    setResizeLimits (minW + frameWidth, minH + frameHeight,
                     juce::jmax (minW, maxW) + frameWidth, juce::jmax (minH, maxH) + frameHeight);
}

juce::Rectangle<int> VL_Plugin_Standalone_Window::sizeForEditor (juce::Rectangle<int> editorBounds)
{
    const auto wanted = frame().addedTo (editorBounds);
    const auto* limits = getConstrainer();
    return { juce::jlimit (limits->getMinimumWidth(), limits->getMaximumWidth(), wanted.getWidth()),
             juce::jlimit (limits->getMinimumHeight(), limits->getMaximumHeight(), wanted.getHeight()) };
}

double VL_Plugin_Standalone_Window::editorAspectRatio() const
{
    const auto* limits = editor->getConstrainer();
    return limits != nullptr && limits->getFixedAspectRatio() > 0.0
               ? limits->getFixedAspectRatio()
               : (double) juce::jmax (1, editor->getWidth()) / juce::jmax (1, editor->getHeight());
}

void VL_Plugin_Standalone_Window::stateSizeLimits()
{
    if (getPeer() == nullptr || getConstrainer() == nullptr || editor == nullptr)
        return;

    // The window manager keeps the area inside the frame at the editor's shape, so that however
    // it sizes the window the editor fills it, and the size the user leaves is the one that
    // comes back. The editor rounds its height to whole pixels, so its own sizes keep the ratio
    // only to a pixel of height: the range allows that much, and leaves them as they are.
    const auto ratio = editorAspectRatio();
    const auto height = (double) juce::jmax (2, editor->getHeight());
    WindowSizeLimits::apply (*getPeer(), *getConstrainer(), { ratio * height / (height + 1.0), ratio * height / (height - 1.0), frame() });
}

void VL_Plugin_Standalone_Window::moved()
{
    juce::DocumentWindow::moved();
    stateSizeLimits();
}

void VL_Plugin_Standalone_Window::resized()
{
    // The frame's own layout gives the editor the whole content area first.
    const juce::ScopedValueSetter<bool> fittingEditor (fitting, true);
    juce::DocumentWindow::resized();
    stateSizeLimits();

    if (editor == nullptr)
        return;

    // The largest size of the editor's own shape that fits the window, in its middle.
    const auto area = frame().subtractedFrom (getLocalBounds());
    const auto aspect = editorAspectRatio();
    const auto width = juce::jmin (area.getWidth(), juce::roundToInt (area.getHeight() * aspect));
    editor->setBounds (area.withSizeKeepingCentre (width, juce::roundToInt (width / aspect)));
}

void VL_Plugin_Standalone_Window::childBoundsChanged (juce::Component* child)
{
    juce::DocumentWindow::childBoundsChanged (child);

    if (child != editor.get() || fitting)
        return;

    // The editor changed its own shape (the favourites row came or went): the window takes the
    // editor's new size within its limits, and the editor then fits into the window.
    limitToEditor();
    const auto wanted = sizeForEditor (editor->getLocalBounds());
    setSize (wanted.getWidth(), wanted.getHeight());
    resized();
}

VL_Plugin_Standalone_Window::~VL_Plugin_Standalone_Window()
{
    clearContentComponent();
    editor.reset();
}

void VL_Plugin_Standalone_Window::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));

    // The framework places the window once more before its first picture, stating no limits.
    if (! limitsStatedAtFirstPaint)
    {
        limitsStatedAtFirstPaint = true;
        stateSizeLimits();
    }
}

bool VL_Plugin_Standalone_Window::keyPressed (const juce::KeyPress& key)
{
    // Esc closes the topmost settings page even when the window system handed the keyboard
    // back to this window (as it does when a list's menu on the page closes).
    if (key == juce::KeyPress::escapeKey && SettingsWindow::closeTopmost())
        return true;

    return juce::DocumentWindow::keyPressed (key);
}

void VL_Plugin_Standalone_Window::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
