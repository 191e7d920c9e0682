#pragma once

#include "service/API_Adaptor.h"

#include <juce_events/juce_events.h>

/** A service client for one fire-and-forget request: created on the heap, it deletes itself
    once its thread has sent that request, or at shutdown if it never had one.
*/
class API_Adaptor_Deleting  : public API_Adaptor,
                              public juce::DeletedAtShutdown
{
public:
    API_Adaptor_Deleting() = default;

    /** Announces the process's usage session through a client of this kind, made only for the
        first call in the process (later calls make nothing that would wait for shut-down).
    */
    static void announceUsageSession();

    void checkQueues() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (API_Adaptor_Deleting)
};
