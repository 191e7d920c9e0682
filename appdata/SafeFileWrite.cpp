#include "appdata/SafeFileWrite.h"

namespace
{
    constexpr size_t writeBufferSize = 16384;
}

bool replaceFileContent (const juce::File& target, const void* data, size_t size)
{
    const auto fail = [&target] (const char* what)
    {
        juce::Logger::writeToLog ("Skipped writing " + target.getFullPathName() + ": " + what);
        return false;
    };

    if (! target.getParentDirectory().createDirectory())
        return fail ("cannot create its folder");

    juce::TemporaryFile temporary (target);

    {
        juce::FileOutputStream out (temporary.getFile(), writeBufferSize);

        if (out.failedToOpen())
            return fail ("cannot create a temporary file");

        if (! out.write (data, size))
            return fail ("write failed");

        out.flush();

        if (out.getStatus().failed())
            return fail ("write failed");
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return fail ("cannot replace the old file");

    return true;
}
