#pragma once

#include <juce_core/juce_core.h>

/** The update checker of the maker's products. Its thread is named "AutoUpdater Thread";
    constructing the checker does not start it.
*/
class AutoUpdater : public juce::Thread
{
public:
    AutoUpdater();
    ~AutoUpdater() override;

    void run() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoUpdater)
};
