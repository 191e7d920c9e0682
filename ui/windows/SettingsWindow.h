#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class InternalPlugin;

/**
    The frame every secondary panel of the program is shown in: a titled box with a close button
    around the panel, which it owns.

    It normally sits in a Screen (the caller writes `new Screen (new SettingsWindow (title,
    panel))` and keeps neither pointer). The first press on its title strip lifts it out of the
    screen, whose dimming then goes, and makes it a window of its own on the desktop that the
    title strip drags. The window is always its panel plus 20 pixels wide and 40 high, and
    follows the panel when the panel changes its size.

    It closes when its panel hides itself, when its close button or Esc is pressed (in a screen
    the screen goes with it; on the desktop it is deleted asynchronously), and at shutdown. The
    newest window takes the keyboard focus when it is shown.

    A window whose panel shows a processor is tied to it (`setSubject`): it closes, at once and
    with its screen, when the processor goes (the processor's end calls
    `closeWindowsOfGoneSubjects` through the views' hook).
*/
class SettingsWindow  : public ColorShiftingComponent,
                        public juce::Button::Listener,
                        public juce::ComponentListener,
                        public juce::DeletedAtShutdown
{
public:
    /** Takes ownership of the content. */
    SettingsWindow (const juce::String& title, juce::Component* content);
    ~SettingsWindow() override;

    /** Height of the title strip, the only part of the window that starts a drag. */
    static constexpr int titleHeight = 30;

    /** Space between the window's sides and bottom edge and the content. */
    static constexpr int margin = 10;

    /** Size and distance from the top right corner of the close button. */
    static constexpr int closeButtonSize = 20;
    static constexpr int closeButtonInset = 5;

    /** The settings windows that have left their screen and stand on the desktop by themselves.
        A processor's end closes those of its panels (`closeWindowsOfGoneSubjects`).
    */
    static juce::Array<juce::Component*> detachedWindows;

    juce::Component* getContent() const noexcept            { return content.get(); }
    juce::Button& getCloseButton() noexcept                 { return closeButton; }
    const juce::String& getTitle() const noexcept           { return title; }

    /** True once the window stands on the desktop by itself. */
    bool isDetached() const noexcept;

    /** Shows the panel in a new window over a new screen, which own themselves; a panel of a
        processor names it as the window's subject.
    */
    static SettingsWindow* showOverScreen (const juce::String& title, juce::Component* content,
                                           InternalPlugin* subject = nullptr);

    /** Ties the window to the processor its panel shows; it is held weakly. */
    void setSubject (InternalPlugin* processor);

    /** Deletes the window now: its screen when it sits in one, which deletes it, else itself. */
    void deleteNow();

    /** Deletes every window whose processor is gone, with the screen it sits in. */
    static void closeWindowsOfGoneSubjects();

    /** Closes the newest window that is showing, as Esc in it does; false when none shows. For
        the program's main window, which may have the keyboard focus while a window is open (the
        window system gives it back there when a list's menu closes).
    */
    static bool closeTopmost();

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    bool keyPressed (const juce::KeyPress& key) override;
    void parentHierarchyChanged() override;

    void buttonClicked (juce::Button*) override;
    void componentVisibilityChanged (juce::Component& component) override;

private:
    void detachFromScreen();
    bool isSubjectGone() const;

    /** What the close button and Esc do. */
    void close();

    juce::SharedResourcePointer<MySharedData> shared;
    juce::String title;
    std::unique_ptr<juce::Component> content;
    juce::TextButton closeButton;
    juce::ComponentDragger dragger;
    juce::WeakReference<InternalPlugin> subject;
    bool hasSubject = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsWindow)
};
