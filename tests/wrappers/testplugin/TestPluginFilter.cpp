// The test plug-in's processor entry. Setting QUORLANE_TEST_PLUGIN_THROWS in the environment makes
// it throw, so that tests can show what a module does with an exception from the processor.

#include "wrappers/testplugin/TestGainProcessor.h"

#include <cstdlib>
#include <stdexcept>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    if (std::getenv ("QUORLANE_TEST_PLUGIN_THROWS") != nullptr)
        throw std::runtime_error ("test processor asked to fail");

    return new TestGainProcessor();
}
