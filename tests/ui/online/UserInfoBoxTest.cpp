#include "service/net/ServiceTestFixture.h"

#include "ui/online/UserInfoBox.h"
#include "support/RecordingGraphics.h"

namespace
{
    const juce::String profilePath ("/registration/get_user_info/");

    class UserInfoBoxTest  : public ServiceTest
    {
    protected:
        UserInfoBox box;
    };
}

TEST_F (UserInfoBoxTest, ARequestedProfileIsShownWhenItsAnswerArrives)
{
    server.setAnswer (profilePath, R"({"name": "Ada", "headline": "Drum and bass", "url": "https://example.org"})");

    box.requestUserInfo (7);
    ASSERT_TRUE (server.waitForRequests (profilePath, 1));
    EXPECT_EQ (server.requestsFor (profilePath)[0].field ("user_id"), "7");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return box.getUser()["name"].toString() == "Ada"; }));

    // A missing field shows as "-".
    box.setBounds (0, 0, 300, 100);
    juce::Image canvas (juce::Image::ARGB, 300, 100, true);
    RecordingContext recorder (canvas);
    {
        juce::Graphics g (recorder);
        box.paint (g);
    }

    const juce::Font font (14.0f);
    std::vector<int> expected;

    for (auto* text : { "Ada", "-", "Drumandbass", "https://example.org" })
    {
        const auto glyphs = visibleGlyphsOf (font, text);
        expected.insert (expected.end(), glyphs.begin(), glyphs.end());
    }

    EXPECT_EQ (recorder.glyphNumbers(), expected);
}

TEST_F (UserInfoBoxTest, IdsOfZeroOrLessAskForNothing)
{
    for (int id : { 0, -1, -1000 })
        box.requestUserInfo (id);

    EXPECT_TRUE (nothingSentWithin (300));
}
