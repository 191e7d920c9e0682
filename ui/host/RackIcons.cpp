#include "ui/host/RackIcons.h"

#include "base/style/StyleSheet.h"

void RackIcons::apply (juce::DrawableButton& button, int icon, int onIcon)
{
    auto& sheet = StyleSheet::getInstalled();
    auto* off = sheet.getIcon (icon);
    auto* on = onIcon >= 0 ? sheet.getIcon (onIcon) : nullptr;

    button.setImages (off, nullptr, nullptr, nullptr, on);
}
