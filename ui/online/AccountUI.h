#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "ui/online/LoginLayout.h"

class InternalPlugin;

/**
    The content of the "My Account" window, always 640 × 422.

    Signed out it shows the login form. Signed in it lists three sections on the left ("NEWS",
    "MY ACCOUNT", "LATEST PRESETS") and shows the selected one in a scrolling view on the right.
    The panel follows the user record whenever the form, the profile section or the list sends
    a change; the selection survives a logout and a new login. The "LATEST PRESETS" section is
    the search panel of the processor it is built for, which holds the processor weakly; the
    panel itself keeps nothing of it.
*/
class AccountUI  : public ColorShiftingComponent,
                   public juce::ChangeListener
{
public:
    explicit AccountUI (InternalPlugin* plugin);
    ~AccountUI() override;

    /** The section titles, one row each; a press selects the row under it. */
    class SectionSelector  : public juce::Component,
                             public juce::ChangeBroadcaster
    {
    public:
        SectionSelector() = default;

        /** The row under a press at that height: y rounded, over a third of the height, so a
            press on the last pixel rows can give 3, which selects nothing.
        */
        int sectionAt (float y) const;

        void mouseDown (const juce::MouseEvent& e) override;
        void paint (juce::Graphics& g) override;

        int selectedSection = 0;

        static constexpr int numSections = 3;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionSelector)
    };

    enum SectionIndex { newsSection, profileSection, presetsSection };

    juce::Component* getSection (int index) const             { return sections[index]; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** The panel's one size. */
    static constexpr int panelWidth = 640, panelHeight = 422;

    juce::OwnedArray<juce::Component> sections;
    juce::Viewport sectionViewport;
    SectionSelector sectionSelector;
    LoginLayout loginLayout;

private:
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccountUI)
};
