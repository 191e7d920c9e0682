#pragma once

#include "appdata/MySharedData.h"
#include "base/style/ColorShiftingComponent.h"
#include "service/API_Adaptor.h"
#include "ui/presets/ImageBox.h"

/**
    The account window's "NEWS": the service's news, fetched once when the list is made, one
    card per entry with its picture, headline, body and an optional action button. An action
    whose address ends in ".zip" downloads a pack into the library; any other opens the page in
    the browser (http and https only, through `MySharedData::openWebPage`).

    Each change message of the list's client rebuilds the cards from the news answer while the
    client still keeps it. The list grows to hold its cards and never shrinks by itself.
*/
class NewsList  : public ColorShiftingComponent,
                  public juce::ChangeListener
{
public:
    NewsList();
    ~NewsList() override;

    class NewsItem  : public ColorShiftingComponent,
                      public juce::Button::Listener
    {
    public:
        explicit NewsItem (const juce::ValueTree& entry);
        ~NewsItem() override;

        void resized() override;
        void paint (juce::Graphics& g) override;
        void buttonClicked (juce::Button*) override;

        juce::ValueTree newsEntry;
        ImageBox newsImage;
        juce::TextButton actionButton;

    private:
        juce::SharedResourcePointer<MySharedData> sharedData;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewsItem)
    };

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    API_Adaptor newsClient;
    juce::OwnedArray<NewsItem> newsItems;

    /** Cards are this fraction of the list's width apart. */
    static constexpr double cardWidthsPerStep = 2.5;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewsList)
};
