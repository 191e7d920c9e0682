#include "appdata/CrashLog.h"

#include "appdata/SafeFileWrite.h"
#include "base/shell/ProgramConstants.h"

void CrashLog::install()
{
    juce::SystemStats::setApplicationCrashHandler (handleCrash);
}

void CrashLog::handleCrash (void*)
{
    write (juce::SystemStats::getStackBacktrace(), getFile());
}

bool CrashLog::write (const juce::String& backtrace, const juce::File& target)
{
    const auto text = backtrace.trim();

    if (text.isEmpty())
        return false;

    const auto windowsLines = text.replace ("\r\n", "\n").replace ("\n", "\r\n").toStdString();
    return replaceFileContent (target, windowsLines.data(), windowsLines.size());
}

juce::File CrashLog::getFile()
{
    return userSupportFolder.getChildFile ("crashLog");
}
