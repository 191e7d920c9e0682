#include "appdata/SafeFileWrite.h"

namespace
{
    constexpr size_t writeBufferSize = 16384;

    /** A fresh name in the target's own folder. Made from the folder's full path: the framework
        takes a child name that begins with "~" for a home folder, or for a path below the
        working directory, whatever folder it is asked for.
    */
    juce::File temporarySiblingOf (const juce::File& target)
    {
        const auto folder = target.getParentDirectory().getFullPathName() + juce::File::getSeparatorString();

        for (;;)
        {
            const juce::File sibling (folder + target.getFileNameWithoutExtension() + "_temp"
                                        + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                                        + target.getFileExtension());

            // The stream appends to a file that exists.
            if (! sibling.exists())
                return sibling;
        }
    }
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

    juce::TemporaryFile temporary (target, temporarySiblingOf (target));

    {
        juce::FileOutputStream out (temporary.getFile(), writeBufferSize);

        if (out.failedToOpen())
            return fail ("cannot create a temporary file");

        // Empty content is an empty file: the stream takes no null pointer, even for no bytes.
        if (size > 0 && ! out.write (data, size))
            return fail ("write failed");

        out.flush();

        if (out.getStatus().failed())
            return fail ("write failed");
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return fail ("cannot replace the old file");

    return true;
}
