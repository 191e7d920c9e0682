#include "ui/windows/SettingsWindow.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/ScreenGeometry.h"
#include "plugin/frame/InternalPlugin.h"
#include "ui/windows/Screen.h"

juce::Array<juce::Component*> SettingsWindow::detachedWindows;

namespace
{
    /** Every settings window that exists, in a screen or on the desktop. */
    juce::Array<SettingsWindow*>& openWindows()
    {
        static juce::Array<SettingsWindow*> windows;
        return windows;
    }
}

SettingsWindow::SettingsWindow (const juce::String& titleToUse, juce::Component* contentToOwn)
    : title (titleToUse),
      content (contentToOwn)
{
    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        content->addComponentListener (this);
    }

    addAndMakeVisible (closeButton);
    closeButton.setButtonText ("X");
    closeButton.addListener (this);
    closeButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

    const auto contentSize = content != nullptr ? content->getBounds() : juce::Rectangle<int>();
    setBounds (getX(), getY(), contentSize.getWidth() + 2 * margin, contentSize.getHeight() + titleHeight + margin);
    setOpaque (false);

    // Esc closes it: the keys its panel leaves reach it while the focus is inside it.
    setWantsKeyboardFocus (true);
    openWindows().add (this);
}

SettingsWindow::~SettingsWindow()
{
    openWindows().removeAllInstancesOf (this);
    detachedWindows.removeAllInstancesOf (this);
    closeButton.removeListener (this);

    if (content != nullptr)
        content->removeComponentListener (this);

    content.reset();
}

bool SettingsWindow::isDetached() const noexcept
{
    return getParentComponent() == nullptr && isOnDesktop();
}

SettingsWindow* SettingsWindow::showOverScreen (const juce::String& title, juce::Component* content, InternalPlugin* subject)
{
    // The screen owns the window and the window the panel; they go when the user is done, or
    // with the processor the panel shows.
    auto* window = new SettingsWindow (title, content);
    window->setSubject (subject);
    new Screen (window);
    return window;
}

void SettingsWindow::setSubject (InternalPlugin* processor)
{
    subject = processor;
    hasSubject = processor != nullptr;
}

bool SettingsWindow::isSubjectGone() const
{
    return hasSubject && subject == nullptr;
}

void SettingsWindow::deleteNow()
{
    if (auto* screen = dynamic_cast<Screen*> (getParentComponent()))
        delete screen;
    else
        delete this;
}

void SettingsWindow::closeWindowsOfGoneSubjects()
{
    // A window may take others with it: each is looked at through a safe pointer.
    juce::Array<SafePointer<SettingsWindow>> windows;

    for (auto* window : openWindows())
        windows.add (window);

    for (auto& window : windows)
        if (window != nullptr && window->isSubjectGone())
            window->deleteNow();
}

bool SettingsWindow::closeTopmost()
{
    const auto& windows = openWindows();

    for (int i = windows.size(); --i >= 0;)
    {
        if (windows[i]->isShowing())
        {
            windows[i]->close();
            return true;
        }
    }

    return false;
}

//==============================================================================
void SettingsWindow::mouseDown (const juce::MouseEvent& e)
{
    if (e.getEventRelativeTo (this).y >= titleHeight)
        return;

    if (getParentComponent() != nullptr)
        detachFromScreen();

    dragger.startDraggingComponent (this, e);
}

void SettingsWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (isDetached())
        dragger.dragComponent (this, e, nullptr);
}

void SettingsWindow::detachFromScreen()
{
    // Bounds relative to the screen become desktop coordinates: the screen covers the work area,
    // so the window stays where the user saw it. Removing it makes the screen delete itself.
    const auto bounds = getBounds();
    getParentComponent()->removeChildComponent (this);

    setBounds (bounds);
    addToDesktop (juce::ComponentPeer::windowIsTemporary);
    detachedWindows.addIfNotAlreadyThere (this);
}

void SettingsWindow::paint (juce::Graphics& g)
{
    drawTitledPanel (g, *this, title);
}

void SettingsWindow::resized()
{
    if (content != nullptr)
        content->setBounds (margin, titleHeight, getWidth() - 2 * margin, getHeight() - titleHeight - margin);

    closeButton.setBounds (getWidth() - closeButtonSize - closeButtonInset, closeButtonInset, closeButtonSize, closeButtonSize);
}

void SettingsWindow::childBoundsChanged (juce::Component* child)
{
    if (child == nullptr || child != content.get())
        return;

    const auto width = content->getWidth() + 2 * margin;
    const auto height = content->getHeight() + titleHeight + margin;

    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds().withSizeKeepingCentre (width, height));
    else if (isOnDesktop())
        setBounds (ScreenGeometry::primaryUserArea().withSizeKeepingCentre (width, height));
    else
        setSize (width, height);
}

//==============================================================================
void SettingsWindow::buttonClicked (juce::Button*)
{
    close();
}

bool SettingsWindow::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    close();
    return true;
}

void SettingsWindow::parentHierarchyChanged()
{
    // Shown in its screen or on the desktop by itself, the newest window takes the focus, so
    // that Esc closes the topmost one.
    if (isShowing() && ! hasKeyboardFocus (true))
        grabKeyboardFocus();
}

void SettingsWindow::close()
{
    // In its screen, hiding the window makes the screen delete itself with the window and panel.
    // On the desktop nobody else would delete it: it goes once the click has been handled.
    const auto wasDetached = isDetached();
    setVisible (false);

    if (wasDetached)
        juce::MessageManager::callAsync ([window = SafePointer<SettingsWindow> (this)]
        {
            delete window.getComponent();
        });
}

void SettingsWindow::componentVisibilityChanged (juce::Component& component)
{
    if (&component == content.get() && ! content->isVisible())
        delete this;
}
