#pragma once

#include "appdata/MySharedData.h"
#include "base/style/StyleSheet.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

/** Fresh folders and the shared data (which installs the style sheet) for each test, with the
    helpers the window tests share: snapshots, and mouse presses sent through a real window.
*/
class WindowsFixture  : public ::testing::Test
{
protected:
    static StyleSheet& sheet()      { return StyleSheet::getInstalled(); }

    /** The component as it draws itself, children included, into a transparent image. */
    static juce::Image snapshotOf (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    static bool isTransparent (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    /** A press (down and up, left button) at a point of a component that sits on the desktop,
        sent through the peer of the window it is in, as the window system would. The press may
        delete that window: the release then comes through the component's new window, or any
        window left, so that the mouse never stays held down for the next test.
    */
    static void press (juce::Component& target, juce::Point<int> local)
    {
        auto* peer = target.getPeer();
        ASSERT_NE (peer, nullptr);

        const juce::Component::SafePointer<juce::Component> watched (&target);
        const auto onScreen = peer->localToGlobal (peer->getComponent().getLocalPoint (&target, local).toFloat());
        sendToPeer (*peer, peer->globalToLocal (onScreen), juce::ModifierKeys::leftButtonModifier);

        if (! juce::ComponentPeer::isValidPeer (peer))
            peer = watched != nullptr ? watched->getPeer() : nullptr;

        if (peer == nullptr && juce::ComponentPeer::getNumPeers() > 0)
            peer = juce::ComponentPeer::getPeer (0);

        if (peer != nullptr)
            sendToPeer (*peer, peer->globalToLocal (onScreen), juce::ModifierKeys());
    }

    /** One mouse event at a point of a component, through its window's peer. */
    static void mouseEvent (juce::Component& target, juce::Point<int> local, juce::ModifierKeys buttons)
    {
        auto* peer = target.getPeer();
        ASSERT_NE (peer, nullptr);
        sendToPeer (*peer, peer->getComponent().getLocalPoint (&target, local).toFloat(), buttons);
    }

    static void sendToPeer (juce::ComponentPeer& peer, juce::Point<float> position, juce::ModifierKeys buttons)
    {
        // Window drags follow the live pointer, so it moves with the events.
        juce::Desktop::setMousePosition (peer.localToGlobal (position).roundToInt());
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
    }

    TemporaryAppData appData;
    juce::SharedResourcePointer<MySharedData> shared;
};
