#pragma once

#include "library/LibraryManager.h"
#include "service/net/ServiceTestFixture.h"
#include "support/CountedChanges.h"

#include <memory>

/** A tree of the type with one entry child that has a "path". */
inline juce::ValueTree branchWithEntry (const juce::String& type, const juce::String& entryType, const juce::String& path)
{
    juce::ValueTree branch (type), entry (entryType);
    entry.setProperty ("path", path, nullptr);
    branch.appendChild (entry, nullptr);
    return branch;
}

/** A library manager in a fresh application-data folder, whose pack request goes to the loopback
    server; `open` and `close` stand for a start and an exit of the program.
*/
class LibraryTest  : public ServiceTest
{
protected:
    static constexpr const char* packListPath = "/presets/list_packs/";

    void TearDown() override
    {
        close();
        ServiceTest::TearDown();
    }

    /** Builds a manager and waits until its stored library is loaded. */
    LibraryManager& open()
    {
        manager = std::make_unique<LibraryManager>();
        const juce::ScopedLock sl (manager->lock);
        return *manager;
    }

    void close()
    {
        server.releaseHeldAnswers();
        manager.reset();
    }

    /** Keeps the service's answer to the pack request back, so that it sends no change message. */
    void holdPackListAnswer()
    {
        LoopbackServer::Answer held;
        held.behaviour = LoopbackServer::Behaviour::hold;
        server.setAnswer (packListPath, held);
    }

    static juce::MemoryBlock streamOf (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    static void store (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    static void store (const juce::String& branchName, const juce::ValueTree& tree)
    {
        store (LibraryManager::getBranchFile (branchName), streamOf (tree));
    }

    /** Reads a file the test has just seen written. */
    static juce::ValueTree readBack (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    }

    /** A folder below the test's root, created. */
    juce::File folder (const juce::String& name) const
    {
        const auto result = appData.getRoot().getChildFile ("music").getChildFile (name);
        result.createDirectory();
        return result;
    }

    std::unique_ptr<LibraryManager> manager;
};
