/*
 * Shows one user's picture and lets the signed-in user replace it. Incoming pictures arrive in
 * steps, all through changeListenerCallback: setUserId asks for the profile, the profile answer
 * gives the picture's address, a cached copy is shown at once, and the finished download then
 * replaces it. Outgoing pictures go from mouseDown through the file dialog to applyChosenImage,
 * which crops, stores and uploads. Both directions and the stored file use decodePicture, so a
 * file that cannot be decoded never replaces the picture shown.
 */
#include "ui/online/UserImageBox.h"

#include "appdata/SafeFileWrite.h"
#include "base/pictures/PictureReader.h"
#include "base/shell/ProgramConstants.h"
#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "service/ServiceSession.h"

namespace
{
    // The picture drawn while none has arrived.
    constexpr int blankSize = 200;

    // The client keeps at least this many answers before the box purges the stale ones.
    constexpr int responsesBeforePurge = 10;

    const juce::String profilePath ("registration/get_user_info/");

    // toString (false) leaves out the GET parameters on both sides, so the match rests on the
    // address alone.
    bool isProfileAnswer (const ServiceResponse& response)
    {
        return response.request.toString (false) == ServiceSession::serviceUrl (profilePath).toString (false);
    }

    /** The picture in the file, or why the box does not take it: it takes files named as PNG
        or JPEG files, read through the program's picture reader.
    */
    PictureReader::Outcome decodePicture (const juce::File& file)
    {
        // The name is tested first, ignoring case, so other files are never handed to the reader.
        // The failure code gives applyChosenImage a reason to show, while the other callers only
        // look at whether the picture is valid.
        if (! imageFileExtensions.contains (file.getFileExtension(), true))
            return { {}, PictureReader::Failure::unknownFormat, "not named as a PNG or JPEG file" };

        return PictureReader::readFileOutcome (file);
    }

    // Cuts equal margins off the longer side: 300 x 200 gives side 200 at x = 50, y = 0. With an
    // odd difference the extra pixel is lost at the right or bottom, as 201 x 100 starts at x = 50
    // and drops 51 pixels on the right.
    juce::Image squareOf (const juce::Image& picture)
    {
        const auto side = juce::jmin (picture.getWidth(), picture.getHeight());
        return picture.getClippedImage ({ (picture.getWidth() - side) / 2, (picture.getHeight() - side) / 2, side, side });
    }
}

UserImageBox::UserImageBox()
    : image (juce::Image::RGB, blankSize, blankSize, true)
{
    // Listening starts before setUserId sends the first request, so its answer finds a listener.
    // When nobody is signed in the id is -1, which userId already holds, so setUserId returns
    // early and paint draws the figure instead of the image.
    serviceClient.addChangeListener (this);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setUserId (sharedData->getUserId());
}

UserImageBox::~UserImageBox()
{
    // The client is a member and outlives this body, so it must let go of the box before the box's
    // parts are destroyed.
    serviceClient.removeChangeListener (this);
}

juce::File UserImageBox::profileImageFile()
{
    return settingsFolder.getChildFile ("Profile Image.jpeg");
}

void UserImageBox::setUserId (int newUserId)
{
    if (newUserId == userId)
        return;

    userId = newUserId;

    // Greys out the previous user's picture, which would otherwise stay up for a user who has
    // none. The image keeps its size; only its pixels change.
    image.clear (image.getBounds(), juce::Colour (emptyColour));
    serviceClient.requestUserInfoById (userId);
    repaint();
}

void UserImageBox::loadImageFromFile()
{
    if (const auto picture = decodePicture (profileImageFile()).picture; picture.isValid())
        setImage (picture);
}

//==============================================================================
void UserImageBox::mouseDown (const juce::MouseEvent&)
{
    // Only the signed-in user's own picture can be changed.
    if ((int) sharedData->userRecord.getProperty ("userId", 0) != userId)
        return;

    // A record without a "userId" counts as 0 in the test above, which does not match the -1 of a
    // box without a user. The chooser is a member because it has to outlive this call while the
    // dialog is open.
    chooser = std::make_unique<juce::FileChooser> ("Set Profile Image", juce::File(), "*.jpg, *.jpeg, *.png", true);

    const auto flags = juce::FileBrowserComponent::openMode
                     | juce::FileBrowserComponent::canSelectFiles
                     | juce::FileBrowserComponent::canSelectDirectories;

    // The answer comes later, perhaps after the box is gone; the SafePointer is null by then and
    // the choice is dropped.
    juce::Component::SafePointer<UserImageBox> box (this);

    chooser->launchAsync (flags, [box] (const juce::FileChooser& dialog)
    {
        if (box != nullptr)
            box->applyChosenImage (dialog.getResult());
    });
}

void UserImageBox::applyChosenImage (const juce::File& chosen)
{
    if (! chosen.existsAsFile())
        return;

    const auto outcome = decodePicture (chosen);

    if (outcome.failure != PictureReader::Failure::none)
    {
        API_Adaptor::showNotice (PictureReader::describeForUser (outcome.failure));
        return;
    }

    // The order matters: saveImageToFile writes the member image, and the upload is given the file
    // just written.
    image = squareOf (outcome.picture).rescaled (profileImageSize, profileImageSize, juce::Graphics::highResamplingQuality);
    saveImageToFile();
    serviceClient.uploadProfileImage (profileImageFile());
}

void UserImageBox::saveImageToFile()
{
    // The JPEG is built in memory first, so a failed encoding leaves the stored file as it was.
    juce::MemoryOutputStream jpeg;
    juce::JPEGImageFormat format;

    if (format.writeImageToStream (image, jpeg))
        replaceFileContent (profileImageFile(), jpeg.getData(), jpeg.getDataSize());
}

//==============================================================================
void UserImageBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (emptyColour));

    if (userId == -1)
    {
        // The figure takes half the width, centred: a box of 80 x 80 gives side 40 at (20, 20).
        // Without an installed icon only the grey ground shows.
        const auto side = getWidth() / 2;

        if (auto* figure = StyleSheet::getInstalled().getIcon (IconSet::user))
            figure->drawWithin (g, juce::Rectangle<int> (side / 2, getHeight() / 2 - side / 2, side, side).toFloat(),
                                juce::RectanglePlacement::centred, 1.0f);
    }
    else
    {
        // Downloaded pictures are not squared; the placement keeps their proportions and leaves
        // grey beside them.
        g.drawImageWithin (image, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
    }

    drawInsetFrame (g, *this);
}

void UserImageBox::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &serviceClient)
    {
        if (serviceClient.getNumResponses() >= responsesBeforePurge)
            serviceClient.purgeOldResponses();

        // The loop walks its own snapshot, because takeFinishedDownload removes answers from the
        // client on the way.
        const auto responses = serviceClient.snapshotResponses();

        for (int i = responses.size(); --i >= 0;)
        {
            if (isProfileAnswer (responses.getReference (i)))
                takeProfileAnswer (responses.getReference (i));
            else if (responses.getReference (i).request.toString (false).startsWith ("file"))
                takeFinishedDownload (responses.getReference (i));
        }
    }

    repaint();
}

void UserImageBox::takeProfileAnswer (const ServiceResponse& response)
{
    // A profile without a picture address yields an empty string, which fails the test below and
    // leaves the box as it is.
    const auto address = response.tree["profile_image"].toString();

    if (! juce::URL::isProbablyAWebsiteURL (address))
        return;

    const juce::URL url (address);

    if (const auto cached = API_Adaptor::localFileForUrl (url); cached.existsAsFile())
        if (const auto picture = decodePicture (cached).picture; picture.isValid())
            image = picture;

    serviceClient.downloadMedia (url);
}

void UserImageBox::takeFinishedDownload (const ServiceResponse& response)
{
    // For a finished download the answer's text is the path of the local file. Answers for other
    // kinds of file stay with the client; one for an image file is removed even if it does not
    // decode, so it is not tried again at the next change.
    const juce::File file (response.text);

    if (! imageFileExtensions.contains (file.getFileExtension(), true))
        return;

    if (const auto picture = decodePicture (file).picture; picture.isValid())
        image = picture;

    serviceClient.removeResponsesFor (response);
}
