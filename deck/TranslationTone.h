#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The quadrature tone a timecode program reads as a record: a sine on the left and a cosine on
    the right channel whose phase advances with the deck's speed at the chosen timecode type's
    carrier frequency. A negative carrier turns the phase backwards, so forward motion gives the
    reversed quadrature that type's readers expect.

    The phase is kept in double precision and wrapped every sample, so the tone stays on pitch
    and at full level however long it runs. Audio thread, except `setType`.
*/
class TranslationTone
{
public:
    /** Types by their place in the editor's list: 0 none, 1 ms pinky, 2 traktor, 3 traktor MKII,
        4 torq, 5 serato, 6 mixvibes, 7 mixvibes CDJ. Any other type gives the ms pinky carrier.
    */
    void setType (int newType) noexcept;

    int getType() const noexcept                            { return type.load(); }

    /** The carrier at speed 1 in hertz; 0 for type 0. */
    float getFrequency() const noexcept                     { return frequency.load(); }

    /** The carrier a type gives, as stored (single precision). */
    static float frequencyForType (int type) noexcept;

    /** Writes the tone for one speed per sample into the first two channels; leaves the buffer
        untouched for type 0. A non-finite speed gives a silent sample and leaves the phase as it
        was.
    */
    void render (juce::AudioBuffer<float>& buffer, const float* speeds, int numSamples, double sampleRate) noexcept;

    double getPhase() const noexcept                        { return phase; }

private:
    std::atomic<int> type { 0 };
    std::atomic<float> frequency { 0.0f };
    double phase = 0.0;
};
