#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "service/API_Adaptor.h"

/**
    A user's public profile: name, label, headline and web address, "-" where one is missing.

    The box owns its own service client: `requestUserInfo` asks the service for a profile and the
    box shows the answer by itself when it arrives. `setUser` shows a profile tree at once.
*/
class UserInfoBox  : public ColorShiftingComponent,
                     public juce::ChangeListener
{
public:
    UserInfoBox();
    ~UserInfoBox() override;

    /** Shows the profile tree's "name", "label_name", "headline" and "url". */
    void setUser (const juce::ValueTree& userRecord);

    /** Asks the service for the profile of the user with that id (nothing for 0 or less). */
    void requestUserInfo (int userId);

    /** The profile shown. */
    const juce::ValueTree& getUser() const noexcept    { return user; }

    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The box's own client; its owner may use it for profile requests. */
    API_Adaptor serviceClient;

private:
    juce::ValueTree user { "user" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserInfoBox)
};
