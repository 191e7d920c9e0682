#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>

/** The program's own transport position, shared by every processor of the module.

    It holds one position and answers `getPosition` with a copy of it. A new play head stands at
    quarter-note 0 in 4/4 at 120 bpm, playing, at 30 frames per second with its last bar start
    at 0; those six fields are present, all others absent.

    The root processor moves it once per block on the audio thread: `advance` runs the program's
    own clock, `takeOver` copies a host's transport. Readers on any thread get a consistent copy:
    the position is published under a sequence counter, and a reader that overlaps a write reads
    again. Writers are serialised by a short spin lock (the audio thread is the only regular
    writer; `setTempo` and `setPosition` are rare). Nothing here allocates.
*/
class CustomPlayHead : public juce::AudioPlayHead,
                       public juce::ChangeBroadcaster
{
public:
    CustomPlayHead();
    ~CustomPlayHead() override;

    /** A consistent copy of the held position; always present. */
    juce::Optional<PositionInfo> getPosition() const override;

    /** Replaces the held position; listeners are not told. */
    void setPosition (const PositionInfo& newPosition) noexcept;

    /** Stores the tempo, marks it present and returns it. */
    double setTempo (double newTempo) noexcept;

    /** Runs the own clock on by one block: playing, the time in samples and seconds and the
        position in quarter notes move on at the stored tempo (120 bpm when none), and the last
        bar start follows the bars passed. Without a sample rate only the sample counts move.
    */
    void advance (int numSamples, double sampleRate) noexcept;

    /** Copies a host's transport. Without a tempo the stored one stays, without a position in
        quarter notes the position the last block started at; a missing last bar start reads 0.
        A null play head, or one without a position, changes nothing.
    */
    void takeOver (juce::AudioPlayHead* hostPlayHead) noexcept;

    /** The stored tempo, 120 when absent. */
    double getBpmOrDefault() const noexcept;

    /** The stored position in quarter notes, 0 when absent. */
    double getPpqOrZero() const noexcept;

    /** The time signature's numerator; 4 without a time signature. */
    int getNumerator() const noexcept;

    /** The beat within the bar counted from 1: the whole quarter notes modulo the numerator,
        plus 1; 1 without a time signature.
    */
    int getBeatInBar() const noexcept;

    /** The position in quarter notes before the last update. */
    double getPreviousPpq() const noexcept          { return previousPpq.load (std::memory_order_relaxed); }

    /** Samples the own clock has run. */
    double getSamplesElapsed() const noexcept       { return samplesElapsed.load (std::memory_order_relaxed); }

    /** Position readers' rules, shared so that every reader handles absent fields alike. */
    static double tempoOf (const PositionInfo& position) noexcept;
    static double quarterNotesOf (const PositionInfo& position) noexcept;
    static int numeratorOf (const PositionInfo& position) noexcept;

private:
    static_assert (std::is_trivially_copyable_v<PositionInfo>,
                   "the position is published word by word");

    static constexpr size_t numWords = (sizeof (PositionInfo) + sizeof (juce::uint64) - 1) / sizeof (juce::uint64);

    /** Writer side: the spin lock is held; edits the private copy and publishes it. */
    template <typename Edit>
    void update (Edit&& edit) noexcept;

    void publish() noexcept;

    PositionInfo writerCopy;
    std::array<std::atomic<juce::uint64>, numWords> published;
    std::atomic<juce::uint32> sequence { 0 };
    juce::SpinLock writerLock;

    std::atomic<double> previousPpq { 0.0 }, samplesElapsed { 0.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPlayHead)
};
