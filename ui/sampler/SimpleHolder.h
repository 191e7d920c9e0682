#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A plain frame that owns one component and shows it with a 4-pixel margin all round; the
    deck's control list holds a sample player's panel in one. It takes the component's size as
    its own when made.
*/
class SimpleHolder  : public juce::Component
{
public:
    explicit SimpleHolder (std::unique_ptr<juce::Component> content);

    juce::Component* getContent() const noexcept                { return content.get(); }

    void resized() override;

    static constexpr int margin = 4;

private:
    std::unique_ptr<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleHolder)
};
