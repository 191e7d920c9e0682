#pragma once

#include "appdata/MySharedData.h"
#include "service/API_Adaptor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    One user's profile picture, fetched with the box's own service client: the user's profile
    names the picture's address, which comes from the download cache at once and is downloaded
    again to stay current.

    The signed-in user's own box changes the picture on a click: the chosen file is cut to its
    centred square, scaled to 80 × 80, kept as "Profile Image.jpeg" in the settings folder and
    uploaded. Without a user (id -1) the box shows the placeholder figure.
*/
class UserImageBox  : public juce::Component,
                      public juce::ChangeListener
{
public:
    UserImageBox();
    ~UserImageBox() override;

    /** Shows the user's picture: grey until it arrives, and asks for the user's profile (nothing
        for 0 or less). The same id again does nothing.
    */
    void setUserId (int newUserId);
    int getUserId() const noexcept                          { return userId; }

    /** Takes the chosen picture: nothing for a cancelled choice or a folder, a notice of why
        for a file that does not decode; otherwise the picture is squared, scaled, stored and
        uploaded.
    */
    void applyChosenImage (const juce::File& chosen);

    /** The picture stored last, when there is one. */
    void loadImageFromFile();

    /** Replaces the picture shown. */
    void setImage (const juce::Image& newImage)             { image = newImage; repaint(); }
    const juce::Image& getImage() const noexcept            { return image; }

    /** Where the own picture is kept. */
    static juce::File profileImageFile();

    /** True while the dialog of the last click is open. */
    bool isChoosing() const noexcept                        { return chooser != nullptr; }

    /** Side of the stored and uploaded picture. */
    static constexpr int profileImageSize = 80;

    /** Grey of an empty box. */
    static constexpr juce::uint32 emptyColour = 0xff555555;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    API_Adaptor serviceClient;

private:
    void takeProfileAnswer (const ServiceResponse& response);
    void takeFinishedDownload (const ServiceResponse& response);
    void saveImageToFile();

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::Image image;
    int userId = -1;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UserImageBox)
};
