#pragma once

#include "base/style/IconSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The style sheet's icons on the rack's buttons. */
struct RackIcons
{
    static constexpr int add = IconSet::download, loaded = IconSet::cross, view = IconSet::zoomIn,
                         automation = IconSet::sine, save = IconSet::save, browse = IconSet::search;

    /** Puts icon on button, and onIcon (when not negative) for its on state. */
    static void apply (juce::DrawableButton& button, int icon, int onIcon = -1);
};
