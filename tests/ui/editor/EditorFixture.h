#pragma once

#include "appdata/MySharedData.h"
#include "deck/QL_Varazoviva_AP.h"
#include "support/ServiceSwitchedOff.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

/** The program's processor made as a given build makes it, in a fresh application-data folder,
    with the web service switched off: an editor announces its session, the account window asks
    for the news and the browser searches the store, and none of it may leave the machine.
*/
class EditorFixture  : public ::testing::Test
{
protected:
    std::unique_ptr<QL_Varazoviva_AP> makeProcessor (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        auto processor = std::make_unique<QL_Varazoviva_AP>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return processor;
    }

    static std::unique_ptr<juce::Component> deckView (int width, int height)
    {
        auto view = std::make_unique<juce::Component>();
        view->setSize (width, height);
        return view;
    }

    ServiceSwitchedOff serviceOff;
    TemporaryAppData appData;
    juce::SharedResourcePointer<MySharedData> shared;
};
