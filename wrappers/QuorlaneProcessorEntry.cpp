// The shipped plug-ins' processor entry: every module built from it hosts the program's root
// processor.

#include "deck/QL_Varazoviva_AP.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QL_Varazoviva_AP();
}
