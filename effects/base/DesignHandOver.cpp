#include "effects/base/DesignHandOver.h"

void DesignHandOver::install (std::unique_ptr<Dsp::Filter> newShown, std::unique_ptr<Dsp::Filter> newRunning)
{
    const juce::ScopedLock sl (lock);

    jassert (newShown != nullptr && newRunning != nullptr);
    jassert (newShown->getFamilyId() == newRunning->getFamilyId() && newShown->getTypeId() == newRunning->getTypeId());

    // The audio thread only gives a design up for an installed one, so the slot it gives up into
    // is empty again before the next installation can reach it.
    givenUp.reset();
    shown = std::move (newShown);
    installed = std::move (newRunning);
}

void DesignHandOver::bringInStep() noexcept
{
    if (installed != nullptr)
    {
        givenUp = std::move (running);
        running = std::move (installed);

        // The shown design may have moved on since the installation.
        if (running->getParams() != shown->getParams())
            running->setParams (shown->getParams());

        taken = shown->getParams();
    }

    if (running == nullptr || shown == nullptr || shown->getParams() == taken)
        return;

    running->setParams (shown->getParams());
    taken = shown->getParams();
}

Dsp::Filter* DesignHandOver::getRunningWhileStopped()
{
    const juce::ScopedLock sl (lock);
    bringInStep();
    return running.get();
}
