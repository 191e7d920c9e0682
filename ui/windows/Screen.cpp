#include "ui/windows/Screen.h"

#include "base/style/ScreenGeometry.h"

Screen::Screen (juce::Component* contentToOwn)
    : content (contentToOwn)
{
    if (content != nullptr)
        show();
}

Screen::~Screen()
{
    if (auto* owned = content)
    {
        letGoOfContent();
        delete owned;
    }
}

void Screen::show()
{
    addAndMakeVisible (*content);
    content->addComponentListener (this);

    content->toFront (true);
    content->setAlwaysOnTop (true);
    content->setVisible (true);

    if (content->getWidth() == 0)
        content->setSize (defaultContentWidth, defaultContentHeight);

    centreContent();
    content->setRepaintsOnMouseActivity (true);

    setVisible (true);
    setOpaque (false);
    setAlwaysOnTop (true);
    toFront (false);
    setInterceptsMouseClicks (true, true);

    setBounds (ScreenGeometry::primaryUserArea());
    addToDesktop (juce::ComponentPeer::windowIsTemporary);

    centreContent();
    repaint();
}

void Screen::centreContent()
{
    if (content != nullptr)
        content->setBounds (getLocalBounds().withSizeKeepingCentre (content->getWidth(), content->getHeight()));
}

void Screen::letGoOfContent()
{
    content->removeComponentListener (this);
    content = nullptr;
}

//==============================================================================
void Screen::mouseUp (const juce::MouseEvent&)
{
    // Presses on the content go to the content; this click fell on the dimmed area. The screen
    // goes once the button is up: gone at the press, its window would take the release with it,
    // and the framework would count the button as held at the next press on the window beneath.
    delete this;
}

void Screen::childrenChanged()
{
    if (content != nullptr && ! isParentOf (content))
    {
        letGoOfContent();
        delete this;
    }
}

void Screen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (dimmingAlpha));
}

void Screen::resized()
{
    centreContent();
    repaint();
}

//==============================================================================
void Screen::componentVisibilityChanged (juce::Component& component)
{
    if (&component == content)
        delete this;
}

void Screen::componentBeingDeleted (juce::Component& component)
{
    if (&component != content)
        return;

    letGoOfContent();
    delete this;
}
