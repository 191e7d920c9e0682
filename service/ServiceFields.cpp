#include "service/ServiceFields.h"

#include "ProductIdentity.h"
#include "base/shell/ProgramConstants.h"
#include "service/ServiceSession.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace
{
    // The service reads numbers with this many significant digits at most.
    constexpr int significantDigits = 6;
}

juce::String ServiceFields::number (double value)
{
    std::ostringstream out;
    out.imbue (std::locale::classic());
    out << std::setprecision (significantDigits) << value;
    return out.str();
}

juce::URL ServiceFields::withFieldWhen (const juce::URL& request, bool condition, const juce::String& name, const juce::String& value)
{
    return condition ? request.withParameter (name, value) : request;
}

juce::String ServiceFields::userEmail()
{
    return userDataTree.getProperty ("email").toString();
}

bool ServiceFields::hasUserEmail()
{
    return userDataTree.hasProperty ("email");
}

bool ServiceFields::isRegisteredUser()
{
    const auto email = userEmail();
    return email.isNotEmpty() && email != ServiceSession::placeholderEmail;
}

std::optional<float> ServiceFields::creditOf (const juce::var& value)
{
    double number = 0.0;

    if (value.isInt() || value.isInt64() || value.isDouble())
    {
        number = (double) value;
    }
    else if (value.isString())
    {
        const auto text = value.toString().trim();

        if (text.isEmpty() || ! text.containsOnly ("0123456789.-+eE"))
            return std::nullopt;

        number = text.getDoubleValue();
    }
    else
    {
        return std::nullopt;
    }

    const auto credit = (float) number;

    if (! std::isfinite (credit))
        return std::nullopt;

    return credit;
}

void ServiceFields::storeCredit (float credit)
{
    userDataTree.getOrCreateChildWithName ("Cratewell", nullptr).setProperty ("balance", (double) credit, nullptr);
}

int ServiceFields::userId()
{
    return userIdOf (userDataTree);
}

int ServiceFields::userIdOf (const juce::ValueTree& userData)
{
    return static_cast<int> (userData.getProperty ("id", -1));
}

juce::String ServiceFields::shortProductName (const juce::String& productName)
{
    return productName.startsWith ("VL ") ? productName.substring (3) : productName;
}

juce::String ServiceFields::versionNumber()
{
    return number (ProductIdentity::versionMajor + ProductIdentity::versionMinor / 10.0
                                                 + ProductIdentity::versionPatch / 100.0);
}
