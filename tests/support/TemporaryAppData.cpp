/*
 * Redirects both application-data roots into one temporary folder and undoes that on destruction.
 * The previous roots are read in the initialiser list, before the redirect replaces them.
 */
#include "support/TemporaryAppData.h"

#include "base/shell/ProgramConstants.h"
#include "platform/AppDataRoots.h"

TemporaryAppData::TemporaryAppData()
    : root (juce::File::createTempFile ("quorlane-appdata")),
      previousAllUsers (AppDataRoots::allUsersRoot()),
      previousCurrentUser (AppDataRoots::currentUserRoot())
{
    getAllUsersRoot().createDirectory();
    getCurrentUserRoot().createDirectory();
    AppDataRoots::redirect (getAllUsersRoot(), getCurrentUserRoot());
    refreshProgramFolders();
}

TemporaryAppData::~TemporaryAppData()
{
    // The roots move back before the folder they pointed at is deleted.
    AppDataRoots::redirect (previousAllUsers, previousCurrentUser);
    refreshProgramFolders();
    root.deleteRecursively();
}
