#pragma once

#include "platform/dsp_filters/DesignCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The two menus of the filter choice (family, then type within the family) and the factory
    that turns a chosen pair into new designs. The ids, texts and designs are the design
    catalogue's; these functions only put them into combo boxes and hand them out.
*/

/** Replaces the box's items by the eight families ("RBJ Biquad" … "Custom", ids 1 … 8). The box
    is cleared with an asynchronous notification and nothing is selected afterwards.
*/
void fillFamilyMenu (juce::ComboBox& box);

/** Replaces the box's items by the types of the family, in menu order with the catalogue's ids;
    a family id outside 1 … 8 leaves the box empty. Cleared like the family menu; nothing is
    selected afterwards.
*/
void fillTypeMenu (juce::ComboBox& box, int familyId);

/** The one-channel design holder and the gliding stereo design of a listed pair (both owned
    by the caller), or two nulls with nothing allocated for a pair without a design. Designs of
    order 25 and 50 are large: call it on the message thread only.
*/
Dsp::DesignCatalogue::Products createFilterDesign (int familyId, int typeId);
