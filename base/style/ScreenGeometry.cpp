#include "base/style/ScreenGeometry.h"

juce::Point<int> ScreenGeometry::displayCentre() const noexcept
{
    return displayArea.getPosition() + juce::Point<int> (displayArea.getWidth() / 2, displayArea.getHeight() / 2);
}

ScreenGeometry ScreenGeometry::of (const juce::Component& c)
{
    const auto topLeft = c.localPointToGlobal (juce::Point<int>());
    return { topLeft + juce::Point<int> (c.getWidth() / 2, c.getHeight() / 2), monitorAreaOf (c) };
}

//==============================================================================
juce::Rectangle<int> ScreenGeometry::fallbackArea() noexcept
{
    return { designWidth, designHeight };
}

juce::Rectangle<int> ScreenGeometry::userAreaOf (const juce::Displays::Display* display) noexcept
{
    return display != nullptr && ! display->userArea.isEmpty() ? display->userArea : fallbackArea();
}

bool ScreenGeometry::hasDisplay()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    return std::any_of (displays.begin(), displays.end(), [] (const auto& d) { return ! d.userArea.isEmpty(); });
}

juce::Rectangle<int> ScreenGeometry::primaryUserArea()
{
    return userAreaOf (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay());
}

juce::Rectangle<int> ScreenGeometry::monitorAreaOf (const juce::Component& c)
{
    return userAreaOf (juce::Desktop::getInstance().getDisplays().getDisplayForRect (c.getScreenBounds()));
}
