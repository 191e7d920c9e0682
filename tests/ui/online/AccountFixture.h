#pragma once

#include "SearchViewFixture.h"

/** The search views' fixture with one user record for the views and the service client, a
    clock past the record's ten-second save guard, and the account answers' paths.
*/
class AccountTest  : public SearchViewTest
{
protected:
    void SetUp() override
    {
        SearchViewTest::SetUp();
        userDataTree = sharedData().userRecord;
        sharedData().getUptimeMilliseconds = [] { return (juce::uint32) 100000; };
    }

    void TearDown() override
    {
        sharedData().clearUserData();
        userDataTree = juce::ValueTree ("userData");
        SearchViewTest::TearDown();
    }

    /** Signs in as the profile answers name the user: "id" and "userId" alike. */
    void signInAs (int userId, const juce::String& email = "dj@example.org")
    {
        signIn (userId, email);
        sharedData().userRecord.setProperty ("userId", userId, nullptr);
    }

    juce::StringArray noticesSoFar()
    {
        const juce::ScopedLock sl (noticeLock);
        return notices;
    }

    static inline const juce::String infoPath { "/registration/get_user_info/" },
                                     setInfoPath { "/registration/set_user_info/" },
                                     uploadPath { "/registration/upload_profile_image/" },
                                     errorMailPath { "/send_error_email/" };
};
