/*
 * Drives the graphic equaliser with sines and noise, and compares its output with expected levels,
 * with a second instance or with exact zeros. The signal tests build a prepared equaliser, set
 * band gains in decibels and filter blocks in place. A fresh equaliser ramps its bands up from
 * silence, so level checks have to allow for that ramp or end it first. Filters keep their state
 * from block to block, which is why instances to be compared need the same history. The last test
 * also changes the filters from a second thread while blocks run.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/graphic_eq/GraphicEQProcessor.h"

#include "dsp/blocks/BlockChecks.h"

#include "support/AllocationCounter.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    /** The band whose corners are 1670.9 and 1942.2 Hz. */
    constexpr int midBand = 12;

    // The play head comes from the equaliser's own shared data and is set before preparing. Each
    // call gives an instance with filters at rest and band gains that still have to ramp up from
    // 0.
    std::unique_ptr<GraphicEQProcessor> makePreparedEq (double sampleRate, int blockSize)
    {
        auto eq = std::make_unique<GraphicEQProcessor>();
        eq->setPlayHead (&eq->shared->playHead);
        eq->prepareToPlay (sampleRate, blockSize);
        return eq;
    }

    void setAllBands (GraphicEQProcessor& eq, float decibels)
    {
        for (int k = 0; k < GraphicEQProcessor::numBands; ++k)
            eq.getBandGain (k).setUnitValue (decibels);
    }

    // The order matters: setAllBands also silences the chosen band, so its own gain has to be set
    // afterwards. At -100 dB a band adds exactly nothing to the output, so what remains is the
    // chosen band alone.
    void soloBand (GraphicEQProcessor& eq, int band, float decibels)
    {
        setAllBands (eq, -100.0f);
        eq.getBandGain (band).setUnitValue (decibels);
    }

    /** Runs `blocks` blocks of a unit sine through the equaliser; returns channel 0 of all of them. */
    std::vector<float> runTone (GraphicEQProcessor& eq, double frequency, double sampleRate, int blockSize, int blocks, int& offset)
    {
        std::vector<float> output;
        juce::MidiBuffer midi;

        // `offset` belongs to the caller and moves on with each block, so the sine keeps its phase
        // from block to block and from one call to the next. Restarting it at 0 would put a jump
        // in the tone and excite the filters anew.
        for (int b = 0; b < blocks; ++b, offset += blockSize)
        {
            auto block = sineBlock (frequency, sampleRate, blockSize, offset);
            eq.processBlock (block, midi);
            output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }

        return output;
    }

    /** Ends every running gain ramp: a "Q" change that comes back to the same value. */
    void endRamps (GraphicEQProcessor& eq)
    {
        auto& q = eq.getEffectParameter (GraphicEQProcessor::qIndex);
        const auto value = q.getUnitValue();
        // The detour makes both calls real changes while the filters end up with the Q they had.
        // From the default it goes from 4.3189 to 5.3189 and back, well inside the range that ends
        // at 20.
        q.setUnitValue (value + 1.0f);
        q.setUnitValue (value);
    }
}

TEST (GraphicEQProcessorTest, ParametersFollowTheBandTable)
{
    GraphicEQProcessor eq;
    EXPECT_EQ (eq.getName(), "Graphic Equalizer");
    // One gain for each of the 31 bands, plus the mix and the Q.
    ASSERT_EQ (eq.getParameters().size(), 33);

    auto& mix = eq.getEffectParameter (GraphicEQProcessor::mixIndex);
    // Both names lead to one value object, so the mix cannot hold two different values.
    EXPECT_EQ (mix.getValueObject(), eq.mixParam.getValueObject());
    EXPECT_EQ (mix.getName (64), "Mix");
    EXPECT_FLOAT_EQ (mix.getUnitValue(), 100.0f);

    auto& q = eq.getEffectParameter (GraphicEQProcessor::qIndex);
    EXPECT_EQ (q.getIdentifierText(), "Q");
    EXPECT_FLOAT_EQ (q.getNormalisableRange().start, 0.1f);
    EXPECT_FLOAT_EQ (q.getNormalisableRange().end, 20.0f);
    // This skew puts a Q of 5 at the middle of the control: (4.9 / 19.9) ^ 0.4946 = 0.5.
    EXPECT_NEAR (q.getNormalisableRange().skew, 0.4946f, 1.0e-4f);
    EXPECT_NEAR (q.getUnitValue(), 4.3189f, 1.0e-4f);
    EXPECT_FLOAT_EQ (q.getDefaultValue(), 0.41771287f);

    for (int k = 0; k < GraphicEQProcessor::numBands; ++k)
    {
        auto& gain = eq.getBandGain (k);
        EXPECT_EQ (gain.getIdentifierText(), "test" + juce::String (k));
        EXPECT_EQ (gain.getName (64), "Freq " + juce::String ((int) GraphicEQProcessor::melProportionToFrequency ((float) k / 31.0f)));
        EXPECT_EQ (gain.getUnits(), "dB");
        EXPECT_FLOAT_EQ (gain.getNormalisableRange().start, -100.0f);
        EXPECT_FLOAT_EQ (gain.getNormalisableRange().end, 20.0f);
        // This skew puts 0 dB at the middle of the control, as 0.8333333 ^ 3.801784 = 0.5. The
        // default checked below is the unskewed proportion instead: 100 / 120 = 0.8333333.
        EXPECT_NEAR (gain.getNormalisableRange().skew, 3.801784f, 1.0e-4f);
        EXPECT_EQ (gain.getUnitValue(), 0.0f);
        EXPECT_FLOAT_EQ (gain.getDefaultValue(), 0.8333333f);
    }

    // Names drop the fraction: band 8's corner is 1012.99 Hz and band 15's 2956.9995 Hz.
    const std::pair<int, const char*> names[] { { 0, "Freq 20" }, { 1, "Freq 102" }, { 8, "Freq 1012" }, { 15, "Freq 2956" },
                                                { 23, "Freq 8000" }, { 30, "Freq 17874" } };

    for (const auto& [band, name] : names)
        EXPECT_EQ (eq.getBandGain (band).getName (64), name);

    // Crossover k lies between band k and band k + 1, so number 11 is the lower corner of
    // `midBand`, and number 29, the last, is the lower corner of band 30.
    EXPECT_NEAR (GraphicEQProcessor::crossoverFrequency (11), 1670.9f, 0.1f);
    EXPECT_NEAR (GraphicEQProcessor::crossoverFrequency (29), 15967.3f, 0.1f);

    auto made = createInternalEffect (GraphicEQProcessor::effectTypeNumber);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getName(), "Graphic Equalizer");
}

TEST (GraphicEQProcessorTest, FiltersExistOncePreparedAtTheWholeNumberRate)
{
    GraphicEQProcessor eq;
    EXPECT_EQ (eq.getNumFilters(), 0);
    EXPECT_EQ (eq.getFilterSampleRate(), 0);

    // A "Q" change before any rate is known designs nothing.
    eq.getEffectParameter (GraphicEQProcessor::qIndex).setUnitValue (2.0f);
    EXPECT_EQ (eq.getNumFilters(), 0);

    eq.setPlayHead (&eq.shared->playHead);
    eq.prepareToPlay (44100.7, 256);
    // Two low passes and two high passes for each of 31 bands would make 124. The lowest band has
    // no high pass and the highest no low pass, which leaves 120.
    EXPECT_EQ (eq.getNumFilters(), 120);
    EXPECT_EQ (eq.getFilterSampleRate(), 44100);
    EXPECT_EQ (eq.getBand (0).highPass[0], nullptr);
    EXPECT_EQ (eq.getBand (30).lowPass[1], nullptr);

    // Preparing again has to retune the filters in place: the address taken here must still be the
    // filter's address after the rate has changed.
    auto* firstLowPass = eq.getBand (3).lowPass[0].get();
    eq.prepareToPlay (48000.0, 512);
    EXPECT_EQ (eq.getNumFilters(), 120);
    EXPECT_EQ (eq.getBand (3).lowPass[0].get(), firstLowPass);
    EXPECT_EQ (eq.getFilterSampleRate(), 48000);
}

TEST (GraphicEQProcessorTest, FirstBlocksFadeEveryBandInOverTenMilliseconds)
{
    // Ten milliseconds are 441 samples at 44100 Hz and 480 at 48000 Hz. Each block is a third of
    // that, so the ramp has to carry on across block borders, and the eight blocks run well past
    // its end.
    struct Case { double rate; int blockSize; int rampLength; };

    for (const auto& c : { Case { 44100.0, 147, 441 }, Case { 48000.0, 160, 480 } })
    {
        // The reference starts from the same silent state with its gains already at 1.
        auto fading = makePreparedEq (c.rate, c.blockSize);
        auto reference = makePreparedEq (c.rate, c.blockSize);
        juce::AudioBuffer<float> silence (2, 1);
        silence.clear();
        juce::MidiBuffer midi;
        // One sample of silence gets the first block over while feeding the filters only a zero.
        // Once endRamps has finished the gains, both equalisers meet the tone with equal filter
        // states and differ only in gain.
        reference->processBlock (silence, midi);
        endRamps (*reference);

        int offset = 0, referenceOffset = 0;
        const auto faded = runTone (*fading, 1000.0, c.rate, c.blockSize, 8, offset);
        const auto full = runTone (*reference, 1000.0, c.rate, c.blockSize, 8, referenceOffset);

        double peak = 0.0;

        for (size_t i = 0; i < faded.size(); ++i)
        {
            // Sample 147 at 44100 Hz, the first of the second block, expects 147 / 441, a third of
            // the reference. From sample 441 on the two must match.
            const auto gain = juce::jmin (1.0, (double) i / c.rampLength);
            ASSERT_NEAR (faded[i], gain * full[i], 1.0e-4 + 1.0e-4 * std::abs (full[i])) << c.rate << " Hz, sample " << i;
            peak = juce::jmax (peak, (double) std::abs (full[i]));
        }

        // Two silent outputs would also pass the comparison above, so the tone has to be shown to
        // come through.
        EXPECT_GT (peak, 0.1) << c.rate;
    }
}

TEST (GraphicEQProcessorTest, BandGainsScaleRampAndSkipTheirBand)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;

    // +20 dB makes the band ten times louder than 0 dB, sample for sample, ramps included.
    auto unity = makePreparedEq (rate, blockSize);
    auto boosted = makePreparedEq (rate, blockSize);
    soloBand (*unity, midBand, 0.0f);
    soloBand (*boosted, midBand, 20.0f);

    int offset = 0, boostedOffset = 0;
    const auto plain = runTone (*unity, 1800.0, rate, blockSize, 6, offset);
    const auto loud = runTone (*boosted, 1800.0, rate, blockSize, 6, boostedOffset);

    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_NEAR (loud[i], 10.0f * plain[i], 1.0e-4f + 1.0e-5f * std::abs (loud[i])) << i;

    // -100 dB ramps the band down over 480 samples, then the band is silent and its filters rest.
    auto twin = makePreparedEq (rate, blockSize);
    // The twin gets the same tone and the same ramp down but none of the noise that follows. Its
    // filters therefore record the state in which the band fell silent.
    soloBand (*twin, midBand, 0.0f);
    int twinOffset = 0;
    runTone (*twin, 1800.0, rate, blockSize, 6, twinOffset);

    for (auto* eq : { unity.get(), twin.get() })
        eq->getBandGain (midBand).setUnitValue (-100.0f);

    const auto fadingOut = runTone (*unity, 1800.0, rate, blockSize, 1, offset);
    runTone (*twin, 1800.0, rate, blockSize, 1, twinOffset);
    // Early in the ramp the tone must still be heard, which rules out a sudden cut. At the last of
    // the 480 samples the gain is down to about 1 / 480, so the output is near zero but need not
    // be zero.
    EXPECT_GT (std::abs (fadingOut[10]), 0.01f);
    EXPECT_NEAR (fadingOut.back(), 0.0f, 0.02f);

    juce::MidiBuffer midi;

    for (int b = 0; b < 5; ++b)
    {
        auto noise = noiseBlock (blockSize, b);
        unity->processBlock (noise, midi);
        // An exact zero is due, because the other bands were at -100 dB from the start and this
        // one has finished its ramp.
        EXPECT_EQ (noise.getMagnitude (0, blockSize), 0.0f);
    }

    // The skipped band's filters never saw the noise: they still ring as their twin's do.
    auto& rested = *unity->getBand (midBand).lowPass[0];
    auto& untouched = *twin->getBand (midBand).lowPass[0];
    for (int i = 0; i < 16; ++i)
    {
        // Both filters advance by one zero sample per turn, so they stay in step. The check
        // against 0 matters: two filters that had already died away would agree without proving
        // anything.
        const auto ringing = untouched.processSample (0.0f);
        EXPECT_NE (ringing, 0.0f) << i;
        EXPECT_EQ (rested.processSample (0.0f), ringing) << i;
    }
}

TEST (GraphicEQProcessorTest, QChangeEndsRampsAndReshapesTheBands)
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 147;

    auto eq = makePreparedEq (rate, blockSize);
    int offset = 0;
    runTone (*eq, 1000.0, rate, blockSize, 1, offset);
    // One block of 147 samples is a third of the 441-sample ramp.
    EXPECT_NEAR (eq->getBand (5).gain.getCurrentValue(), 1.0f / 3.0f, 1.0e-5f);

    eq->getEffectParameter (GraphicEQProcessor::qIndex).setUnitValue (1.0f);
    runTone (*eq, 1000.0, rate, blockSize, 1, offset);

    // Without the Q change, two blocks would have brought the gains only to 2 / 3. Exactly 1 shows
    // that the change finished the ramps.
    for (int k = 0; k < GraphicEQProcessor::numBands; ++k)
        EXPECT_EQ (eq->getBand (k).gain.getCurrentValue(), 1.0f) << k;

    // The resonance of the band's corners grows with Q.
    const auto bandPeak = [&] (float q)
    {
        // A new equaliser for each Q keeps the ringing of one measurement out of the next.
        auto solo = makePreparedEq (48000.0, 480);
        soloBand (*solo, midBand, 0.0f);
        solo->getEffectParameter (GraphicEQProcessor::qIndex).setUnitValue (q);
        return steadySineGainDb (*solo, 1800.0, 48000.0, 480, 9600, 4800);
    };

    EXPECT_GT (bandPeak (4.3189f), bandPeak (0.7f) + 10.0);
}

TEST (GraphicEQProcessorTest, OneBandPassesItsRangeAndTheAnalyserSeesTheOutput)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;

    const auto levelAt = [&] (double frequency)
    {
        auto eq = makePreparedEq (rate, blockSize);
        soloBand (*eq, midBand, 0.0f);
        return steadySineGainDb (*eq, frequency, rate, blockSize, 9600, 4800);
    };

    // 1800 Hz lies between the band's corners, 1670.9 and 1942.2 Hz, while 500 and 6000 Hz lie
    // well outside them.
    const auto inBand = levelAt (1800.0);
    const auto below = levelAt (500.0);
    const auto above = levelAt (6000.0);

    // 23.6 dB is an amplitude of about 15 times the input although the band gain is 0 dB: at the
    // default Q the two close corners resonate.
    EXPECT_NEAR (inBand, 23.6, 1.0);
    EXPECT_NEAR (below, -20.0, 2.0);
    EXPECT_NEAR (above, -20.0, 2.0);
    EXPECT_GE (inBand - juce::jmax (below, above), 35.0);

    auto eq = makePreparedEq (rate, blockSize);
    soloBand (*eq, midBand, 0.0f);
    int offset = 0;
    const auto output = runTone (*eq, 1800.0, rate, blockSize, 4, offset);

    constexpr int newest = 256;
    std::vector<float> captured (newest);
    // Had the read failed, the loop below would compare the output with the zeros that `captured`
    // starts with.
    ASSERT_TRUE (eq->analyser.captureFifo.readLatestSamples (captured.data(), newest));

    // Four blocks give 1920 samples, so the comparison starts at 1664. Exact equality means that
    // the analyser receives channel 0 as it leaves the equaliser, with nothing applied afterwards.
    for (int i = 0; i < newest; ++i)
        ASSERT_EQ (captured[(size_t) i], output[output.size() - newest + (size_t) i]) << i;
}

TEST (GraphicEQProcessorTest, LowRatesStayStableWithoutTheBandsAboveThem)
{
    struct Case { double rate; int topBand; };

    for (const auto& c : { Case { 44100.0, 30 }, Case { 22050.0, 25 }, Case { 8000.0, 17 } })
    {
        auto eq = makePreparedEq (c.rate, 256);
        EXPECT_EQ (eq->getTopBand(), c.topBand) << c.rate;
        // Crossover topBand - 1 is the lower corner of the highest band in use, and it must lie
        // below 0.45 of the rate. At 44100 Hz that limit is 19845 Hz, above the last crossover at
        // 15967.3 Hz, so all bands remain. At 8000 Hz it is 3600 Hz, and band 17 is the highest
        // left.
        EXPECT_LT (GraphicEQProcessor::crossoverFrequency (c.topBand - 1), 0.45 * c.rate);
        setAllBands (*eq, 20.0f);

        juce::MidiBuffer midi;
        float peak = 0.0f;

        // An unstable filter may grow slowly, so the noise runs for 51200 samples with all bands
        // at full gain. The bounds after the loop then rule out both a silent output and one that
        // has run away.
        for (int b = 0; b < 200; ++b)
        {
            auto block = noiseBlock (256, b);
            eq->processBlock (block, midi);
            ASSERT_TRUE (isBlockFinite (block, 2)) << c.rate;
            peak = juce::jmax (peak, block.getMagnitude (0, 256));
        }

        EXPECT_GT (peak, 0.01f) << c.rate;
        EXPECT_LT (peak, 100.0f) << c.rate;
    }
}

TEST (GraphicEQProcessorTest, ProcessesTheChannelsPresentUpToTwo)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    juce::MidiBuffer midi;

    auto stereo = makePreparedEq (rate, blockSize);
    auto mono = makePreparedEq (rate, blockSize);
    auto wide = makePreparedEq (rate, blockSize);

    for (int b = 0; b < 4; ++b)
    {
        auto stereoBlock = noiseBlock (blockSize, b, 2);
        auto monoBlock = noiseBlock (blockSize, b, 1);
        auto wideBlock = noiseBlock (blockSize, b, 4);
        // processBlock overwrites its buffer, so the input is copied before the call to have
        // something to compare channels 2 and 3 with.
        const auto wideInput = wideBlock;

        stereo->processBlock (stereoBlock, midi);
        mono->processBlock (monoBlock, midi);
        wide->processBlock (wideBlock, midi);

        for (int i = 0; i < blockSize; ++i)
        {
            // This relies on noiseBlock giving a channel the same samples however many channels it
            // is asked for.
            ASSERT_EQ (monoBlock.getSample (0, i), stereoBlock.getSample (0, i));

            for (int channel = 0; channel < 2; ++channel)
                ASSERT_EQ (wideBlock.getSample (channel, i), stereoBlock.getSample (channel, i));

            // Channels past the second must come out exactly as they went in.
            for (int channel = 2; channel < 4; ++channel)
                ASSERT_EQ (wideBlock.getSample (channel, i), wideInput.getSample (channel, i));
        }
    }

    // A block without samples has to be accepted. The same instance then takes the bad blocks and
    // the tone, so whatever they leave in its filters would show in the last check.
    juce::AudioBuffer<float> empty (2, 0);
    stereo->processBlock (empty, midi);
    EXPECT_TRUE (finiteThroughBadBlocks (*stereo, blockSize));

    // After a NaN the equaliser passes sound again.
    int offset = 0;
    const auto after = runTone (*stereo, 1000.0, rate, blockSize, 8, offset);
    EXPECT_GT (*std::max_element (after.begin(), after.end()), 0.1f);
}

TEST (GraphicEQProcessorTest, BlocksAllocateNothingWhileQMovesOnAnotherThread)
{
    constexpr int blockSize = 512;
    auto eq = makePreparedEq (48000.0, blockSize);
    // With one band silent, the counted blocks also take the path that skips a band.
    eq->getBandGain (4).setUnitValue (-100.0f);

    juce::MidiBuffer midi;
    auto block = noiseBlock (blockSize, 1);
    // One block runs before counting starts, so work done only in the first block is not counted.
    eq->processBlock (block, midi);

    std::atomic<bool> running { true };
    std::thread mover ([&]
    {
        // The value alternates between 2 and 6, so each call after the first is a real change and
        // redesigns the filters while blocks are running.
        for (int i = 0; running.load(); ++i)
            eq->getEffectParameter (GraphicEQProcessor::qIndex).setUnitValue (i % 2 == 0 ? 2.0f : 6.0f);
    });

    std::size_t allocations = 0;
    // At 1543 samples this is longer than the 512 announced in prepareToPlay, and even such a
    // block may not allocate.
    auto longBlock = noiseBlock (3 * blockSize + 7, 2);

    for (int b = 0; b < 200; ++b)
    {
        // The noise is made before the counter exists, because building its buffer allocates.
        auto input = noiseBlock (blockSize, b);
        AllocationCounter counter;
        block.copyFrom (0, 0, input, 0, 0, blockSize);
        block.copyFrom (1, 0, input, 1, 0, blockSize);
        eq->processBlock (block, midi);

        if (b % 50 == 0)
            eq->processBlock (longBlock, midi);

        allocations += counter.getCount();
        ASSERT_TRUE (isBlockFinite (block, 2));
    }

    // The flag has to drop before the join, as the mover's loop has no other end.
    running = false;
    mover.join();
    EXPECT_EQ (allocations, 0u);
}
