#pragma once

#include <juce_core/juce_core.h>

/** Points the application-data roots, and so every program folder, at a fresh temporary folder
    for its lifetime, then restores the previous roots and deletes the folder.
*/
class TemporaryAppData
{
public:
    TemporaryAppData();
    ~TemporaryAppData();

    const juce::File& getRoot() const noexcept { return root; }
    juce::File getAllUsersRoot() const { return root.getChildFile ("common"); }
    juce::File getCurrentUserRoot() const { return root.getChildFile ("user"); }

private:
    juce::File root;
    juce::File previousAllUsers, previousCurrentUser;

    JUCE_DECLARE_NON_COPYABLE (TemporaryAppData)
};
