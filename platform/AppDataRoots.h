#pragma once

#include <juce_core/juce_core.h>

/** The two system folders the program keeps its data under: the all-users and the current
    user's application-data folders. On Windows these are the shell's common and roaming
    application-data folders; here they come from JUCE's special locations.

    Tests point both roots at a temporary folder so that no test touches the real user's data.
*/
class AppDataRoots
{
public:
    /** The folder shared by all users of the machine (empty when the system cannot name it). */
    static juce::File allUsersRoot();

    /** The current user's own application-data folder (empty when the system cannot name it). */
    static juce::File currentUserRoot();

    /** Makes both roots answer with the given folders until `useSystemRoots` is called. */
    static void redirect (const juce::File& allUsers, const juce::File& currentUser);

    /** Returns both roots to the system's folders. */
    static void useSystemRoots();

private:
    struct Override;
    static Override& getOverride();
};
