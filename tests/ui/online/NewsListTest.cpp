/*
 * Checks that the news list asks the server once, turns the answer into cards and lets a card load
 * or open web addresses only. The list sends its request by itself and fills newsItems when the
 * answer is handled on the message loop, so the answer is set first and messages are pumped before
 * the cards are read. The last test builds single cards directly from entries and uses Linux's
 * inotify to see whether a local picture is opened.
 */
#include "AccountFixture.h"

#include "library/LibraryManager.h"
#include "platform/UpdatePlatform.h"
#include "ui/online/NewsList.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace
{
    const juce::String newsPath ("/marketing/get_news/");

    class NewsListTest  : public AccountTest
    {
    protected:
        /** A list 600 wide whose news answer has arrived with that many cards. */
        std::unique_ptr<NewsList> listWithCards (const juce::String& answer, int expectedCards)
        {
            // The answer has to be in place before the list is built, because the list sends its
            // request without being told to.
            server.setAnswer (newsPath, answer);
            auto list = std::make_unique<NewsList>();
            list->setSize (listWidth, 100);
            // ASSERT_TRUE returns void and cannot be used in a function with a result, so a
            // timeout is recorded here and the test goes on with the list as it is.
            EXPECT_TRUE (pumpMessagesUntil ([&] { return list->newsItems.size() == expectedCards; }));
            return list;
        }

        static constexpr int listWidth = 600;
    };
}

TEST_F (NewsListTest, OneRequestGivesOneCardPerEntryLaidOutDownTheList)
{
    auto list = listWithCards (R"([{"headline": "New pack", "body": "Breaks"}, {"headline": "Update"}])", 2);

    const auto requests = server.requestsFor (newsPath);
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].field ("OS"), UpdatePlatform::currentVersionsOS());

    // Another change message rebuilds the same two cards.
    list->newsClient.sendSynchronousChangeMessage();
    ASSERT_EQ (list->newsItems.size(), 2);
    EXPECT_EQ (list->getNumChildComponents(), 2);

    // Cards are 238 high and start 240 apart, at y 2 and y 242, which leaves a gap of 2 between
    // them.
    EXPECT_EQ (list->newsItems[0]->getBounds(), juce::Rectangle<int> (2, 2, 586, 238));
    EXPECT_EQ (list->newsItems[1]->getBounds(), juce::Rectangle<int> (2, 242, 586, 238));
    EXPECT_EQ (list->newsItems[1]->newsEntry["body"].toString(), "");
    EXPECT_EQ (server.requestsFor (newsPath).size(), 1u);

    auto three = listWithCards (R"([{}, {}, {}])", 3);
    // By the same step the third card starts at 482 and ends at 720, so at least 4 remain below
    // it.
    EXPECT_GE (three->getHeight(), 724);
}

TEST_F (NewsListTest, AnswersOfAnyShapeGiveCardsOrNone)
{
    // The server counts requests across all passes, so each pass waits for one more than the last;
    // waiting for 1 each time would be met at once by the first pass's request.
    size_t sent = 0;

    for (const auto* answer : { "", "not json", "{}", "[]", R"({"headline": 4})" })
    {
        server.setAnswer (newsPath, answer);
        NewsList list;
        list.setSize (listWidth, 100);
        ASSERT_TRUE (server.waitForRequests (newsPath, ++sent));
        // Cards that must not appear cannot be waited for, so the answer is given a fixed time to
        // be handled.
        pumpMessages (100);
        EXPECT_TRUE (list.newsItems.isEmpty()) << answer;
    }
}

TEST_F (NewsListTest, ActionsDownloadPackArchivesAndOpenOnlyWebPages)
{
    juce::StringArray opened;
    // Replaces the opening of a page with a record of the address; true keeps the query parameters
    // in the text.
    sharedData().openWebPage = [&opened] (const juce::URL& url) { opened.add (url.toString (true)); };

    server.setAnswer ("/packs/Breaks.zip", "zip bytes");
    const auto news = R"([{"action": "Get it", "action_url": ")" + link ("packs/Breaks.zip") + R"("},
                          {"action": "Read", "action_url": "https://example.org/PACK.ZIP"},
                          {"action": "", "action_url": "https://example.org/"}])";
    auto list = listWithCards (news, 3);

    auto& download = *list->newsItems[0];
    auto& page = *list->newsItems[1];
    EXPECT_TRUE (download.actionButton.isVisible());
    EXPECT_EQ (download.actionButton.getButtonText(), "Get it");
    // The third entry has an address but an empty action text, and that alone hides its button.
    EXPECT_FALSE (list->newsItems[2]->actionButton.isVisible());

    download.actionButton.triggerClick();
    // The click is only posted by triggerClick and takes effect here.
    pumpMessages (20);
    EXPECT_TRUE (server.waitForRequests ("/packs/Breaks.zip", 1));
    EXPECT_TRUE (opened.isEmpty());

    page.actionButton.triggerClick();
    pumpMessages (20);
    EXPECT_EQ (opened, juce::StringArray ("https://example.org/PACK.ZIP"));
}

TEST_F (NewsListTest, OnlyWebAddressesReachThePictureBoxAndNoLocalFileIsOpened)
{
    // A picture on disk that the test watches: any open of it by the program is seen.
    const auto folder = juce::File::createTempFile ("news-pictures");
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());
    const auto picture = folder.getChildFile ("watched.png");
    {
        juce::Image image (juce::Image::ARGB, 8, 8, true);
        image.clear (image.getBounds(), juce::Colours::orange);
        juce::FileOutputStream out (picture);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }

    // IN_NONBLOCK lets the read at the end return at once with an error when there are no events,
    // where a blocking read would hang on success.
    const auto watcher = inotify_init1 (IN_NONBLOCK);
    ASSERT_GE (watcher, 0);
    // The watch starts after the picture is written, so the test's own writing is not counted.
    ASSERT_GE (inotify_add_watch (watcher, picture.getFullPathName().toRawUTF8(), IN_OPEN | IN_ACCESS), 0);

    // The cases are a plain path, a file URL, a path with a step up, a web address that climbs out
    // of its folder, and an address with more than 10,485,760 characters.
    const juce::String refused[] {
        picture.getFullPathName(),
        juce::URL (picture).toString (false),
        folder.getChildFile ("sub").getFullPathName() + "/../watched.png",
        link ("pics/../../watched.png"),
        "https://example.org/" + juce::String::repeatedString ("a", 10 * 1024 * 1024),
    };

    for (const auto& text : refused)
    {
        juce::ValueTree entry ("item");
        entry.setProperty ("news_image", text, nullptr);
        NewsList::NewsItem card (entry);
        // An empty source means that nothing was handed to the picture box. The message is cut to
        // 80 characters because of the huge last case.
        EXPECT_EQ (card.newsImage.getSource(), "") << text.substring (0, 80);
    }

    // Gives a load that starts late the chance to open the file before the events are read.
    pumpMessages (200);
    char events[4096];
    EXPECT_LE (read (watcher, events, sizeof (events)), 0) << "the watched picture was opened";
    close (watcher);
    EXPECT_TRUE (server.allRequests().empty());

    // A web address is handed on and fetched.
    server.setAnswer ("/pics/news.png", "not a picture");
    juce::ValueTree entry ("item");
    entry.setProperty ("news_image", link ("pics/news.png"), nullptr);
    NewsList::NewsItem card (entry);
    EXPECT_EQ (card.newsImage.getSource(), link ("pics/news.png"));
    EXPECT_TRUE (server.waitForRequests ("/pics/news.png", 1));

    folder.deleteRecursively();
}
