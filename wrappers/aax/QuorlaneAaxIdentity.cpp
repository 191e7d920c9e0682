/*
 * Fills the AAX identity from the product's constants. The composed texts are built on first use
 * in function-local statics, so the raw pointers in the result stay valid after the call; version
 * and codes go in as integers.
 */
#include "wrappers/aax/QuorlaneAaxIdentity.h"

#include "ProductIdentity.h"
#include "platform/aax/AaxFourCharCode.h"

#include <juce_core/juce_core.h>

namespace
{
    // The product's name without the maker's two-letter prefix ("Quorlane").
    const juce::String& shortProductName()
    {
        // Takes what follows the first blank: "AB Some Name" gives "Some Name", and a name without
        // a blank gives an empty text.
        static const auto name = juce::String (ProductIdentity::productName).fromFirstOccurrenceOf (" ", false, false);
        return name;
    }

    // "com." + maker without blanks + "." + short product name.
    const juce::String& effectIdentifier()
    {
        static const auto id = "com." + juce::String (ProductIdentity::companyName).removeCharacters (" ")
                             + "." + shortProductName();
        return id;
    }

    const juce::String& midiOutputName()
    {
        static const auto name = juce::String (ProductIdentity::productName) + " Out";
        return name;
    }

    constexpr std::uint32_t packageVersion()
    {
        // Version 1.2.3 gives 0x010203. Minor and patch must stay below 256, or their bits run
        // into the field above.
        return ((std::uint32_t) ProductIdentity::versionMajor << 16)
             | ((std::uint32_t) ProductIdentity::versionMinor << 8)
             |  (std::uint32_t) ProductIdentity::versionPatch;
    }
}

AaxPluginIdentity quorlaneAaxIdentity (const AaxEffectFactories& factories)
{
    return { effectIdentifier().toRawUTF8(),
             ProductIdentity::companyName,
             ProductIdentity::productName,
             packageVersion(),
             AaxCategories::hardwareGenerator | AaxCategories::softwareGenerator | AaxCategories::effect,
             aaxFourCharCode (ProductIdentity::manufacturerCode),
             aaxFourCharCode (ProductIdentity::productCode),
             ProductIdentity::productName,
             midiOutputName().toRawUTF8(),
             factories };
}
