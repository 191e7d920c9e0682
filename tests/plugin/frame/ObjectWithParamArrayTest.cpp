/*
 * Tests an array of parameters that can be looked up by index, grown on demand, grouped, mirrored
 * from another array and saved to a value tree. A mirror shares the source's value objects, so a
 * write through one is seen in the other, while its own parameters keep identifiers made from
 * their index. The last test writes settings from a thread that is told to stop halfway.
 */
#include "plugin/frame/ObjectWithParamArray.h"

#include <gtest/gtest.h>

namespace
{
    struct TestArray  : public ObjectWithParamArray
    {
        MidiParam& add (const juce::String& name)
        {
            // The array takes ownership of the parameter; the reference returned is valid as long
            // as the array keeps it.
            return *addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 1.0f)));
        }
    };

    TEST (ObjectWithParamArray, IndicesOutsideTheArrayGiveNull)
    {
        TestArray array;
        array.add ("Mix");

        EXPECT_EQ (array.getParameter (-1), nullptr);
        EXPECT_EQ (array.getParameter (1), nullptr);
        EXPECT_EQ (array.getParameterValueObject (1), nullptr);
        EXPECT_NE (array.getParameterValueObject (0), nullptr);
        EXPECT_EQ (array.getParameterName (0), "gah");
        // The same fixed text is returned for a held index and for one far outside, so it does not
        // tell whether a parameter exists.
        EXPECT_EQ (array.getParameterName (1000), "gah");
    }

    TEST (ObjectWithParamArray, GetOrCreateFillsUpToTheIndex)
    {
        TestArray array;
        EXPECT_EQ (array.getOrCreateParameter (-1), nullptr);

        // Asking for index 2 of an empty array creates 0, 1 and 2, each named after its index. A
        // negative index creates nothing.
        auto* third = array.getOrCreateParameter (2);
        ASSERT_NE (third, nullptr);
        EXPECT_EQ (array.getNumParameters(), 3);
        EXPECT_EQ (third->getName (100), "Parameter2");
        EXPECT_EQ (array.getParameter (0)->getIdentifier().toString(), "Parameter0");
    }

    TEST (ObjectWithParamArray, GroupNamesComeFromTheLastGroupHoldingTheIndex)
    {
        TestArray array;
        // The two groups overlap. Index 8 lies in both and takes the later one, 3 lies in the
        // first alone, and 20 in neither.
        array.addParameterGroup (0, 10, "All");
        array.addParameterGroup (7, 13, "Filter");

        EXPECT_EQ (array.getGroupName (3), "All");
        EXPECT_EQ (array.getGroupName (8), "Filter");
        EXPECT_EQ (array.getGroupName (20), "");
    }

    TEST (ObjectWithParamArray, MirroringSkipsTheSourcesEnabledSwitch)
    {
        TestArray source;
        source.add ("Mix");
        // Placed in the middle so that the skip shifts what follows: mirror 0 takes source 0,
        // mirror 1 takes source 2, and mirror 2 is left with a value of its own.
        source.add ("Enabled");
        source.add ("Gain");

        TestArray mirror;
        mirror.mirrorParameters (&source);

        ASSERT_EQ (mirror.getNumParameters(), 3);
        EXPECT_EQ (mirror.getParameter (0)->getIdentifier().toString(), "Parameter0");
        EXPECT_EQ (mirror.getParameter (2)->getIdentifier().toString(), "Parameter2");
        EXPECT_EQ (mirror.getParameterValueObject (0), source.getParameterValueObject (0));
        EXPECT_EQ (mirror.getParameterValueObject (1), source.getParameterValueObject (2));
        EXPECT_EQ (mirror.getParameter (0)->getName (100), "Mix");
        EXPECT_EQ (mirror.getParameter (1)->getName (100), "Gain");
        EXPECT_EQ (mirror.getParameter (2)->getName (100), "Parameter2");
        EXPECT_NE (mirror.getParameterValueObject (2), source.getParameterValueObject (1));

        // The range is 0 to 1, so the normalised 0.6 is also the unit value read from the source's
        // "Gain".
        mirror.getParameter (1)->setNormalisedValue (0.6f, false, 0.0);
        EXPECT_EQ (source.getParameter (2)->getUnitValue(), 0.6f);
    }

    TEST (ObjectWithParamArray, MirroringNothingGivesFreshValues)
    {
        TestArray source;
        source.add ("Mix");

        TestArray mirror;
        mirror.mirrorParameters (&source);
        // A null source cuts the sharing but keeps the number of parameters, each with a new value
        // object and the name "none".
        mirror.mirrorParameters (nullptr);

        ASSERT_EQ (mirror.getNumParameters(), 1);
        EXPECT_NE (mirror.getParameterValueObject (0), source.getParameterValueObject (0));
        EXPECT_EQ (mirror.getParameter (0)->getName (100), "none");
        EXPECT_EQ (mirror.getParameter (0)->getIdentifier().toString(), "Parameter0");
    }

    TEST (ObjectWithParamArray, SettingsRoundTripAndAStoppedSaveWritesWhatItReached)
    {
        TestArray array;
        // Even indices are inverted, so indices 4 and 5 below test one of each kind. The reader
        // starts with plain parameters, and its inversion must come from the tree.
        for (auto i = 0; i < 6; ++i)
            array.add ("P" + juce::String (i)).setInverted (i % 2 == 0);

        juce::ValueTree settings ("settings");
        array.writeParameterSettings (settings);
        EXPECT_EQ (settings.getNumChildren(), 6);

        TestArray reader;
        for (auto i = 0; i < 6; ++i)
            reader.add ("P" + juce::String (i));
        reader.readParameterSettings (settings);
        EXPECT_TRUE (reader.getParameter (4)->isInverted());
        EXPECT_FALSE (reader.getParameter (5)->isInverted());

        struct StoppingListener  : public juce::ValueTree::Listener
        {
            juce::Thread* thread = nullptr;
            void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override
            {
                // Runs on the saving thread, inside the call that adds the child. The stop request
                // is therefore in place before a fourth child can be written, which makes the
                // result exact and not a matter of timing.
                if (parent.getNumChildren() == 3)
                    thread->signalThreadShouldExit();
            }
        };

        struct Saver  : public juce::Thread
        {
            Saver (TestArray& a) : juce::Thread ("Plug Load-Save Thread"), array (a) {}
            void run() override     { array.writeParameterSettings (tree); }
            TestArray& array;
            juce::ValueTree tree { "settings" };
        } saver (array);

        StoppingListener stopper;
        stopper.thread = &saver;
        // Connected before the thread starts, so no added child goes unnoticed.
        saver.tree.addListener (&stopper);
        saver.startThread();
        ASSERT_TRUE (saver.waitForThreadToExit (5000));
        // The listener is removed before it goes out of scope; it is declared after the saver and
        // so is destroyed first.
        saver.tree.removeListener (&stopper);

        // Three of six: the entry that triggered the stop is kept and the rest are not written.
        EXPECT_EQ (saver.tree.getNumChildren(), 3);
    }
}
