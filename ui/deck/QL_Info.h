#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"

/**
    The deck's three-line information strip: track, artist and time, each on its own band. The
    decks play no material, so the lines show "-", "-" and "- 0:0:0". Nothing it shows moves, so
    it repaints only when the framework asks (its size or colours change).
*/
class QL_Info  : public ColorShiftingComponent
{
public:
    /** The component is kept for its owner and not drawn from. */
    explicit QL_Info (juce::Component* owner);
    ~QL_Info() override;

    void paint (juce::Graphics& g) override;

    juce::Component* getOwner() const noexcept          { return owner; }

    /** Band height and top for a strip of that height. */
    static int rowHeight (int height) noexcept;
    static int firstRowTop (int height) noexcept;

private:
    juce::Component* const owner;
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QL_Info)
};
