/*
 * Adopts the component's size at construction, then insets it by the margin: a 100 x 50 component
 * ends up 92 x 42.
 */
#include "ui/sampler/SimpleHolder.h"

SimpleHolder::SimpleHolder (std::unique_ptr<juce::Component> contentToHold)
    : content (std::move (contentToHold))
{
    if (content == nullptr)
        return;

    addAndMakeVisible (*content);
    setSize (content->getWidth(), content->getHeight());
}

void SimpleHolder::resized()
{
    if (content != nullptr)
        content->setBounds (getLocalBounds().reduced (margin));
}
