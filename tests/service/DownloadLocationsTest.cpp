/*
 * Checks which local file API_Adaptor::localFileForUrl picks for a download address. Ordinary
 * links follow their decoded path below downloadsFolder, while preset links are placed by their
 * product and preset parameters. An address that could lead elsewhere, or that names no file,
 * gives an empty juce::File. The fixture supplies temporary application folders and a base address
 * for the service.
 */
#include "service/API_Adaptor.h"
#include "service/DownloadLocations.h"
#include "service/ServiceSession.h"

#include "base/shell/ProgramConstants.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

namespace
{
    constexpr const char* base = "https://service.test/";

    class DownloadLocationsTest  : public ::testing::Test
    {
    protected:
        void SetUp() override     { ServiceSession::setBaseAddress (base); }
        // The address is static state of ServiceSession, so it is emptied again for the tests that
        // follow.
        void TearDown() override  { ServiceSession::setBaseAddress ({}); }

        static juce::File fileFor (const juce::String& address)
        {
            return API_Adaptor::localFileForUrl (juce::URL (address));
        }

        // The names travel as query parameters and not as path parts, so separators and dots in
        // them reach the code under test whole.
        static juce::URL presetUrl (const juce::String& product, const juce::String& preset)
        {
            return juce::URL (juce::String (base) + "presets/download_preset/")
                       .withParameter ("product_name", product)
                       .withParameter ("preset_name", preset);
        }

        TemporaryAppData appData;
    };
}

TEST_F (DownloadLocationsTest, LinksLandAlongTheirPathBelowDownloads)
{
    // Both %20 and + turn into spaces, and the host name does not appear in the local path.
    EXPECT_EQ (fileFor ("https://cdn.test/packs/Deep%20House/kick+1.wav"),
               downloadsFolder.getChildFile ("packs").getChildFile ("Deep House").getChildFile ("kick 1.wav"));
    // A backslash separates folders just as a slash does.
    EXPECT_EQ (fileFor ("https://cdn.test/a\\b.wav"), downloadsFolder.getChildFile ("a").getChildFile ("b.wav"));
    // Links to this host get a folder of their own, API, between downloads and the path.
    EXPECT_EQ (fileFor ("https://dezuv-orivad.test/media/x.mp3"),
               downloadsFolder.getChildFile ("API").getChildFile ("media").getChildFile ("x.mp3"));
}

TEST_F (DownloadLocationsTest, APreviewIsAnsweredByTheFirstOriginalPresent)
{
    const auto folder = downloadsFolder.getChildFile ("clips");
    ASSERT_TRUE (folder.createDirectory());

    // Without an original on disk the preview keeps its own name.
    EXPECT_EQ (fileFor ("https://cdn.test/clips/x_p.mp3"), folder.getChildFile ("x_p.mp3"));

    ASSERT_TRUE (folder.getChildFile ("x.mp3").create());
    ASSERT_TRUE (folder.getChildFile ("x.aif").create());
    // The _p is dropped to find originals. With both present x.aif comes before x.mp3, although
    // the link itself ends in mp3.
    EXPECT_EQ (fileFor ("https://cdn.test/clips/x_p.mp3"), folder.getChildFile ("x.aif"));
}

TEST_F (DownloadLocationsTest, PresetDownloadsGoToPresetsOrSampleBanks)
{
    // The product sfz leads to a bare name among the sample banks; other products get their own
    // folder and the ending .fx.
    EXPECT_EQ (API_Adaptor::localFileForUrl (presetUrl ("sfz", "Grand Piano")), sampleBanksFolder.getChildFile ("Grand Piano"));
    EXPECT_EQ (API_Adaptor::localFileForUrl (presetUrl ("Echo", "Wide")),
               userPresetsFolder.getChildFile ("Echo").getChildFile ("Wide.fx"));
}

TEST_F (DownloadLocationsTest, HostileLinksNameNoFile)
{
    // Covers climbing by plain, escaped and backslashed dots, empty parts that would make a path
    // absolute, drive letters, and addresses that end without a file name. Escapes have to be
    // decoded before the check, or %2e%2e would pass as an ordinary name.
    for (auto* address : { "https://cdn.test/../../etc/passwd",
                           "https://cdn.test/a/%2e%2e/%2E%2E/%2e%2e/x",
                           "https://cdn.test/a/%2F..%2F..%2Fx",
                           "https://cdn.test//etc/passwd",
                           "https://cdn.test/a\\..\\..\\x",
                           "https://cdn.test/C:/Windows/x.dll",
                           "https://cdn.test/a/./b",
                           "https://cdn.test/",
                           "https://cdn.test",
                           "https://cdn.test/a/" })
        EXPECT_EQ (fileFor (address), juce::File()) << address;

    // Product and preset are each tried with a bad value beside a good one, so checking just one
    // of them is not enough.
    for (const auto& [product, preset] : { std::pair { "Echo", "../../x" },
                                           std::pair { "..", "x" },
                                           std::pair { "sfz", ".." },
                                           std::pair { "Echo/../..", "x" },
                                           std::pair { "Echo", "" },
                                           std::pair { "", "x" },
                                           std::pair { "C:", "x" } })
        EXPECT_EQ (API_Adaptor::localFileForUrl (presetUrl (product, preset)), juce::File()) << product << " " << preset;
}

TEST_F (DownloadLocationsTest, SingleLegalNames)
{
    for (auto* name : { "kick.wav", "Deep House", "a,b;c@d#e" })
        EXPECT_TRUE (DownloadLocations::isSingleLegalName (name)) << name;

    for (auto* name : { "", ".", "..", "a/b", "a\\b", "C:", "a*b", "a?b", "a\tb" })
        EXPECT_FALSE (DownloadLocations::isSingleLegalName (name)) << name;
}

TEST_F (DownloadLocationsTest, HomeFolderPartsAndMalformedEscapesNameNoFile)
{
    // juce::File expands a leading tilde to a home folder, which would take the path out of
    // downloads.
    const auto tildeAndLetters = "https://m.example/~" + juce::String::repeatedString ("a", 300);

    // After the tilde cases come bytes that are not valid UTF-8: a lone continuation byte,
    // characters cut off by a slash, and %C0%AF, an overlong form of the slash.
    for (const auto& address : { tildeAndLetters, juce::String ("https://m.example/~/x.png"),
                                 juce::String ("https://m.example/a/%7Eroot/x.png"),
                                 juce::String ("https://m.example/%aF"), juce::String ("https://m.example/%e7%b4/7"),
                                 juce::String ("https://m.example/%F0%2F0"), juce::String ("https://m.example/a%C0%AFb") })
        EXPECT_EQ (fileFor (address), juce::File()) << address;

    for (const auto& [product, preset] : { std::pair { "Echo", "~" }, std::pair { "~root", "x" }, std::pair { "sfz", "~x" } })
        EXPECT_EQ (API_Adaptor::localFileForUrl (presetUrl (product, preset)), juce::File()) << product << " " << preset;
}
