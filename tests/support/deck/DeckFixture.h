#pragma once

#include "deck/Turntable.h"
#include "deck/input/TurntableMidiAdaptor.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

/** A fresh app-data root, a transport at its start and one deck, prepared at a rate. */
class DeckFixture  : public ::testing::Test
{
protected:
    void TearDown() override    { deck.reset(); }

    void prepare (double rate, int blockSize = 512)
    {
        sampleRate = rate;
        deck->shared->deviceSetup.sampleRate = rate;
        deck->shared->playHead.setPosition (CustomPlayHead().getPosition().orFallback (juce::AudioPlayHead::PositionInfo()));
        deck->prepareToPlay (rate, blockSize);
    }

    /** Runs the speed step for a number of blocks and returns the last block's speeds. */
    std::vector<float> run (int numBlocks = 1, int blockSize = 512)
    {
        for (int i = 0; i < numBlocks; ++i)
            deck->updateSpeed (blockSize);

        return deck->getSpeeds();
    }

    MidiParam& param (int index)     { return *deck->param (index); }
    float freqShift() const          { return deck->currentSpeedDisplay.getUnitValue(); }

    TemporaryAppData appData;
    std::unique_ptr<Turntable> deck { std::make_unique<Turntable>() };
    double sampleRate = 0.0;
};
