/*
 * Builds a fixed list of twelve parameters with different kinds of text and leaves the audio
 * untouched. The work is all in the constructor, where the order of the calls decides the index by
 * which a host finds each parameter.
 */
#include "twelve/TestTwelveProcessor.h"

#include "common/TestParameterTexts.h"

namespace
{
    // Parameters 6 to 12 are plain 0..1 values, shown with two decimals.
    constexpr int firstPlainParameter = 6;
    constexpr int numParameters = 12;
}

TestTwelveProcessor::TestTwelveProcessor()
{
    // Level gets index 0, bypass 1, voices 2, mode 3 and time 4. Moving a call changes these
    // indices and the layout of the saved state.
    addParameter (makeDecibelParameter ("level", "Level"));
    addBypassParameter();

    // Its text is "5" whatever the value, so its texts at 0 and 1 are no range.
    addParameter (new juce::AudioParameterFloat ({ "voices", 1 }, "Voices",
                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f,
                                                 juce::AudioParameterFloatAttributes()
                                                     .withStringFromValueFunction ([] (float, int) { return juce::String ("5"); })));

    addParameter (new juce::AudioParameterChoice ({ "mode", 1 }, "Mode", juce::StringArray { "Soft", "Hard" }, 0));

    // The text is rounded to whole milliseconds: a normalised 0.5 is 505 and reads "505".
    addParameter (new juce::AudioParameterFloat ({ "time", 1 }, "Time",
                                                 juce::NormalisableRange<float> (10.0f, 1000.0f), 100.0f,
                                                 juce::AudioParameterFloatAttributes()
                                                     .withLabel ("ms")
                                                     .withStringFromValueFunction ([] (float value, int) { return juce::String (juce::roundToInt (value)); })));

    // Numbers count from 1 and the end is included, so this adds seven parameters at indices 5 to
    // 11. The constructor with plain bounds gives the range a step of 0.01, from which JUCE takes
    // the two decimals.
    for (int number = firstPlainParameter; number <= numParameters; ++number)
        addParameter (new juce::AudioParameterFloat ({ "param" + juce::String (number), 1 }, "Param " + juce::String (number),
                                                     0.0f, 1.0f, 0.5f));
}

void TestTwelveProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestTwelveProcessor();
}
