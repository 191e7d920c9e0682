/*
 * Checks the MIDI trigger menu of a parameter from building it to acting on its result. Ids 221
 * and 222 tie the parts together: buildTriggerMenu puts them on its rows, and triggerMenuCallback
 * starts learning on one and clears the mappings on the other. handleTriggerClick decides whether
 * a click belongs to this menu or to the button itself, and makeTriggerMenuCompletion wraps the
 * callback for a menu that may outlast its target or parameter. The fixture's captured notices
 * show when the user is told that learning waits for a message.
 */
#include "WidgetTestSupport.h"

#include "ui/widgets/MidiLearnRequest.h"

namespace
{
    struct MenuRow
    {
        int id;
        juce::String text;
        bool enabled, header;
        juce::Colour colour;
    };

    // Copies the fields out, so the rows stay valid when the menu passed in is a temporary.
    std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuRow> rows;

        // The iterator starts before the first item, so next() has to run ahead of each getItem().
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            rows.push_back ({ item.itemID, item.text, item.isEnabled, item.isSectionHeader, item.colour });
        }

        return rows;
    }

    class TriggerMenuTest  : public WidgetFixture
    {
    protected:
        // Adds a mapping directly, without startLearning, so the parameter is not left in learning
        // mode.
        void map (int controller)
        {
            param->learnFromMessage (juce::MidiMessage::controllerEvent (1, controller, 64));
        }

        NoticeCapture notices;
        juce::Component target;
    };

    TEST_F (TriggerMenuTest, OffersAddAndClearAndListsMappingsNewestFirst)
    {
        auto rows = rowsOf (buildTriggerMenu (*param));
        ASSERT_EQ (rows.size(), 2u);
        EXPECT_EQ (rows[0].id, 221);
        EXPECT_EQ (rows[0].text, "Add Midi Trigger");
        EXPECT_EQ (rows[1].id, 222);
        EXPECT_EQ (rows[1].text, "Clear Shortcuts");

        map (7);
        map (9);
        rows = rowsOf (buildTriggerMenu (*param));
        ASSERT_EQ (rows.size(), 5u);
        EXPECT_TRUE (rows[0].enabled && rows[1].enabled);
        EXPECT_TRUE (rows[2].header);
        EXPECT_EQ (rows[2].text, "Mapped:");

        EXPECT_EQ (rows[3].text, juce::MidiMessage::controllerEvent (1, 9, 64).getDescription());
        EXPECT_EQ (rows[4].text, juce::MidiMessage::controllerEvent (1, 7, 64).getDescription());

        // Mappings are listed for information: the rows are disabled, and their ids from 3 up are
        // among the results that triggerMenuCallback ignores.
        for (auto i : { 3, 4 })
        {
            EXPECT_FALSE (rows[(size_t) i].enabled);
            EXPECT_EQ (rows[(size_t) i].colour, juce::Colour (0xff008000));
            EXPECT_GE (rows[(size_t) i].id, 3);
        }
    }

    TEST_F (TriggerMenuTest, ClickDecidesBetweenLearnMenuAndTheButtonsOwnAction)
    {
        // False hands the click back to the button for its own action; true means it has been used
        // up here.
        EXPECT_FALSE (handleTriggerClick (*param, target, juce::ModifierKeys::leftButtonModifier));
        EXPECT_FALSE (handleTriggerClick (*param, target, juce::ModifierKeys()));
        EXPECT_TRUE (notices.notices.isEmpty());

        // The right click opens a real popup menu, so its target needs a place on the desktop and
        // has to be visible.
        target.setBounds (100, 100, 40, 20);
        target.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        target.setVisible (true);
        EXPECT_TRUE (handleTriggerClick (*param, target, juce::ModifierKeys::rightButtonModifier));
        pumpMessages (50);
        // Dismissing ends the menu without a choice. The second pump lets its completion run
        // before the learning state is checked.
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (50);
        EXPECT_FALSE (param->isLearning());

        // While learning is under way either button is used up and repeats the notice, hence two
        // equal entries, and learning goes on.
        param->startLearning();
        notices.notices.clear();
        EXPECT_TRUE (handleTriggerClick (*param, target, juce::ModifierKeys::leftButtonModifier));
        EXPECT_TRUE (handleTriggerClick (*param, target, juce::ModifierKeys::rightButtonModifier));
        EXPECT_TRUE (param->isLearning());
        EXPECT_EQ (notices.notices, juce::StringArray ({ " Waiting for Midi ", " Waiting for Midi " }));
    }

    TEST_F (TriggerMenuTest, ResultsLearnClearOrDoNothing)
    {
        map (7);

        // Covers a dismissed menu (0), a negative result, ids of mapping rows (3, 4), ids the
        // slider menu uses (11, 40000) and values next to or far beyond the two valid ones.
        for (auto result : { 0, -1, 3, 4, 11, 223, 40000, 99999 })
        {
            triggerMenuCallback (result, *param);
            EXPECT_FALSE (param->isLearning()) << result;
            EXPECT_EQ (param->getNumMappings(), 1) << result;
        }

        triggerMenuCallback (221, *param);
        EXPECT_TRUE (param->isLearning());
        EXPECT_EQ (notices.notices, juce::StringArray (" Waiting for Midi "));

        // Clearing ends a learning session in progress as well as removing the mapping.
        triggerMenuCallback (222, *param);
        EXPECT_FALSE (param->isLearning());
        EXPECT_EQ (param->getNumMappings(), 0);
    }

    TEST_F (TriggerMenuTest, ACompletionAfterTheTargetIsGoneDoesNothing)
    {
        map (7);
        auto control = std::make_unique<juce::Component>();
        const auto completion = makeTriggerMenuCompletion (*param, *control);

        // The control goes before the result arrives. The mapping made above must survive 222, and
        // 221 must not start learning.
        control.reset();
        completion (222);
        completion (221);
        EXPECT_EQ (param->getNumMappings(), 1);
        EXPECT_FALSE (param->isLearning());

        auto gone = std::make_unique<MidiParam> ("Gone", juce::NormalisableRange<float> (0.0f, 1.0f));
        const auto orphaned = makeTriggerMenuCompletion (*gone, target);
        gone.reset();
        orphaned (221);                 // nothing to reach: no crash, no notice
        EXPECT_TRUE (notices.notices.isEmpty());

        // The same call with both ends alive does clear, which shows that the earlier silence came
        // from the missing objects.
        const auto live = makeTriggerMenuCompletion (*param, target);
        live (222);
        EXPECT_EQ (param->getNumMappings(), 0);
    }

    TEST_F (TriggerMenuTest, RequestLearnSetsTheFlagShowsOneNoticeAndSendsOneChange)
    {
        struct Counter  : public juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override    { ++calls; }
            int calls = 0;
        } changes;

        param->addChangeListener (&changes);
        requestLearn (*param);
        // Gives a posted change time to arrive before the listener is taken off again.
        pumpMessages (20);
        param->removeChangeListener (&changes);

        EXPECT_TRUE (param->isLearning());
        EXPECT_EQ (notices.notices, juce::StringArray (" Waiting for Midi "));
        EXPECT_EQ (changes.calls, 1);
    }
}
