#pragma once

#include "plugin/frame/TestProcessor.h"
#include "support/GuiTestSupport.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"

/** A processor with two parameter groups ("Filter": Cutoff, Res; "Mod": Rate, Depth), two
    ungrouped parameters of one name ("Drive") and an ungrouped "Pan", registered with the
    framework in array order.
*/
class GroupedProcessor  : public TestProcessor
{
public:
    GroupedProcessor()
    {
        for (const auto* name : { "Cutoff", "Res", "Rate", "Depth", "Drive", "Drive", "Pan" })
            addTestParameter (name);

        ObjectWithParamArray::addParameterGroup (0, 1, "Filter");
        ObjectWithParamArray::addParameterGroup (2, 3, "Mod");

        for (auto* parameter : parameters)
            juce::AudioProcessor::addParameter (parameter);
    }

    ~GroupedProcessor() override
    {
        // The framework's list owns the registered parameters.
        parameters.removeRange (0, parameters.size(), false);
    }

    MidiParam& param (int index) const   { return *ObjectWithParamArray::getParameter (index); }

    enum { cutoff, res, rate, depth, drive, secondDrive, pan, numParams };
};

/** A style sheet, a fresh app-data root and a grouped processor. */
class AutomationFixture  : public InstalledStyleSheet
{
protected:
    void TearDown() override
    {
        processor.reset();
        InstalledStyleSheet::TearDown();
    }

    /** Lets the asynchronous change messages arrive. */
    static void deliver()       { pumpMessages (30); }

    TemporaryAppData appData;
    std::unique_ptr<GroupedProcessor> processor = std::make_unique<GroupedProcessor>();
};
