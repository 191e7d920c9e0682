// Started by the crash-log test with an application-data root as its only argument: builds the
// shared data there and crashes, so the test can read the crash log the handler leaves behind.

#include "appdata/MySharedData.h"
#include "base/shell/ProgramConstants.h"
#include "platform/AppDataRoots.h"

#include <csignal>

int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;

    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    const juce::File root (juce::String::fromUTF8 (argv[1]));
    AppDataRoots::redirect (root.getChildFile ("common"), root.getChildFile ("user"));
    refreshProgramFolders();

    const juce::SharedResourcePointer<MySharedData> sharedData;
    std::raise (SIGSEGV);
    return 0;
}
