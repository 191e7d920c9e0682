#include "platform/AppDataRoots.h"

#include <mutex>

struct AppDataRoots::Override
{
    std::mutex lock;
    bool active = false;
    juce::File allUsers, currentUser;
};

// Function-local, so the folder constants may ask for the roots during static initialisation.
AppDataRoots::Override& AppDataRoots::getOverride()
{
    static Override instance;
    return instance;
}

juce::File AppDataRoots::allUsersRoot()
{
    auto& o = getOverride();
    const std::scoped_lock sl (o.lock);
    return o.active ? o.allUsers
                    : juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
}

juce::File AppDataRoots::currentUserRoot()
{
    auto& o = getOverride();
    const std::scoped_lock sl (o.lock);
    return o.active ? o.currentUser
                    : juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

void AppDataRoots::redirect (const juce::File& allUsers, const juce::File& currentUser)
{
    auto& o = getOverride();
    const std::scoped_lock sl (o.lock);
    o.active = true;
    o.allUsers = allUsers;
    o.currentUser = currentUser;
}

void AppDataRoots::useSystemRoots()
{
    auto& o = getOverride();
    const std::scoped_lock sl (o.lock);
    o.active = false;
}
