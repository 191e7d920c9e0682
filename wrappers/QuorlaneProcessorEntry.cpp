// The shipped plug-ins' processor entry: every module built from it hosts the program's root
// processor, with the program's views installed before the host can ask for an editor.

#include "deck/QL_Varazoviva_AP.h"
#include "ui/editor/ProgramViews.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    installProgramViews();
    return new QL_Varazoviva_AP();
}
