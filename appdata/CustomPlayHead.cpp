/*
 * Keeps a transport position that many threads can read while one writer at a time changes it.
 * Each change goes through update, which edits writerCopy under the spin lock and then calls
 * publish to copy it, word by word, into atomics. getPosition takes no lock: it copies the words
 * and starts again if the sequence counter shows that a write came between. The derived getters
 * work on such a copy, while previousPpq and samplesElapsed are separate atomics and may belong to
 * a different moment than the copy.
 */
#include "appdata/CustomPlayHead.h"

#include <cstring>

namespace
{
    constexpr double defaultTempo = 120.0;
    constexpr int defaultNumerator = 4;

    // Bars of one beat or of more than twenty are treated as the nearest sensible length.
    constexpr int fewestBeatsPerBar = 2, mostBeatsPerBar = 20;
}

CustomPlayHead::CustomPlayHead()
{
    writerCopy.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    writerCopy.setFrameRate (juce::AudioPlayHead::FrameRate().withBaseRate (30));
    writerCopy.setPpqPositionOfLastBarStart (0.0);
    writerCopy.setPpqPosition (0.0);
    writerCopy.setBpm (defaultTempo);
    writerCopy.setIsPlaying (true);

    for (auto& word : published)
        word.store (0, std::memory_order_relaxed);

    // Takes the sequence from 0 to 2, so the first reader finds an even count and a complete
    // position.
    publish();
}

CustomPlayHead::~CustomPlayHead()
{
    removeAllChangeListeners();
}

//==============================================================================
void CustomPlayHead::publish() noexcept
{
    // Zeroed because the position need not fill the last word: 20 bytes would take 3 words and
    // leave 4 bytes over.
    std::array<juce::uint64, numWords> words {};
    std::memcpy (words.data(), &writerCopy, sizeof (PositionInfo));

    // An odd count marks a write in progress, so a write goes from 2 to 3 and then to 4. Two
    // writers at once would spoil this, which is why callers hold writerLock; the constructor
    // needs no lock, as nobody else has the object yet.
    const auto next = sequence.load (std::memory_order_relaxed) + 1;
    sequence.store (next, std::memory_order_relaxed);
    // Pairs with the reader's acquire fence: a reader that has picked up one of the new words is
    // sure to see the changed count and try again.
    std::atomic_thread_fence (std::memory_order_release);

    for (size_t i = 0; i < numWords; ++i)
        published[i].store (words[i], std::memory_order_relaxed);

    sequence.store (next + 1, std::memory_order_release);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> CustomPlayHead::getPosition() const
{
    std::array<juce::uint64, numWords> words {};

    for (;;)
    {
        const auto before = sequence.load (std::memory_order_acquire);

        if ((before & 1) == 0)
        {
            for (size_t i = 0; i < numWords; ++i)
                words[i] = published[i].load (std::memory_order_relaxed);

            std::atomic_thread_fence (std::memory_order_acquire);

            // If the count was 2 before the copy and is 3 or 4 now, the words may mix two
            // positions and are read again.
            if (sequence.load (std::memory_order_relaxed) == before)
                break;
        }
    }

    PositionInfo copy;
    std::memcpy (static_cast<void*> (&copy), words.data(), sizeof (PositionInfo));
    return copy;
}

// The edit runs with the spin lock held, so it must be short and must not call another method that
// updates: the lock is not re-entrant and would spin forever.
template <typename Edit>
void CustomPlayHead::update (Edit&& edit) noexcept
{
    const juce::SpinLock::ScopedLockType guard (writerLock);
    edit (writerCopy);
    publish();
}

void CustomPlayHead::setPosition (const PositionInfo& newPosition) noexcept
{
    // previousPpq and samplesElapsed stay as they are; only the position itself is replaced.
    update ([&] (PositionInfo& position) { position = newPosition; });
}

double CustomPlayHead::setTempo (double newTempo) noexcept
{
    update ([&] (PositionInfo& position) { position.setBpm (newTempo); });
    return newTempo;
}

//==============================================================================
double CustomPlayHead::tempoOf (const PositionInfo& position) noexcept
{
    return position.getBpm().orFallback (defaultTempo);
}

double CustomPlayHead::quarterNotesOf (const PositionInfo& position) noexcept
{
    return position.getPpqPosition().orFallback (0.0);
}

int CustomPlayHead::numeratorOf (const PositionInfo& position) noexcept
{
    if (const auto signature = position.getTimeSignature())
        return signature->numerator;

    return defaultNumerator;
}

double CustomPlayHead::getBpmOrDefault() const noexcept
{
    return tempoOf (*getPosition());
}

double CustomPlayHead::getPpqOrZero() const noexcept
{
    return quarterNotesOf (*getPosition());
}

int CustomPlayHead::getNumerator() const noexcept
{
    return numeratorOf (*getPosition());
}

int CustomPlayHead::getBeatInBar() const noexcept
{
    // One copy serves both the signature and the position; separate getter calls could straddle an
    // update and combine two moments.
    const auto position = *getPosition();

    if (! position.getTimeSignature().hasValue())
        return 1;

    // At least 1, as a numerator of 0 would make the remainder below a division by zero.
    const auto beats = (juce::int64) juce::jmax (1, numeratorOf (position));
    const auto wholeBeats = (juce::int64) std::floor (quarterNotesOf (position));
    // The second remainder brings negative positions into range. In 4/4, a position of -0.5 floors
    // to -1 and gives beat 4; 5.5 floors to 5 and gives beat 2.
    return (int) (((wholeBeats % beats) + beats) % beats) + 1;
}

//==============================================================================
void CustomPlayHead::advance (int numSamples, double sampleRate) noexcept
{
    // A return inside the edit leaves only the lambda, so update still publishes what was changed
    // up to that point.
    update ([&] (PositionInfo& position)
    {
        position.setIsPlaying (true);

        const auto timeInSamples = position.getTimeInSamples().orFallback (0) + (juce::int64) numSamples;
        position.setTimeInSamples (timeInSamples);

        const auto blockStart = quarterNotesOf (position);
        previousPpq.store (blockStart, std::memory_order_relaxed);
        // Separate load and store lose no samples, because the only code that writes this counter
        // runs under the writer lock.
        samplesElapsed.store (samplesElapsed.load (std::memory_order_relaxed) + numSamples, std::memory_order_relaxed);

        // Without a rate the musical position cannot move; it must not become infinite either.
        if (! (sampleRate > 0.0))
            return;

        // At 120 bpm and 48000 Hz, a block of 480 samples moves the position by 480 * 2 / 48000 =
        // 0.02 quarter notes.
        const auto ppq = blockStart + numSamples * (tempoOf (position) / 60.0) * (1.0 / sampleRate);
        position.setPpqPosition (ppq);
        // Worked out from the total sample count rather than added up per block, so rounding
        // errors do not accumulate.
        position.setTimeInSeconds ((double) timeInSamples / sampleRate);

        // A bar counts as many quarter notes as the numerator, as everywhere else in the program.
        const auto barLength = (double) juce::jlimit (fewestBeatsPerBar, mostBeatsPerBar, numeratorOf (position));
        // With a bar length of 4, a position of 9.5 gives a bar start of 8.
        position.setPpqPositionOfLastBarStart (std::floor (ppq / barLength) * barLength);
    });
}

void CustomPlayHead::takeOver (juce::AudioPlayHead* hostPlayHead) noexcept
{
    if (hostPlayHead == nullptr)
        return;

    // The host is asked before the lock is taken, so its code never runs while other writers spin.
    const auto hostPosition = hostPlayHead->getPosition();

    if (! hostPosition.hasValue())
        return;

    const auto& host = *hostPosition;

    update ([&] (PositionInfo& position)
    {
        // An absent signature is copied as absent; numeratorOf then answers 4 and getBeatInBar 1.
        position.setTimeSignature (host.getTimeSignature());
        position.setBpm (host.getBpm().orFallback (tempoOf (position)));
        position.setIsPlaying (host.getIsPlaying());
        position.setIsRecording (host.getIsRecording());
        position.setIsLooping (host.getIsLooping());

        const auto ppq = host.getPpqPosition().orFallback (previousPpq.load (std::memory_order_relaxed));
        position.setPpqPosition (ppq);
        // Remembered for the fallback above: if the host later gives no position, the transport
        // stays at this one instead of jumping to 0.
        previousPpq.store (ppq, std::memory_order_relaxed);

        position.setPpqPositionOfLastBarStart (host.getPpqPositionOfLastBarStart().orFallback (0.0));
        position.setFrameRate (host.getFrameRate());
        position.setTimeInSeconds (host.getTimeInSeconds());
        position.setTimeInSamples (host.getTimeInSamples());
    });
}
