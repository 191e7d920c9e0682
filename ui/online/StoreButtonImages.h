#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The pictures of the store's own buttons, drawn as vector paths in fixed colours: the buy
    button of a price cell (a shopping basket on a coin, in its normal, mouse-over and pressed
    looks) and the search panel's "Library" button (books on a shelf).
*/
class StoreButtonImages
{
public:
    enum class Look { normal, over, down };

    static std::unique_ptr<juce::Drawable> createBuyImage (Look look);
    static std::unique_ptr<juce::Drawable> createLibraryImage();
};
