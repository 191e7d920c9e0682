#include "platform/InstanceMailbox.h"

InstanceMailbox::InstanceMailbox (juce::File mailbox, Handler onLetter)
    : file (std::move (mailbox)), handler (std::move (onLetter))
{
    file.deleteFile();
    startTimer (pollIntervalMs);
}

InstanceMailbox::~InstanceMailbox()
{
    stopTimer();
    file.deleteFile();
}

bool InstanceMailbox::post (const juce::File& mailbox, const juce::String& commandLine)
{
    // Written beside the mailbox and moved into place, so the reader never sees half a letter.
    const juce::TemporaryFile draft (mailbox);

    return mailbox.getParentDirectory().createDirectory()
        && draft.getFile().replaceWithText (commandLine)
        && draft.overwriteTargetFileWithTemporary();
}

void InstanceMailbox::timerCallback()
{
    if (! file.existsAsFile())
        return;

    const auto commandLine = file.loadFileAsString();
    file.deleteFile();

    if (handler != nullptr)
        handler (commandLine);
}
