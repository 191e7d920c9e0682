#include "ui/online/UserInfoBox.h"

#include "base/style/StyleSheet.h"
#include "service/ServiceSession.h"

namespace
{
    const juce::String profilePath ("registration/get_user_info/");

    // Profile fields in the order they are listed.
    const char* const shownFields[] = { "name", "label_name", "headline", "url" };

    constexpr int lineHeight = 18, margin = 6;
    constexpr float textPoints = 14.0f;

    juce::String shownValue (const juce::ValueTree& tree, const char* field)
    {
        const auto value = tree[field].toString();
        return value.isEmpty() ? juce::String ("-") : value;
    }
}

UserInfoBox::UserInfoBox()
{
    serviceClient.addChangeListener (this);
}

UserInfoBox::~UserInfoBox()
{
    serviceClient.removeChangeListener (this);
}

void UserInfoBox::setUser (const juce::ValueTree& userRecord)
{
    user = userRecord.isValid() ? userRecord : juce::ValueTree ("user");
    repaint();
}

void UserInfoBox::requestUserInfo (int userId)
{
    serviceClient.requestUserInfoById (userId);
}

void UserInfoBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto response = serviceClient.getResponse (ServiceSession::serviceUrl (profilePath));

    if (response.tree.getNumProperties() > 0)
        setUser (response.tree);
}

void UserInfoBox::paint (juce::Graphics& g)
{
    updateShiftedColours();
    g.setColour (findColour (StyleSheet::schemeTextId));
    g.setFont (textPoints);

    auto area = getLocalBounds().reduced (margin);

    for (auto* field : shownFields)
        g.drawText (shownValue (user, field), area.removeFromTop (lineHeight), juce::Justification::centredLeft, true);
}
