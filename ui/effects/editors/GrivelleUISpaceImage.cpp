#include "ui/effects/editors/GrivelleUI.h"

#include "base/pictures/PictureReader.h"
#include "base/shell/ProgramConstants.h"
#include "effects/grivelle/GrivelleProcessor.h"
#include "service/DownloadLocations.h"
#include "service/ServiceSession.h"

#include <algorithm>
#include <optional>

/*  How the Grivelle panel finds the picture of the current space: the store's thumbnail of the
    preset's clip, or a built-in picture named after the preset.
*/

namespace
{
    const juce::Identifier idProperty { "id" }, presetNameProperty { "preset_name" },
                           thumbLinkProperty { "thumb_link" }, thumbFileNameProperty { "thumb_fileName" };

    constexpr const char* audioInfoPath = "audioclip/get_audio_info/";

    // The media folder's sub-folder of the built-in pictures, and their endings in the order tried.
    constexpr const char* pictureRootName = "30";
    const char* const pictureEndings[] = { ".png", ".jpeg", ".jpg", ".JPG" };

    // What a chosen picture's extension must contain.
    const char* const pictureExtensions[] = { "png", "jpg", "jpeg" };

    bool isWebAddress (const juce::String& link)
    {
        return link.startsWithIgnoreCase ("http://") || link.startsWithIgnoreCase ("https://");
    }

    /** Whether the answer is the one to the question about that clip. */
    bool answersClip (const ServiceResponse& response, int clipId)
    {
        const auto idIndex = response.request.getParameterNames().indexOf ("id");
        return idIndex >= 0 && response.request.getParameterValues()[idIndex] == juce::String (clipId);
    }

    /** The answer's link when the answer belongs to that clip and carries "thumb_link". */
    std::optional<juce::String> thumbnailLinkIn (const ServiceResponse& response, int clipId)
    {
        if (! answersClip (response, clipId) || ! response.tree.hasProperty (thumbLinkProperty))
            return std::nullopt;

        return response.tree[thumbLinkProperty].toString();
    }
}

void GrivelleUI::refreshSpaceImage()
{
    const auto clipId = processor.getPresetId();

    if (clipId < 0)
    {
        clearPicture();
        return;
    }

    if (const auto link = keptThumbnailLink (clipId))
        showThumbnail (*link);
    else
        showBuiltInPicture();

    askForThumbnailLink (clipId);
}

std::optional<juce::String> GrivelleUI::keptThumbnailLink (int clipId) const
{
    return thumbnailLinkIn (apiAdaptor.getResponse (ServiceSession::serviceUrl (audioInfoPath)), clipId);
}

void GrivelleUI::askForThumbnailLink (int clipId)
{
    if (clipAsked == clipId)
        return;

    clipAsked = clipId;
    apiAdaptor.requestAudioInfo (clipId, false, false);
}

void GrivelleUI::takeAudioInfoAnswer()
{
    if (clipAsked < 0 || ! answersClip (apiAdaptor.getResponse (ServiceSession::serviceUrl (audioInfoPath)), clipAsked))
        return;

    clipAsked = -1;
    const auto clipId = processor.getPresetId();

    // An answer about a clip the effect no longer holds changes nothing.
    if (clipId < 0)
        return;

    if (const auto link = keptThumbnailLink (clipId))
        showThumbnail (*link);
}

void GrivelleUI::showBuiltInPicture()
{
    const auto picture = localSpacePicture (processor.getPresetInfo()[presetNameProperty].toString());

    if (picture.existsAsFile())
        spaceImage.setSource (picture.getFullPathName());
    else
        clearPicture();
}

void GrivelleUI::showThumbnail (const juce::String& link)
{
    // The link comes from the store: only a web address whose download stays in the downloads
    // cache is taken, so the answer never picks a file of its own.
    const auto cached = isWebAddress (link) ? API_Adaptor::localFileForUrl (juce::URL (link)) : juce::File();

    if (cached == juce::File() || ! cached.isAChildOf (downloadsFolder))
    {
        clearPicture();
        return;
    }

    if (cached.existsAsFile())
    {
        spaceImage.setSource (cached.getFullPathName());
        processor.getPresetInfo().setProperty (thumbFileNameProperty, cached.getFileName(), nullptr);
        return;
    }

    spaceImage.setSource (link);
}

void GrivelleUI::clearPicture()
{
    spaceImage.setSource ({});
}

juce::File GrivelleUI::localSpacePicture (const juce::String& presetName)
{
    const auto name = presetName.removeCharacters (" ");

    // The name comes with the preset: one that is no plain file name finds nothing.
    if (! DownloadLocations::isSingleLegalName (name))
        return {};

    const auto base = mediaFolder.getChildFile (pictureRootName).getChildFile (pictureFolderName).getChildFile (name);

    for (const auto* ending : pictureEndings)
        if (const juce::File candidate (base.getFullPathName() + ending); candidate.existsAsFile())
            return candidate;

    return {};
}

void GrivelleUI::setSpaceImageFile (const juce::String& path)
{
    if (! isDeveloperView() || ! juce::File::isAbsolutePath (path))
        return;

    const juce::File picture (path);
    const auto extension = picture.getFileExtension();
    const auto isPicture = std::any_of (std::begin (pictureExtensions), std::end (pictureExtensions),
                                        [&] (const char* e) { return extension.containsIgnoreCase (e); });

    // A file that holds no picture the reader takes is neither shown nor sent; the user is
    // told why. A folder or a missing file is no choice of a picture and says nothing.
    if (! picture.existsAsFile())
        return;

    if (const auto failure = isPicture ? PictureReader::readFileOutcome (picture).failure
                                       : PictureReader::Failure::unknownFormat;
        failure != PictureReader::Failure::none)
    {
        ServiceSession::showNotice (PictureReader::describeForUser (failure));
        return;
    }

    spaceImage.setSource (picture.getFullPathName());

    if (processor.getPresetInfo().hasProperty (idProperty))
        if (const auto clipId = processor.getPresetId(); clipId >= 0)
            apiAdaptor.setAudioThumbnail (clipId, picture);
}
