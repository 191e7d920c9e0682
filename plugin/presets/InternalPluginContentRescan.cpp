/*
 * Runs content jobs on background threads that contentRescanners owns, clearing finished ones away
 * at the next start.
 */
#include "plugin/frame/InternalPlugin.h"

#include "plugin/presets/Preset_Scanner.h"

Preset_Scanner* InternalPlugin::startContentRescan (int job)
{
    // Counting down keeps the remaining indices valid while entries are removed.
    for (int i = contentRescanners.size(); --i >= 0;)
        if (! contentRescanners.getUnchecked (i)->isThreadRunning())
            contentRescanners.remove (i);

    if (job < Preset_Scanner::refreshCurrentJob || job > Preset_Scanner::exportAllPacksJob)
        return nullptr;

    if (Preset_Scanner::desktopFolder() == juce::File())
    {
        showNotification ("No desktop folder: the content job was not started");
        return nullptr;
    }

    auto* rescanner = contentRescanners.add (new Preset_Scanner (*this));
    // The job is set before the thread starts, so the thread cannot run without it.
    rescanner->job = job;
    rescanner->startThread (juce::Thread::Priority::background);
    // The array keeps ownership: the pointer dies at a later start once the thread has ended, or
    // in stopContentRescans.
    return rescanner;
}

void InternalPlugin::stopContentRescans()
{
    // Each rescanner's destructor asks its thread to end; every wait it makes ends on that.
    contentRescanners.clear();
}
