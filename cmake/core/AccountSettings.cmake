# Account build settings, generated into AccountSettings.h: the e-mail address reported for a
# user who is not signed in, and the accounts whose users see the developer functions of the
# interface. The service decides its own permissions; these only unlock local user interface.
set(QUORLANE_NOT_SIGNED_IN_ADDRESS "not-signed-in@velmora-software.example")
set(QUORLANE_PRIVILEGED_ACCOUNTS
    "developer@velmora-software.example"
    "content@velmora-software.example")

list(JOIN QUORLANE_PRIVILEGED_ACCOUNTS "\", \"" QUORLANE_PRIVILEGED_ACCOUNTS_INITIALISER)
configure_file("${CMAKE_SOURCE_DIR}/appdata/AccountSettings.h.in"
               "${QUORLANE_GENERATED_DIR}/AccountSettings.h" @ONLY)
