/*
 * Gives preset control tests synthetic mouse presses, flat menu listings, a sign-in switch and a
 * waiting preset load, plus a processor whose program calls are counted. The sign-in state is
 * written to shared data that can outlast a test, so the destructor clears it again.
 */
#pragma once

#include "plugin/presets/PresetFixture.h"
#include "support/MessagePump.h"
#include "support/SilentTestProcessor.h"

#include "appdata/MySharedData.h"

/** The preset fixture plus mouse clicks, menu reading and a signed-in user. */
class PresetControlsFixture  : public PresetFixture
{
protected:
    ~PresetControlsFixture() override
    {
        signOut();
    }

    /* Calls mouseDown() directly with a single left press, so no window is needed and no mouseUp()
       follows. */
    static void clickAt (juce::Component& c, float x, float y)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), { x, y },
                                      juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &c, &c, now, { x, y }, now, 1, false);
        c.mouseDown (event);
    }

    static std::vector<juce::PopupMenu::Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<juce::PopupMenu::Item> items;

        /* The false keeps the iterator out of submenus, so only top-level items are copied. */
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
            items.push_back (it.getItem());

        return items;
    }

    void signIn (int id, const juce::String& email)
    {
        /* Copying a ValueTree copies a reference to the same data, so writing through the loop
           variable changes both records, which have to agree on the user. */
        for (auto tree : { shared->userRecord, userDataTree })
        {
            tree.setProperty ("id", id, nullptr);
            tree.setProperty ("email", email, nullptr);
        }
    }

    void signOut()
    {
        for (auto tree : { shared->userRecord, userDataTree })
        {
            tree.removeProperty ("id", nullptr);
            tree.removeProperty ("email", nullptr);
        }
    }

    /** Loads a preset and waits until its state has been applied. */
    bool load (const juce::String& name)
    {
        processor.loadPreset (name);
        /* Waiting for the name alone would end too early when the preset is already the current
           one and is being loaded again. */
        return pumpMessagesUntil ([this, name] { return processor.getCurrentPresetName() == name && ! processor.isBusyLoading(); });
    }

    juce::SharedResourcePointer<MySharedData> shared;
};

/** A plain processor with three programs, the second unnamed; counts how often it is asked for its
    current program.
*/
class ThreeProgramProcessor  : public SilentTestProcessor
{
public:
    ThreeProgramProcessor() : SilentTestProcessor ("Programs") {}

    int getNumPrograms() override                                       { return numPrograms; }
    /* The counter is atomic, so queries from another thread are counted correctly too. */
    int getCurrentProgram() override                                    { ++currentProgramQueries; return current; }
    void setCurrentProgram (int index) override                         { current = index; ++programChanges; }
    const juce::String getProgramName (int index) override              { return index == 1 ? juce::String() : "program " + juce::String (index); }

    int numPrograms = 3;
    /* Starts on the last program, so code that assumes program 0 gives a visibly different result. */
    int current = 2;
    int programChanges = 0;
    std::atomic<int> currentProgramQueries { 0 };
};
