#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/** How request fields are written, and the signed-in user's identity as requests send it. */
class ServiceFields
{
public:
    /** A general decimal number with at most six significant digits and no trailing zeros
        ("8.09", "90", "120.5").
    */
    static juce::String number (double value);

    /** The request with the field added when the condition holds, else the request unchanged. */
    static juce::URL withFieldWhen (const juce::URL& request, bool condition, const juce::String& name, const juce::String& value);

    /** The text of a set flag. */
    static constexpr const char* setFlag = "1";

    /** The "userData" e-mail as text, empty when absent. */
    static juce::String userEmail();

    /** True when "userData" has an "email" property, even an empty one. */
    static bool hasUserEmail();

    /** True when the "userData" e-mail is neither empty nor the address of a user who has not
        signed in.
    */
    static bool isRegisteredUser();

    /** The "userData" account number, -1 when nobody is signed in. */
    static int userId();

    /** The account number a user tree holds ("id"), -1 when it has none. */
    static int userIdOf (const juce::ValueTree& userData);

    /** A store credit from an answer: a number, or a text that is one, that a 32-bit float
        holds; nothing otherwise, so that a damaged answer never overwrites the credit.
    */
    static std::optional<float> creditOf (const juce::var& value);

    /** Sets the credit on the "userData" child "Cratewell" that keeps it, creating that child. */
    static void storeCredit (float credit);

    /** The product name without its leading "VL " ("Quorlane"). */
    static juce::String shortProductName (const juce::String& productName);

    /** The program's version as the decimal number the service expects ("8.09" for 8.0.9). */
    static juce::String versionNumber();
};
