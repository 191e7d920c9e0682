/*
 * Fetches the news and shows it as a column of cards. The constructor subscribes to the client and
 * sends one request; a change message then leads to changeListenerCallback, which looks the answer
 * up, rebuilds the cards from its children and has resized place them. A card reads its entry's
 * texts when it paints and its address when its button is pressed.
 */
#include "ui/online/NewsList.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "library/LibraryManager.h"
#include "platform/UpdatePlatform.h"
#include "platform/WebPageLauncher.h"
#include "service/ServiceSession.h"

namespace
{
    const juce::String newsPath ("marketing/get_news/");

    // The client keeps at least this many answers before the list purges the stale ones.
    constexpr int responsesBeforePurge = 10;

    constexpr int cardInset = 2, cardRightInset = 14, bottomMargin = 4;
    constexpr int pictureInset = 8, textRightInset = 16;
    constexpr int buttonWidth = 100, buttonHeight = 25, buttonRightInset = 110, buttonBottomInset = 30;
    constexpr float headlinePoints = 15.0f, bodyPoints = 12.5f;
    constexpr int bodyLines = 5;

    // Longer texts are no picture address (the length web browsers keep to); they are refused
    // before anything parses them.
    constexpr int longestPictureAddress = 2048;

    /** Whether the service's picture text is a web address the picture box may fetch. Local
        paths, "file:" addresses and anything with ".." are refused, so that an answer can never
        make the program open a local file.
    */
    bool isPictureAddress (const juce::String& text)
    {
        return text.length() <= longestPictureAddress
            && ! text.contains ("..")
            && WebPageLauncher::isOpenableAddress (juce::URL (text));
    }
}

NewsList::NewsList()
{
    // Listening starts before the request goes out, so that no change message is missed.
    newsClient.addChangeListener (this);
    newsClient.fetchResponse (ServiceSession::serviceUrl (newsPath).withParameter ("OS", UpdatePlatform::currentVersionsOS()), false);
}

NewsList::~NewsList()
{
    newsClient.removeChangeListener (this);
}

void NewsList::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (newsClient.getNumResponses() >= responsesBeforePurge)
        newsClient.purgeOldResponses();

    const auto news = newsClient.getResponse (ServiceSession::serviceUrl (newsPath));

    // Zero means there is no answer to show; returning before the cards are removed keeps the old
    // ones on screen.
    if (news.receivedAt == 0)
        return;

    // newsItems owns the cards and the component tree only points at them, so they leave the tree
    // before clear deletes them.
    removeAllChildren();
    newsItems.clear();

    for (const auto& entry : news.tree)
        addAndMakeVisible (newsItems.add (new NewsItem (entry)));

    // New cards have no bounds yet, and the list's own size need not have changed.
    resized();
}

void NewsList::resized()
{
    if (newsItems.isEmpty())
        return;

    // At a width of 500 the step is 200: the cards are 486 by 198 at y = 2, 202 and 402, and three
    // of them need a height of 604.
    const auto step = (float) (getWidth() / cardWidthsPerStep);

    for (int i = 0; i < newsItems.size(); ++i)
        newsItems[i]->setBounds ((int) cardInset, (int) ((float) i * step + cardInset), getWidth() - cardRightInset, (int) (step - cardInset));

    const auto needed = newsItems.getLast()->getBottom() + bottomMargin;

    // setSize calls resized again; the width is unchanged, so that second pass finds the height
    // sufficient and stops.
    if (getHeight() < needed)
        setSize (getWidth(), needed);
}

void NewsList::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::schemeBackgroundId));
}

//==============================================================================
NewsList::NewsItem::NewsItem (const juce::ValueTree& entry)
    : newsEntry (entry)
{
    addAndMakeVisible (newsImage);

    // A refused text leaves the picture box without a source; the card's texts and button do not
    // depend on it.
    if (const auto picture = newsEntry["news_image"].toString(); isPictureAddress (picture))
        newsImage.setSource (picture);

    // An entry without an action has no button, whatever address it names.
    const auto action = newsEntry["action"].toString();
    actionButton.setButtonText (action);
    actionButton.addListener (this);
    addChildComponent (actionButton);
    actionButton.setVisible (action.isNotEmpty());
}

NewsList::NewsItem::~NewsItem()
{
    actionButton.removeListener (this);
}

void NewsList::NewsItem::resized()
{
    const auto w = getWidth(), h = getHeight();
    // A square on the left: in a card 198 high its side is 182 and it ends at x = 190, while paint
    // starts the text at 206.
    newsImage.setBounds (pictureInset, pictureInset, h - 2 * pictureInset, h - 2 * pictureInset);
    actionButton.setBounds (w - buttonRightInset, h - buttonBottomInset, buttonWidth, buttonHeight);
}

void NewsList::NewsItem::paint (juce::Graphics& g)
{
    updateShiftedColours();

    const auto w = getWidth(), h = getHeight();
    drawPanelBox (g, getLocalBounds().toFloat(), findColour (StyleSheet::schemePanelId));

    const auto textX = h + pictureInset, textWidth = w - textX - textRightInset;
    g.setColour (findColour (StyleSheet::schemeTextId));
    g.setFont (headlinePoints);
    g.drawText (newsEntry["headline"].toString(), textX, 4, textWidth, h / 3 - 4, juce::Justification::centredLeft, true);

    g.setFont (bodyPoints);
    g.drawFittedText (newsEntry["body"].toString(), textX, h / 3 + 4, textWidth, 2 * h / 3 - 8,
                      juce::Justification::topLeft, bodyLines);
}

void NewsList::NewsItem::buttonClicked (juce::Button*)
{
    const auto address = newsEntry["action_url"].toString();

    // The test is case-sensitive and looks at the very end, so "a.ZIP" and "a.zip?x=1" go to the
    // page handler. With no handler set, such a press does nothing.
    if (address.endsWith (".zip"))
        sharedData->getLibraryManager()->fetchMediaForUrl (juce::URL (address));
    else if (sharedData->openWebPage != nullptr)
        sharedData->openWebPage (juce::URL (address));
}
