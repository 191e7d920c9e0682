#pragma once

#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What a user does to a component that sits in a window on the test display, sent through the
    window's peer as the window system would send it, and the screenshot a person looks at
    afterwards.
*/
namespace UserInput
{
    /** Where the tests keep their screenshots: beside the test build; made when first asked. */
    juce::File artifactsFolder();

    /** Saves the component as it draws itself, children included, as `name`.png among the
        artifacts; a small control is drawn enlarged so that a person can read it.
    */
    inline juce::File saveScreenshot (juce::Component& c, const juce::String& name, float scale = 1.0f)
    {
        const auto file = artifactsFolder().getChildFile (name + ".png");
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, scale);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file;
    }

    /** The messages a user's action posts (a modal state ending, a focus change) are delivered
        before the next action, as they would be between a person's clicks.
    */
    inline void settle()
    {
        constexpr int settleMs = 20;
        pumpMessages (settleMs);
    }

    inline juce::Point<float> inPeer (juce::Component& target, juce::Point<int> local)
    {
        auto* peer = target.getPeer();
        return peer->getComponent().getLocalPoint (&target, local).toFloat();
    }

    /** One mouse event at a point of the component, through its window's peer. */
    inline void mouse (juce::Component& target, juce::Point<int> local, juce::ModifierKeys buttons)
    {
        auto* peer = target.getPeer();
        jassert (peer != nullptr);
        // The system pointer stays where it is: moved, it would send events of its own, with
        // no button held, into the middle of a drag.
        const auto position = inPeer (target, local);

        // A press brings its window to the front with the focus, as the window system's press does
        // (a window that has the focus already stays as it is).
        if (buttons.isAnyMouseButtonDown() && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()
            && ! peer->isFocused())
            peer->toFront (true);

        // Popup menus poll the framework's record of the buttons held, as the window system keeps it.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons()
                                                                                   .withFlags (buttons.getRawFlags());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    }

    /** A press and release of the left button (with the given keys held) at a point of the
        component. The press may delete the component's window: the release then goes to any
        window left, so the button is never left held down.
    */
    inline void click (juce::Component& target, juce::Point<int> local, juce::ModifierKeys keys = {})
    {
        auto* peer = target.getPeer();
        jassert (peer != nullptr);
        const juce::Component::SafePointer<juce::Component> watched (&target);
        const auto onScreen = peer->localToGlobal (inPeer (target, local));

        // The framework takes the keys held from its record of the keyboard, not from the event.
        const auto keysBefore = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
        juce::ModifierKeys::currentModifiers = keys;
        mouse (target, local, keys.withFlags (juce::ModifierKeys::leftButtonModifier));

        if (! juce::ComponentPeer::isValidPeer (peer))
            peer = watched != nullptr ? watched->getPeer() : nullptr;

        if (peer == nullptr && juce::ComponentPeer::getNumPeers() > 0)
            peer = juce::ComponentPeer::getPeer (0);

        if (peer != nullptr)
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (onScreen), keys,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());

        juce::ModifierKeys::currentModifiers = keysBefore;
        settle();
    }

    inline void click (juce::Component& target, juce::ModifierKeys keys = {})
    {
        click (target, target.getLocalBounds().getCentre(), keys);
    }

    /** A press and release of the right button at a point of the component. */
    inline void rightClick (juce::Component& target, juce::Point<int> local)
    {
        mouse (target, local, juce::ModifierKeys::rightButtonModifier);
        mouse (target, local, {});
        settle();
    }

    /** A press, a drag in steps to a point and (unless asked to hold) a release, all with the
        left button.
    */
    inline void drag (juce::Component& target, juce::Point<int> from, juce::Point<int> to, bool release = true)
    {
        constexpr int steps = 8;
        mouse (target, from, juce::ModifierKeys::leftButtonModifier);

        for (int i = 1; i <= steps; ++i)
            mouse (target, from + (to - from) * i / steps, juce::ModifierKeys::leftButtonModifier);

        if (release)
            mouse (target, to, {});

        settle();
    }

    /** The release that ends a drag left held. */
    inline void release (juce::Component& target, juce::Point<int> at)
    {
        mouse (target, at, {});
        settle();
    }

    /** A key pressed on the keyboard, to whatever has the focus in the component's window. */
    inline void press (juce::Component& inWindow, const juce::KeyPress& key)
    {
        if (auto* peer = inWindow.getPeer())
            peer->handleKeyPress (key);

        settle();
    }

    /** Text typed key by key. */
    inline void type (juce::Component& inWindow, const juce::String& text)
    {
        for (auto character : text)
            press (inWindow, juce::KeyPress ((int) character, {}, character));
    }

    /** The component of a shown popup menu whose item has this text, or null. */
    inline juce::Component* findMenuItem (const juce::String& text)
    {
        std::function<juce::Component* (juce::Component&)> search = [&] (juce::Component& c) -> juce::Component*
        {
            if (auto* handler = c.getAccessibilityHandler())
                if (handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
                    return &c;

            for (auto* child : c.getChildren())
                if (auto* found = search (*child))
                    return found;

            return nullptr;
        };

        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* found = search (*desktop.getComponent (i)))
                return found;

        return nullptr;
    }

    /** Rests the pointer on an item of a shown popup menu (a submenu opens so); the item, or
        null when no item has the text.
    */
    inline juce::Component* pointAtMenuItem (const juce::String& text)
    {
        // A menu takes no choice in its first quarter second, nor before the pointer was over it.
        constexpr int menuOpeningMs = 300;
        constexpr int pointerRestMs = 150;

        juce::Component::SafePointer<juce::Component> item;

        if (! pumpMessagesUntil ([&] { return (item = findMenuItem (text)) != nullptr; }, 3000))
            return nullptr;

        pumpMessages (menuOpeningMs);

        // The menu may have closed meanwhile, taking its items with it.
        if (item == nullptr)
            return nullptr;

        // A menu follows the system pointer between events, so that moves there too.
        const auto centre = item->getLocalBounds().getCentre();
        juce::Desktop::setMousePosition (item->localPointToGlobal (centre));
        mouse (*item, centre, {});
        pumpMessages (pointerRestMs);
        return item;
    }

    /** Chooses an item of a shown popup menu with the mouse as a person does: the pointer rests
        on it a moment, then the button goes down and up. False when no item has the text.
    */
    inline bool chooseMenuItem (const juce::String& text)
    {
        constexpr int pressMs = 150;
        auto* item = pointAtMenuItem (text);

        if (item == nullptr)
            return false;

        const auto centre = item->getLocalBounds().getCentre();
        mouse (*item, centre, juce::ModifierKeys::leftButtonModifier);
        pumpMessages (pressMs);

        // The press may have chosen the item already and taken its window away.
        if (findMenuItem (text) == item)
            mouse (*item, centre, {});

        settle();
        return true;
    }

    /** Waits until the window manager has stopped moving the component's window (it places a
        new window in its own time), so that screen positions stay where the test put them.
    */
    inline bool waitUntilSettled (juce::Component& c)
    {
        constexpr int stillChecks = 4;
        constexpr int checkMs = 50;
        auto last = c.getScreenBounds();
        int still = 0;

        return pumpMessagesUntil ([&]
        {
            pumpMessages (checkMs);
            const auto now = c.getScreenBounds();
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= stillChecks;
        }, 5000);
    }

    /** Puts the component on the desktop in a window of its own at the given bounds, and waits
        until the window system has given it the keyboard focus.

        The window has no title bar: the framework takes every move or restack of a titled window
        for a drag of its title bar and closes the menus it opened, so a restack that the window
        manager sends late would close a menu under test.
    */
    inline bool showInWindow (juce::Component& c, juce::Rectangle<int> bounds)
    {
        c.setBounds (bounds);
        c.addToDesktop (0);
        c.setVisible (true);

        // The window manager may still be starting on a busy machine: the request is repeated.
        constexpr int attempts = 20;
        constexpr int attemptMs = 500;

        for (int i = 0; i < attempts; ++i)
        {
            c.toFront (true);

            if (pumpMessagesUntil ([&c] { return c.getPeer() != nullptr && c.getPeer()->isFocused(); }, attemptMs))
                return waitUntilSettled (c);
        }

        return false;
    }
}
