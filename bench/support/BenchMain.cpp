#include "support/TemporaryAppData.h"
#include "support/TemporaryHome.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    // Nothing the benchmarks, the plug-in modules they load or the framework's shut-down write
    // lands in the user's folders.
    const TemporaryAppData processWideAppData;
    const TemporaryHome processWideHome (processWideAppData.getRoot().getChildFile ("home"));

    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
