#pragma once

#include "ui/widgets/AudioLevelIndicator.h"

class VinylAdaptor;

/**
    The editor's meter of a deck's timecode input: the vinyl adaptor's two input levels, and over
    them the adaptor's "Cutoff", below which the decoder takes the input for no signal, as a line
    with a shade beneath it. Bars and line share one scale: -80 dB at the bottom edge, 0 dB at
    the top, whatever gain fader is attached.
*/
class VinylInAudioLevel  : public AudioLevelIndicator
{
public:
    /** The adaptor must outlive the meter; none shows silence and no cutoff. */
    explicit VinylInAudioLevel (VinylAdaptor* adaptor);
    ~VinylInAudioLevel() override;

    void paint (juce::Graphics& g) override;

    /** Where the cutoff line lies in a meter of that height. */
    static float cutoffY (float cutoffDb, int height) noexcept;

private:
    VinylAdaptor* const adaptor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VinylInAudioLevel)
};
