/*
 * Checks the user record: how it is loaded, saved and merged, what its accessors return, and which
 * byte streams are accepted as a record. A stream that isWholeStream refuses counts as damaged;
 * its file is set aside under a .bad name and the record starts fresh. Tests on the fixture open
 * the shared data through openRecord, which sets an uptime at which saves are carried out, and use
 * close and a second open to see what reached the file. The UserRecordStream tests call
 * UserRecordFile directly on bytes in memory or in a temporary file.
 */
#include "SharedDataFixture.h"

#include "appdata/UserRecordFile.h"

#include <AccountSettings.h>

namespace
{
    // Milliseconds since system start. A save at 9999 is skipped, as a test further down shows;
    // this is well past it.
    constexpr juce::uint32 wellAfterStart = 60000;

    juce::MemoryBlock streamOf (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    // Mixes text, int, double, array, binary, 64-bit and bool values with a nested child, so that
    // the round trip and the fuzzing meet each kind.
    juce::ValueTree sampleRecord()
    {
        juce::ValueTree record ("userData");
        record.setProperty ("name", "Ada", nullptr)
              .setProperty ("id", 42, nullptr)
              .setProperty ("balance", 12.5, nullptr)
              .setProperty ("flags", juce::Array<juce::var> { 1, "two", 3.0 }, nullptr);
        juce::MemoryBlock blob ("\x01\x02\x03", 3);
        record.setProperty ("blob", blob, nullptr);

        juce::ValueTree product ("Quorlane");
        // 0xff123456 is 4279383126, too large for an int, so it has to survive as a 64-bit value.
        product.setProperty ("UISeedColor", (juce::int64) 0xff123456, nullptr);
        product.appendChild (juce::ValueTree ("Nested").setProperty ("deep", true, nullptr), nullptr);
        record.appendChild (product, nullptr);
        return record;
    }
}

class UserRecord : public SharedDataFixture
{
protected:
    // Replaces the uptime before the test saves, since on a machine just started the real one
    // would suppress the save.
    MySharedData& openRecord()
    {
        auto& s = open();
        s.getUptimeMilliseconds = [] { return wellAfterStart; };
        return s;
    }

    static juce::File file() { return MySharedData::getUserRecordFile(); }

    static void expectFreshRecord (MySharedData& s)
    {
        EXPECT_TRUE (s.userRecord.hasType ("userData"));
        EXPECT_EQ (s.userRecord.getNumProperties(), 0);
        ASSERT_EQ (s.userRecord.getNumChildren(), 1);
        const auto product = s.userRecord.getChild (0);
        EXPECT_TRUE (product.hasType ("Quorlane"));
        EXPECT_EQ (product.getNumProperties(), 1);
        EXPECT_TRUE (product["version"].isDouble());
        // 8.09f widened to double is not the double 8.09, so the expected value takes the same
        // route.
        EXPECT_EQ ((double) product["version"], (double) 8.09f);
    }
};

TEST_F (UserRecord, RoundTripsThroughTheFrameworkStreamFormat)
{
    juce::MemoryBlock written;
    {
        auto& s = openRecord();
        s.userRecord.copyPropertiesAndChildrenFrom (sampleRecord(), nullptr);
        s.saveUserRecord();
        ASSERT_TRUE (file().loadFileAsData (written));
        // Compared after the save, which adds the current folder to the record before writing it.
        EXPECT_EQ (written, streamOf (s.userRecord));
        EXPECT_EQ (s.userRecord["directory"].toString(), s.currentDirectory);
        close();
    }

    auto& s = openRecord();
    auto expected = juce::ValueTree::readFromData (written.getData(), written.getSize());
    // Loading sets the current version on the product child, so the expected tree gets it as well.
    expected.getChildWithName ("Quorlane").setProperty ("version", (double) 8.09f, nullptr);
    EXPECT_TRUE (s.userRecord.isEquivalentTo (expected));
    EXPECT_EQ (s.getProductSettings()["UISeedColor"], juce::var ((juce::int64) 0xff123456));
}

TEST_F (UserRecord, MissingEmptyOrDamagedFileGivesAFreshRecord)
{
    const auto good = streamOf (sampleRecord());
    juce::MemoryBlock truncated (good.getData(), good.getSize() - 5);
    juce::MemoryBlock otherType = streamOf (juce::ValueTree ("notAUser"));

    struct Case { const char* name; std::optional<juce::MemoryBlock> content; bool keptAsBad; };
    const Case cases[] = {
        { "missing", std::nullopt, false },
        { "empty", juce::MemoryBlock(), false },
        { "garbage", juce::MemoryBlock ("\x07garbage\xff\xff\xff\xff", 12), true },
        { "truncated", truncated, true },
        { "otherType", otherType, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        file().getParentDirectory().createDirectory();
        file().deleteFile();
        file().getSiblingFile ("user.bad").deleteFile();

        if (c.content.has_value())
            ASSERT_TRUE (file().replaceWithData (c.content->getData(), c.content->getSize()));

        expectFreshRecord (openRecord());
        // For the missing case this shows that opening alone writes the file.
        EXPECT_TRUE (file().existsAsFile());

        juce::MemoryBlock kept;
        // Damaged content is moved aside unchanged; for an absent or empty file no such copy
        // appears.
        EXPECT_EQ (file().getSiblingFile ("user.bad").loadFileAsData (kept), c.keptAsBad);

        if (c.keptAsBad)
            EXPECT_EQ (kept, *c.content);

        close();
    }
}

TEST (UserRecordStream, HostileCountsAndNestingAreRefused)
{
    // A tree is stored as its type, a property count, the properties, a child count and the
    // children; a value as its size, a marker and its data. The first four streams below announce
    // far more than follows, and the fifth nests too deeply.
    const auto compressed = [] (juce::MemoryOutputStream& out, int n) { out.writeCompressedInt (n); };

    std::vector<std::pair<const char*, juce::MemoryBlock>> hostile;

    {
        juce::MemoryOutputStream out;
        out.writeString ("userData");
        compressed (out, 0);
        compressed (out, std::numeric_limits<int>::max());   // children
        hostile.emplace_back ("hugeChildCount", out.getMemoryBlock());
    }
    {
        juce::MemoryOutputStream out;
        out.writeString ("userData");
        compressed (out, 2000000000);                        // properties
        hostile.emplace_back ("hugePropertyCount", out.getMemoryBlock());
    }
    {
        juce::MemoryOutputStream out;
        out.writeString ("userData");
        compressed (out, 1);
        out.writeString ("list");
        // The size is right: one marker byte and five for the packed count. What fails is the
        // billion elements it announces.
        compressed (out, 6);
        out.writeByte (7);                                   // an array marker
        compressed (out, 1000000000);
        compressed (out, 0);
        hostile.emplace_back ("hugeArray", out.getMemoryBlock());
    }
    {
        juce::MemoryOutputStream out;
        out.writeString ("userData");
        compressed (out, 1);
        out.writeString ("blob");
        // Announces 1500000000 bytes where two are left in the stream.
        compressed (out, 1500000000);
        out.writeByte (8);                                   // a binary marker
        compressed (out, 0);
        hostile.emplace_back ("hugeBinary", out.getMemoryBlock());
    }
    {
        juce::MemoryOutputStream out;

        // One child in each node, so a reader that recurses goes 100000 levels deep; the last
        // announced child is missing.
        for (int i = 0; i < 100000; ++i)
        {
            out.writeString ("n");
            compressed (out, 0);
            compressed (out, 1);
        }

        hostile.emplace_back ("deepNesting", out.getMemoryBlock());
    }

    // A magnitude the framework negates past the lowest int, as a count and as a value's size,
    // two empty binary values of one name, whose comparison hands memcmp null pointers, and a NaN
    // double, whose text form the framework computes through an undefined conversion.
    const std::vector<std::pair<const char*, std::vector<juce::uint8>>> raw {
        { "negatedCount",        { 0x61, 0, 0x84, 0, 0, 0, 0x80 } },
        { "negatedValueSize",    { 0x61, 0, 1, 1, 0x70, 0, 0x84, 0, 0, 0, 0x80, 0 } },
        { "repeatedEmptyBinary", { 0x61, 0, 1, 2, 0x70, 0, 1, 1, 8, 0x70, 0, 1, 1, 8, 0 } },
        { "notANumber",          { 0x61, 0, 1, 1, 0x74, 0, 1, 9, 4, 0, 0, 0, 0, 0, 0, 0xf8, 0x7f, 0 } }
    };

    for (const auto& [name, bytes] : raw)
        hostile.emplace_back (name, juce::MemoryBlock (bytes.data(), bytes.size()));

    for (const auto& [name, bytes] : hostile)
        EXPECT_FALSE (UserRecordFile::isWholeStream (bytes.getData(), bytes.getSize())) << name;

    // Empty binary values under different names are the framework's own form.
    juce::ValueTree blobs ("userData");
    blobs.setProperty ("p", juce::MemoryBlock(), nullptr);
    blobs.setProperty ("q", juce::MemoryBlock(), nullptr);
    const auto twoBlobs = streamOf (blobs);
    // Shows that it is the repeated name that gets refused above, not the empty value.
    EXPECT_TRUE (UserRecordFile::isWholeStream (twoBlobs.getData(), twoBlobs.getSize()));

    const auto good = streamOf (sampleRecord());
    EXPECT_TRUE (UserRecordFile::isWholeStream (good.getData(), good.getSize()));
}

TEST (UserRecordStream, NamesAndTextsThatAreNoUtf8AreRefusedAndTheFileSetAside)
{
    // Two names that the framework reads as one, each with a text of malformed UTF-8: 40 bytes.
    const std::vector<juce::uint8> hostile {
        'u', 's', 'e', 'r', 'D', 'a', 't', 'a', 0, 1, 2,
        0x80, 0x80, 0,             1, 8, 5, 'x', 0xe7, 0xb4, ' ', 'x', 'x', 0,
        0x80, 0x80, 0x80, 0x80, 0, 1, 8, 5, 0xc0, 0xaf, 'x', 'x', 'x', 'x', 0,
        0
    };
    // The changes below go by byte index, so a change to the layout has to fail here first.
    ASSERT_EQ (hostile.size(), 40u);

    // The same stream with plain names and texts, and with one fault at a time.
    const auto with = [&hostile] (std::initializer_list<std::pair<size_t, juce::uint8>> changes)
    {
        auto bytes = hostile;

        for (const auto& [index, byte] : changes)
            bytes[index] = byte;

        return bytes;
    };

    // Each replacement is as long as what it replaces, so sizes and the zero ends stay correct.
    // Indices 11 to 12 and 24 to 27 are the two names, 18 to 19 and 32 to 33 the malformed parts
    // of the texts.
    const std::initializer_list<std::pair<size_t, juce::uint8>> plainNames { { 11, 'p' }, { 12, 'q' }, { 24, 'r' }, { 25, 's' }, { 26, 't' }, { 27, 'u' } };
    const std::initializer_list<std::pair<size_t, juce::uint8>> plainTexts { { 18, 'y' }, { 19, 'z' }, { 32, 'y' }, { 33, 'z' } };

    auto plain = with (plainNames);
    for (const auto& [index, byte] : plainTexts)
        plain[index] = byte;

    // With names and texts both replaced the stream is accepted, so the layout is valid; with one
    // of the two replaced it is still refused, which shows that both are checked.
    EXPECT_TRUE (UserRecordFile::isWholeStream (plain.data(), plain.size()));

    for (const auto& bytes : { hostile, with (plainNames), with (plainTexts) })
        EXPECT_FALSE (UserRecordFile::isWholeStream (bytes.data(), bytes.size()));

    const juce::TemporaryFile temporary;
    const auto file = temporary.getFile();
    ASSERT_TRUE (file.replaceWithData (hostile.data(), hostile.size()));

    juce::ValueTree record ("userData");
    record.setProperty ("userId", 7, nullptr);
    // A refused file must leave the caller's record untouched, so the 7 set above is still there.
    EXPECT_EQ (UserRecordFile::load (file, record), UserRecordFile::Outcome::damaged);
    EXPECT_EQ ((int) record["userId"], 7);

    const auto keptAs = file.getSiblingFile (file.getFileName() + ".bad");
    juce::MemoryBlock kept;
    EXPECT_TRUE (keptAs.loadFileAsData (kept));
    EXPECT_EQ (kept, juce::MemoryBlock (hostile.data(), hostile.size()));
    keptAs.deleteFile();
}

TEST (UserRecordStream, FuzzedStreamsNeverBreakTheReader)
{
    const auto good = streamOf (sampleRecord());
    juce::Random random (1234);
    int accepted = 0;

    // A refusal passes without comment here; an accepted stream has to be readable by the
    // framework as a valid tree.
    const auto check = [&] (const juce::MemoryBlock& bytes)
    {
        if (UserRecordFile::isWholeStream (bytes.getData(), bytes.getSize()))
        {
            ++accepted;
            EXPECT_TRUE (juce::ValueTree::readFromData (bytes.getData(), bytes.getSize()).isValid());
        }
    };

    for (size_t length = 0; length < good.getSize(); ++length)
        check (juce::MemoryBlock (good.getData(), length));

    for (int i = 0; i < 5000; ++i)
    {
        auto bytes = good;

        // Runs one to four times: a start of 1 passes the test once at 0 and stops at -1. A drawn
        // byte may equal the old one, which leaves the stream as it was.
        for (int flips = 1 + random.nextInt (4); --flips >= 0;)
            bytes[(size_t) random.nextInt ((int) bytes.getSize())] = (char) random.nextInt (256);

        check (bytes);
    }

    for (int i = 0; i < 2000; ++i)
    {
        juce::MemoryBlock bytes ((size_t) random.nextInt (200));
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());
        check (bytes);
    }

    // A check that refused everything would pass all of the above.
    EXPECT_GT (accepted, 0);
}

TEST_F (UserRecord, NameAndAddressFallBackInOrder)
{
    auto& s = openRecord();
    EXPECT_EQ (s.getUserName(), "");
    EXPECT_EQ (s.getUserEmail(), MySharedData::notSignedInAddress);
    EXPECT_FALSE (s.isPrivilegedAccount());

    // user_name counts while name is missing; name takes over once it is set.
    s.userRecord.setProperty ("user_name", "ada_l", nullptr);
    EXPECT_EQ (s.getUserName(), "ada_l");
    s.userRecord.setProperty ("name", "Ada", nullptr);
    EXPECT_EQ (s.getUserName(), "Ada");

    s.setBalance (7);
    EXPECT_TRUE (s.userRecord["balance"].isInt());
}

TEST_F (UserRecord, PrivilegedAccountsMatchWholeAddressesOfSignedInUsers)
{
    ASSERT_FALSE (AccountSettings::privilegedAccounts.isEmpty());
    const auto listed = AccountSettings::privilegedAccounts[0];
    // The address given for a missing email must not be listed, or a user with an id and no email
    // would be privileged.
    EXPECT_FALSE (AccountSettings::privilegedAccounts.contains (MySharedData::notSignedInAddress, true));

    struct Case { juce::String email; bool withId; bool expected; };
    // Upper case still matches, while one more character in front, a longer ending or a missing id
    // does not.
    const Case cases[] = {
        { listed, true, true },
        { listed.toUpperCase(), true, true },
        { "x" + listed, true, false },
        { listed + ".evil", true, false },
        { listed, false, false },
        { "someone@else.example", true, false },
    };

    auto& s = openRecord();

    for (const auto& c : cases)
    {
        // An id from the case before would otherwise count for the one without.
        s.userRecord.removeAllProperties (nullptr);
        s.userRecord.setProperty ("email", c.email, nullptr);

        if (c.withId)
            s.userRecord.setProperty ("id", 3, nullptr);

        EXPECT_EQ (s.isPrivilegedAccount(), c.expected) << c.email << (c.withId ? " with id" : " without id");
    }
}

TEST_F (UserRecord, WindowSizesLiveInChildrenNamedAfterTheWindow)
{
    auto& s = openRecord();
    const auto before = s.userRecord.getNumChildren();

    // Asking for an unknown window creates its child, still empty, under the name without the
    // space.
    EXPECT_EQ (s.getWindowSize ("Never Stored"), juce::Rectangle<int>());
    const auto created = s.userRecord.getChildWithName ("NeverStored");
    ASSERT_TRUE (created.isValid());
    EXPECT_EQ (created.getNumProperties(), 0);

    // Both spellings reduce to MyWindow. The position 10, 20 is not kept, so the rectangle comes
    // back at the origin.
    s.storeWindowSize ("My Window!", { 10, 20, 300, 200 });
    EXPECT_EQ (s.getWindowSize ("MyWindow"), juce::Rectangle<int> (0, 0, 300, 200));
    EXPECT_EQ (s.userRecord.getNumChildren(), before + 2);
    EXPECT_TRUE (s.userRecord.getChildWithName ("MyWindow")["width"].isInt());

    // A name with nothing usable in it leaves the record alone.
    s.storeWindowSize ("!!!", { 0, 0, 5, 5 });
    EXPECT_EQ (s.getWindowSize ("!!!"), juce::Rectangle<int>());
    EXPECT_EQ (s.userRecord.getNumChildren(), before + 2);
}

TEST_F (UserRecord, MergingCopiesPropertiesAppendsChildrenAndDropsCredentials)
{
    auto& s = openRecord();

    juce::ValueTree answer ("response");
    // Holds credentials to be dropped, at the top and in the child, one of them spelt with
    // capitals.
    answer.setProperty ("email", "ada@example.com", nullptr)
          .setProperty ("id", 9, nullptr)
          .setProperty ("password", "hunter2", nullptr)
          .setProperty ("Access_Token", "abc", nullptr);
    answer.appendChild (juce::ValueTree ("purchase").setProperty ("sku", "pack1", nullptr)
                                                    .setProperty ("secret", "s", nullptr), nullptr);

    s.mergeIntoUserRecord (answer);
    // Merged twice on purpose: properties are overwritten, children are appended, which makes the
    // two purchases counted below.
    s.mergeIntoUserRecord (answer);

    EXPECT_EQ (s.getUserEmail(), "ada@example.com");
    EXPECT_EQ ((int) s.userRecord["id"], 9);
    EXPECT_FALSE (s.userRecord.hasProperty ("password"));
    EXPECT_FALSE (s.userRecord.hasProperty ("Access_Token"));

    int purchases = 0;

    for (const auto& child : s.userRecord)
    {
        if (child.hasType ("purchase"))
        {
            ++purchases;
            EXPECT_EQ (child["sku"].toString(), "pack1");
            EXPECT_FALSE (child.hasProperty ("secret"));
        }
    }

    EXPECT_EQ (purchases, 2);
    EXPECT_TRUE (answer.hasProperty ("password"));    // the source is left as it was
    // ValueTree equality is identity, so the returned tree is another handle on the same record.
    EXPECT_EQ (s.getUserRecordCopy(), s.userRecord);
}

TEST_F (UserRecord, ASaveRightAfterSystemStartWritesNothing)
{
    {
        auto& s = openRecord();
        s.userRecord.setProperty ("name", "kept", nullptr);
        s.saveUserRecord();
        close();
    }

    juce::MemoryBlock before;
    ASSERT_TRUE (file().loadFileAsData (before));

    auto& s = openRecord();
    // Just under ten seconds after system start; neither the save below nor the close may change
    // the file.
    s.getUptimeMilliseconds = [] { return (juce::uint32) 9999; };
    s.userRecord.setProperty ("name", "lost", nullptr);
    s.saveUserRecord();
    close();

    juce::MemoryBlock after;
    ASSERT_TRUE (file().loadFileAsData (after));
    EXPECT_EQ (after, before);
}

TEST_F (UserRecord, RestoresTheRememberedFolderOnlyWhenItExists)
{
    const auto existing = appData.getRoot().getChildFile ("remembered");
    ASSERT_TRUE (existing.createDirectory());

    for (const auto& [directory, restored] : { std::pair { existing.getFullPathName(), true },
                                               std::pair { existing.getFullPathName() + "-gone", false },
                                               std::pair { juce::String ("relative/path"), false } })
    {
        juce::ValueTree record ("userData");
        record.setProperty ("directory", directory, nullptr);
        // Saved directly while no holder is open, because the folder is restored when the record
        // is loaded at opening.
        ASSERT_TRUE (UserRecordFile::save (file(), record));

        auto& s = openRecord();
        EXPECT_EQ (s.currentDirectory == directory, restored) << directory;
        close();
    }
}
