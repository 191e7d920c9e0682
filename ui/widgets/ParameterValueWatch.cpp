/*
 * Brings parameter changes from whichever thread reports them to one callback on the message
 * thread, passing the value through an atomic.
 */
#include "ui/widgets/ParameterValueWatch.h"

ParameterValueWatch::ParameterValueWatch (MidiParam& parameter, std::function<void (float)> onValueChange)
    : param (&parameter),
      callback (std::move (onValueChange))
{
    parameter.addListener (this);
}

ParameterValueWatch::~ParameterValueWatch()
{
    cancelPendingUpdate();

    if (auto* p = param.get())
        p->removeListener (this);
}

void ParameterValueWatch::sendInitialUpdate()
{
    if (auto* p = param.get())
        parameterValueChanged (p->getParameterIndex(), p->getValue());
}

void ParameterValueWatch::parameterValueChanged (int, float newValue)
{
    lastValue = newValue;

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // This call delivers the newest value, so an update still queued would only repeat it.
        cancelPendingUpdate();
        handleAsyncUpdate();
    }
    else
    {
        // Changes arriving before the message thread gets round to it share one callback, with the
        // last value.
        triggerAsyncUpdate();
    }
}

void ParameterValueWatch::handleAsyncUpdate()
{
    if (callback != nullptr && param.get() != nullptr)
        callback (lastValue.load());
}
