#include "AccountFixture.h"

#include "base/shell/ProgramConstants.h"
#include "ui/online/UserImageBox.h"

namespace
{
    class UserImageBoxTest  : public AccountTest
    {
    protected:
        /** A 300 × 200 picture: red, then a green square of 200, then blue. */
        juce::File writeWidePicture (const juce::String& name = "wide.png")
        {
            juce::Image picture (juce::Image::RGB, 300, 200, false);
            picture.clear ({ 0, 0, 50, 200 }, juce::Colours::red);
            picture.clear ({ 50, 0, 200, 200 }, juce::Colours::lime);
            picture.clear ({ 250, 0, 50, 200 }, juce::Colours::blue);
            return writePicture (picture, name);
        }

        juce::File writePicture (const juce::Image& picture, const juce::String& name)
        {
            const auto file = appData.getRoot().getChildFile (name);
            juce::PNGImageFormat png;
            juce::FileOutputStream out (file);
            EXPECT_TRUE (out.openedOk() && png.writeImageToStream (picture, out));
            return file;
        }

        static bool isGreen (juce::Colour c)   { return c.getGreen() > 200 && c.getRed() < 60 && c.getBlue() < 60; }
    };
}

TEST_F (UserImageBoxTest, AChosenPictureIsSquaredScaledStoredAndUploaded)
{
    signInAs (8);
    server.setAnswer (infoPath, "{}");
    server.setAnswer (uploadPath, R"({"status": "ok"})");
    UserImageBox box;

    box.applyChosenImage (writeWidePicture());

    const auto stored = UserImageBox::profileImageFile();
    EXPECT_EQ (stored.getFileName(), "Profile Image.jpeg");
    EXPECT_EQ (stored.getParentDirectory(), settingsFolder);

    const auto picture = juce::ImageFileFormat::loadFrom (stored);
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 80, 80));
    EXPECT_TRUE (juce::JPEGImageFormat().canUnderstand (*stored.createInputStream()));

    // Only the centred square remains: no red left edge, no blue right edge.
    for (int x : { 0, 40, 79 })
        EXPECT_TRUE (isGreen (picture.getPixelAt (x, 40))) << x;

    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! noticesSoFar().isEmpty(); }));
    const auto uploads = server.requestsFor (uploadPath);
    ASSERT_EQ (uploads.size(), 1u);
    EXPECT_EQ (uploads[0].field ("user_email"), "dj@example.org");
    const auto* part = uploads[0].part ("profile_image");
    ASSERT_NE (part, nullptr);
    EXPECT_EQ (part->contentType, "image/jpeg");
    EXPECT_EQ (part->fileName, "Profile Image.jpeg");
    EXPECT_EQ (noticesSoFar(), juce::StringArray ("Profile Updated"));
    EXPECT_TRUE (server.requestsFor (errorMailPath).empty());
}

TEST_F (UserImageBoxTest, AFailedUploadIsShownAndReported)
{
    signInAs (8);
    server.setAnswer (errorMailPath, "{}");
    UserImageBox box;

    struct Case { const char* answer; const char* notice; const char* report; };
    const Case cases[] = {
        { R"({"errorMessage": "Too Large"})", "Too Large", "connection error Too Large" },
        { "no json", "connection error", "connection error trying to upload preset" },
    };

    size_t reports = 0;

    for (const auto& c : cases)
    {
        { const juce::ScopedLock sl (noticeLock); notices.clear(); }
        server.setAnswer (uploadPath, c.answer);
        box.applyChosenImage (writeWidePicture());
        ASSERT_TRUE (server.waitForRequests (errorMailPath, reports + 1));

        EXPECT_EQ (noticesSoFar(), juce::StringArray (c.notice));
        const auto mails = server.requestsFor (errorMailPath);
        ASSERT_EQ (mails.size(), ++reports);
        EXPECT_EQ (mails.back().field ("subject"), "ERROR");
        EXPECT_EQ (mails.back().field ("message"), c.report);
    }
}

TEST_F (UserImageBoxTest, ChoicesThatAreNoPictureChangeNothing)
{
    signInAs (8);
    UserImageBox box;
    const auto before = box.getImage().getPixelAt (10, 10);

    auto notAPicture = appData.getRoot().getChildFile ("broken.png");
    ASSERT_TRUE (notAPicture.replaceWithText ("not a picture"));
    auto noFormat = appData.getRoot().getChildFile ("picture.gif");
    ASSERT_TRUE (writeWidePicture().copyFileTo (noFormat));

    for (const auto& chosen : { juce::File(), appData.getRoot(), notAPicture, noFormat })
        box.applyChosenImage (chosen);

    EXPECT_FALSE (UserImageBox::profileImageFile().exists());
    EXPECT_EQ (box.getImage().getPixelAt (10, 10), before);
    pumpMessages (200);
    EXPECT_TRUE (server.requestsFor (uploadPath).empty());
}

TEST_F (UserImageBoxTest, ARefusedPictureSaysWhyInANotice)
{
    signInAs (8);
    UserImageBox box;

    const auto write = [this] (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = appData.getRoot().getChildFile (name);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    };

    juce::MemoryBlock whole;
    ASSERT_TRUE (writeWidePicture().loadFileAsData (whole));
    const juce::MemoryBlock cutShort (whole.getData(), whole.getSize() / 2);

    // The header of a PNG 9000 pixels wide, wider than any picture the program takes.
    juce::MemoryBlock tooWide (whole.getData(), 33);
    static_cast<juce::uint8*> (tooWide.getData())[18] = 0x23;
    static_cast<juce::uint8*> (tooWide.getData())[19] = 0x28;

    struct Case { juce::File chosen; juce::String notice; };
    const Case cases[] {
        { write ("text.png", juce::MemoryBlock ("not a picture", 13)), "Not a PNG or JPEG picture" },
        { write ("picture.gif", whole),                                "Not a PNG or JPEG picture" },
        { write ("cut.png", cutShort),                                 "The picture file is damaged" },
        { write ("wide.jpg", tooWide),                                 "Picture too large (at most 8192 x 8192 pixels, 64 MB)" },
    };

    for (const auto& c : cases)
    {
        { const juce::ScopedLock sl (noticeLock); notices.clear(); }
        box.applyChosenImage (c.chosen);
        EXPECT_TRUE (pumpMessagesUntil ([this] { return ! noticesSoFar().isEmpty(); })) << c.chosen.getFileName();
        EXPECT_EQ (noticesSoFar(), juce::StringArray (c.notice)) << c.chosen.getFileName();
    }

    EXPECT_FALSE (UserImageBox::profileImageFile().exists());
    EXPECT_TRUE (server.requestsFor (uploadPath).empty());
}

TEST_F (UserImageBoxTest, OnlyTheSignedInUsersOwnBoxOpensTheChooser)
{
    const auto click = [] (UserImageBox& box)
    {
        box.setBounds (0, 0, 80, 80);
        box.mouseDown (mouseEventOn (box, { 10.0f, 10.0f }, { 10.0f, 10.0f }));
        return box.isChoosing();
    };

    UserImageBox signedOut;
    EXPECT_FALSE (click (signedOut));

    signInAs (8);
    UserImageBox another;
    another.setUserId (9);
    EXPECT_FALSE (click (another));
}

TEST_F (UserImageBoxTest, TheProfilesPictureComesFromItsDownload)
{
    server.setAnswer (infoPath, R"({"profile_image": "not a web address"})");
    UserImageBox box;
    box.setUserId (0);
    EXPECT_TRUE (nothingSentWithin (100));
    EXPECT_EQ (box.getImage().getPixelAt (5, 5), juce::Colour (UserImageBox::emptyColour));

    box.setUserId (5);
    ASSERT_TRUE (server.waitForRequests (infoPath, 1));
    pumpMessages (200);
    EXPECT_EQ (server.allRequests().size(), 1u) << "an address that fails the web test downloads nothing";

    // Finished downloads: a ".PNG" loads whatever its case, a ".gif" stays among the answers.
    juce::Image green (juce::Image::RGB, 20, 20, false);
    green.clear (green.getBounds(), juce::Colours::lime);
    const auto png = writePicture (green, "face.PNG");
    const auto gif = writePicture (green, "face.gif");

    box.serviceClient.storeResponse (juce::URL (gif), gif.getFullPathName());
    box.serviceClient.sendSynchronousChangeMessage();
    EXPECT_FALSE (isGreen (box.getImage().getPixelAt (5, 5)));
    const auto kept = box.serviceClient.getNumResponses();

    box.serviceClient.storeResponse (juce::URL (png), png.getFullPathName());
    box.serviceClient.sendSynchronousChangeMessage();
    EXPECT_TRUE (isGreen (box.getImage().getPixelAt (5, 5)));
    EXPECT_EQ (box.serviceClient.getNumResponses(), kept);
}
