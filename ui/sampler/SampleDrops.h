#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SamplePlayer;

/*  What the sample player's views do with what is dropped on them and dragged out of them: the
    waveform view and the pads share one rule for each. Message thread.
*/
namespace SampleDrops
{
    /** Loads an existing audio file the program reads into the player; anything else would
        empty the clip that is loaded now and is ignored.
    */
    void loadFile (SamplePlayer& player, const juce::File& file);

    /** A web address: a file fetched before loads at once; another is fetched into "Downloads"
        by the player's service client and loads when it has arrived. An address whose local
        file would lie outside "Downloads" (a preset place, or none) is ignored.
    */
    void loadAddress (SamplePlayer& player, const juce::URL& address);

    /** Whether a drag that has come this far hands the clip's file to other applications: an
        owned clip (not a store preview), the mouse off the view, further than `distance`
        pixels from the press.
    */
    bool wantsDragOut (const juce::Component& view, SamplePlayer& player, const juce::MouseEvent& e, int distance);

    /** Hands a file to other applications as a copy, through JUCE's external drag; under Linux
        it may reach none and then does nothing.
    */
    void dragOut (juce::Component& view, const juce::File& file);
}
