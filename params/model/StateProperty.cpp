#include "params/model/StateProperty.h"

namespace
{
    std::optional<double> parseNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();

        if (trimmed.isEmpty() || ! trimmed.containsAnyOf ("0123456789")
             || ! trimmed.containsOnly ("0123456789+-.eE"))
            return {};

        return trimmed.getDoubleValue();
    }
}

std::optional<double> StateProperty::findNumber (const juce::ValueTree& tree, const juce::Identifier& key)
{
    const auto* property = tree.getPropertyPointer (key);

    if (property == nullptr)
        return {};

    std::optional<double> number;

    if (property->isInt() || property->isInt64() || property->isDouble() || property->isBool())
        number = (double) *property;
    else if (property->isString())
        number = parseNumber (property->toString());

    if (number.has_value() && ! std::isfinite (*number))
        return {};

    return number;
}

double StateProperty::readNumber (const juce::ValueTree& tree, const juce::Identifier& key, double fallback)
{
    return findNumber (tree, key).value_or (fallback);
}

int StateProperty::readInt (const juce::ValueTree& tree, const juce::Identifier& key, int fallback)
{
    const auto number = findNumber (tree, key);

    if (! number.has_value()
         || *number < (double) std::numeric_limits<int>::min()
         || *number > (double) std::numeric_limits<int>::max())
        return fallback;

    return (int) *number;
}

bool StateProperty::readBool (const juce::ValueTree& tree, const juce::Identifier& key, bool fallback)
{
    const auto* property = tree.getPropertyPointer (key);

    if (property == nullptr)
        return fallback;

    if (property->isString())
    {
        const auto text = property->toString().trim();

        if (text.equalsIgnoreCase ("true"))  return true;
        if (text.equalsIgnoreCase ("false")) return false;
    }

    if (const auto number = findNumber (tree, key))
        return *number != 0.0;

    return fallback;
}
