#pragma once

#include <juce_data_structures/juce_data_structures.h>

/**
    What the sample player's "Load" menu loads into: a file or folder from disk, or an entry of
    the library. The sample player implements it; the load commands only call it, and hold it
    weakly, since a chooser's answer may come after the player has gone.
*/
class SampleLoadTarget
{
public:
    virtual ~SampleLoadTarget() = default;

    /** Loads the audio file or folder; an empty file loads nothing. True when it is (being)
        loaded.
    */
    virtual bool loadAudioFile (const juce::File& file) = 0;

    /** Loads the library entry's audio; an invalid tree loads nothing. */
    virtual void loadLibraryEntry (const juce::ValueTree& entry) = 0;

    /** The name that titles the windows opened for this player. Typed as the audio
        processor's own, so that a processor's one override serves both.
    */
    virtual const juce::String getName() const = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (SampleLoadTarget)
};
