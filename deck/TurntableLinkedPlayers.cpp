/*
 * Holds the sample players linked to a deck and moves them along with it. The slots are atomics,
 * so players can come and go while the audio thread walks them. For each block,
 * `advanceLinkedPlayers` adds up the deck's speeds and, whenever a whole interval has passed, has
 * `jumpLinkedPlayers` queue a jump at that sample. Removal therefore empties the slot first and
 * only then waits for `advancingPlayers` to drop.
 */
#include "deck/Turntable.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"
#include "params/model/MeasureLength.h"
#include "sampler/SamplePlayer.h"

#include <thread>

namespace
{
    // Linked players are drawn faintly over the overview, in a darker text colour.
    constexpr float linkedPlayerBrightness = 0.7f;
    constexpr juce::uint8 linkedPlayerAlpha = 0x54;
}

bool Turntable::addSamplePlayer (SamplePlayer* player)
{
    if (player == nullptr)
        return false;

    // A player held in two slots would be jumped twice per interval, so a duplicate is refused.
    for (auto& slot : samplePlayers)
        if (slot.load() == player)
            return false;

    for (auto& slot : samplePlayers)
    {
        // Set afresh for each slot: a failed exchange overwrites it with the slot's occupant, and
        // that stale value would make the next free slot look taken.
        SamplePlayer* empty = nullptr;

        if (slot.compare_exchange_strong (empty, player))
            return true;
    }

    return false;
}

void Turntable::removeSamplePlayer (SamplePlayer* player)
{
    if (player == nullptr)
        return;

    for (auto& slot : samplePlayers)
    {
        auto* held = player;
        slot.compare_exchange_strong (held, nullptr);
    }

    // A block that took the player before it left the list ends before the player can go.
    while (advancingPlayers.load())
        std::this_thread::yield();

    if (focusedSamplePlayer == player)
        setFocusedSamplePlayer (nullptr);
}

void Turntable::unlinkSamplePlayers()
{
    // A player that has since been linked to another deck leaves its slot here but keeps that
    // link.
    for (auto& slot : samplePlayers)
        if (auto* player = slot.exchange (nullptr); player != nullptr && player->getLinkedDeck() == this)
            player->setLinkedDeck (nullptr);

    focusedSamplePlayer = nullptr;
}

void Turntable::setMeasurePhase (float x)
{
    const auto measure = (double) MeasureLength::getSamplesPerMeasure (&shared.get());

    for (auto& slot : samplePlayers)
        if (auto* player = slot.load(); player != nullptr && player->getLinkedDeck() == this && player->isPlayingForDeck())
        {
            // Rounds down to the start of the player's measure, then adds the phase. With 96000
            // samples per measure, position 250000 and x = 0.25, that is 192000 + 24000 = 216000.
            // `m` is at least 1, so the remainder never divides by zero.
            const auto p = (juce::int64) player->playPosition();
            const auto m = (juce::int64) juce::jmax (1.0, measure);
            player->moveTo ((double) (juce::int64) ((double) (p - p % m) + measure * x));
        }

    // The phase stays from 0 up to just below 1, since 1 would already be the next measure's 0.
    measurePhase = juce::jlimit (0.0f, std::nextafter (1.0f, 0.0f), std::isfinite (x) ? x : 0.0f);
}

void Turntable::stopLinkedPlayers()
{
    for (auto i = (int) samplePlayers.size(); --i >= 0;)
        if (auto* player = samplePlayers[(size_t) i].load(); player != nullptr && player->getLinkedDeck() == this && player->isPlayingForDeck())
            player->stop();
}

void Turntable::prepareLinkedPlayerDrawing (juce::Graphics& g) const
{
    const auto text = StyleSheet::getInstalled().findColour (StyleSheet::schemeTextId);
    g.setColour (withBrightnessTimes (text, linkedPlayerBrightness).withAlpha (linkedPlayerAlpha));
}

bool Turntable::hasPlayingLinkedPlayers() const noexcept
{
    for (auto& slot : samplePlayers)
        if (auto* player = slot.load(); player != nullptr && player->getLinkedDeck() == this && player->isPlayingForDeck())
            return true;

    return false;
}

//==============================================================================
void Turntable::advanceLinkedPlayers (const float* blockSpeeds, int numSpeeds) noexcept
{
    const auto interval = intervalLength.load();
    advancingPlayers = true;

    for (int i = 0; i < numSpeeds && interval > 0.0; ++i)
    {
        // One non-finite speed added to the accumulator would stay there for good, so it counts as
        // standing still.
        const auto speed = std::isfinite (blockSpeeds[i]) ? (double) blockSpeeds[i] : 0.0;
        intervalAccumulator += speed;

        // The remainder carries over, so no drift builds up: with an interval of 1000, 999.5 plus
        // a speed of 1 gives 1000.5, which queues one jump back and leaves 0.5. Running backwards
        // below 0 does the reverse.
        if (intervalAccumulator >= interval)
        {
            jumpLinkedPlayers (-1.0, i);
            intervalAccumulator -= interval;
        }
        else if (intervalAccumulator < 0.0)
        {
            jumpLinkedPlayers (1.0, i);
            intervalAccumulator += interval;
        }
    }

    if (interval <= 0.0)
        intervalAccumulator = 0.0;

    advancingPlayers = false;
}

void Turntable::jumpLinkedPlayers (double intervals, int offset) noexcept
{
    const auto interval = intervalLength.load();

    for (auto& slot : samplePlayers)
    {
        auto* player = slot.load();

        if (player == nullptr || player->getLinkedDeck() != this || ! player->isPlayingForDeck())
            continue;

        const auto length = (double) player->clipLength();
        const auto ratio = (double) player->valueOf (SamplePlayer::tempoRatioIndex);
        // The interval is scaled by the player's own tempo ratio. At position 10000 with ratio 0.5
        // and interval 48000, one jump back gives -14000, which wraps in a clip of 96000 samples
        // to 82000.
        auto target = (double) (juce::int64) player->playPosition() + intervals * ratio * interval;

        if (target < 0.0)
            target += length;
        else if (target >= length)
            target -= length;

        player->queueJump (target, offset);
    }
}
