/*
 * Checks which base addresses ServiceSession accepts, how it builds service URLs from them, and
 * how ServiceFields formats numbers and product names.
 */
#include "service/ServiceFields.h"
#include "service/ServiceSession.h"

#include "ProductIdentity.h"

#include <gtest/gtest.h>

TEST (ServiceSession, OnlyHttpsOrLoopbackHttpIsAccepted)
{
    // The scheme may be in capitals, and loopback hosts may carry a port.
    for (auto* address : { "https://api.example/", "HTTPS://api.example/v2/", "http://127.0.0.1:5000/",
                           "http://localhost/", "http://[::1]:80/" })
        EXPECT_TRUE (ServiceSession::isAcceptableBaseAddress (address)) << address;

    for (auto* address : { "", "http://api.example/", "http://127.0.0.2/", "http://localhost.example/",
                           "http://127.0.0.1.example/", "ftp://127.0.0.1/", "file:///tmp/", "https:///",
                           "https://user:pw@api.example/", "api.example/" })
        EXPECT_FALSE (ServiceSession::isAcceptableBaseAddress (address)) << address;
}

TEST (ServiceSession, RefusedAddressesGiveNoServiceUrl)
{
    ServiceSession::setBaseAddress ("http://api.example/");
    EXPECT_TRUE (ServiceSession::getBaseAddress().isEmpty());
    EXPECT_TRUE (ServiceSession::serviceUrl ("pack/search/").isEmpty());

    ServiceSession::setBaseAddress ("http://127.0.0.1:1234");
    // The base was given without a closing slash, and one is put in between.
    EXPECT_EQ (ServiceSession::serviceUrl ("pack/search/").toString (false), "http://127.0.0.1:1234/pack/search/");

    ServiceSession::useDefaultBaseAddress();
    EXPECT_EQ (ServiceSession::getBaseAddress(), ProductIdentity::serviceBaseAddress);

    // The address is static, so it must not stay set for later tests.
    ServiceSession::setBaseAddress ({});
}

TEST (ServiceFields, NumbersAreWrittenWithSixSignificantDigits)
{
    // As a double, 79.9f is about 79.9000015; six digits bring it back to 79.9.
    for (const auto& [value, text] : { std::pair { 8.09, "8.09" }, std::pair { 90.0, "90" }, std::pair { 120.5, "120.5" },
                                       std::pair { (double) 79.9f, "79.9" } })
        EXPECT_EQ (ServiceFields::number (value), text);

    EXPECT_EQ (ServiceFields::versionNumber(), "8.09");
    EXPECT_EQ (ServiceFields::shortProductName ("VL Quorlane"), "Quorlane");
    EXPECT_EQ (ServiceFields::shortProductName ("Quorlane"), "Quorlane");
}
