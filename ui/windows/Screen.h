#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A borderless, translucent, always-on-top desktop window over the primary display's work area
    that dims everything beneath it and shows one component, which it owns, in its centre.

    It deletes itself, and its content with it, when the content is hidden or deleted, or when
    the user clicks the dimmed area outside it (at the button's release). When the content
    leaves it (a settings window being dragged out) it lets go of the content and deletes itself
    without deleting it. It never enters the framework's modal state: it keeps the program out
    of reach only by covering it.

    Given no content it never shows and waits for the shutdown to delete it.
*/
class Screen  : public juce::Component,
                public juce::ComponentListener,
                public juce::DeletedAtShutdown
{
public:
    /** Takes ownership of the content and shows itself at once. */
    explicit Screen (juce::Component* content);
    ~Screen() override;

    /** The dimming: black at this alpha. */
    static constexpr juce::uint8 dimmingAlpha = 0xB2;

    /** The size given to a content that arrives with no width. */
    static constexpr int defaultContentWidth = 300;
    static constexpr int defaultContentHeight = 450;

    juce::Component* getContent() const noexcept    { return content; }

    //==============================================================================
    void mouseUp (const juce::MouseEvent&) override;
    void childrenChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;

private:
    void show();
    void centreContent();
    void letGoOfContent();

    juce::Component* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Screen)
};
