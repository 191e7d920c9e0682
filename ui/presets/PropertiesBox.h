#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "ui/online/UserInfoBox.h"
#include "ui/presets/ImageBox.h"

/**
    The details pane of the preset browser: the selected preset's title, its tags as pills, its
    comments, and its author's profile in the lower third. Without a preset it shows a welcome.

    Everything but the author box is painted. The browser calls `showPreset` whenever its
    selection changes; a preset naming an author asks the author box's client for the profile.
*/
class PropertiesBox  : public ColorShiftingComponent
{
public:
    explicit PropertiesBox (const juce::ValueTree& preset = {});
    ~PropertiesBox() override;

    /** Shows the preset with its author box in place of the pictures; an invalid tree changes
        nothing.
    */
    void showPreset (const juce::ValueTree& preset);

    /** The tags of a "tags" text: split at blanks, with a quoted phrase kept as one tag. */
    static juce::StringArray splitTags (const juce::String& tags);

    /** Shown while there is no preset to describe. */
    static const juce::String welcomeText;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The author's public profile. */
    UserInfoBox authorBox;

    /** The preset's pictures; hidden while the author box shows. */
    ImageBox imageBoxes[2];

private:
    void paintBackground (juce::Graphics& g);
    void paintDetails (juce::Graphics& g);
    void paintTags (juce::Graphics& g, const juce::StringArray& tags);
    void paintWelcome (juce::Graphics& g);

    juce::ValueTree tree;
    juce::SharedResourcePointer<MySharedData> sharedData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertiesBox)
};
