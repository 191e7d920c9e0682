/*
 * Checks the accessors that read the signed-in user from the shared record, where an id is what
 * makes a user signed in, and that clearing empties the record without replacing it.
 */
#include "SharedDataFixture.h"

#include "base/shell/ProgramConstants.h"
#include "service/ServiceFields.h"

using UserAccessors = SharedDataFixture;

TEST_F (UserAccessors, BalanceCountsOnlyForASignedInUser)
{
    auto& shared = open();
    auto& record = shared.userRecord;
    record.removeAllProperties (nullptr);

    EXPECT_EQ (shared.getUserId(), -1);
    EXPECT_EQ (shared.getBalance(), 0.0f);

    record.setProperty ("balance", 12.5, nullptr);
    EXPECT_EQ (shared.getBalance(), 0.0f);

    record.setProperty ("id", 5, nullptr);
    EXPECT_EQ (shared.getUserId(), 5);
    EXPECT_EQ (shared.getBalance(), 12.5f);
}

TEST_F (UserAccessors, ClearingEmptiesTheSharedRecordInPlace)
{
    auto& shared = open();
    // Both names now refer to one tree, so ServiceFields sees what is set on the shared record.
    userDataTree = shared.userRecord;
    const auto handle = shared.userRecord;
    shared.userRecord.setProperty ("id", 5, nullptr).setProperty ("email", "dj@example.com", nullptr);
    shared.userRecord.appendChild (juce::ValueTree ("Quorlane"), nullptr);
    ASSERT_EQ (ServiceFields::userId(), 5);

    shared.clearUserData();

    // Equal ValueTrees are one underlying object, so holders of older handles see the cleared
    // record.
    EXPECT_EQ (shared.userRecord, handle);
    EXPECT_EQ (shared.userRecord.getNumProperties(), 0);
    EXPECT_EQ (shared.userRecord.getNumChildren(), 0);
    EXPECT_EQ (shared.getUserId(), -1);
    EXPECT_EQ (ServiceFields::userId(), -1);

    // The global outlives this test and must not keep its record.
    userDataTree = juce::ValueTree ("userData");
}
