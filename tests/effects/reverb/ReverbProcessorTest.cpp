#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/base/InternalEffectFactory.h"
#include "effects/reverb/ReverbProcessor.h"
#include "support/AllocationCounter.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** A Reverb prepared at 48 kHz with the shared transport as play head. */
    class ReverbTest  : public ::testing::Test
    {
    protected:
        void SetUp() override   { prepare (reverb); }

        // The play head goes in before prepareToPlay, and the send filter is expected to hold the
        // same one afterwards. A block longer than maximumBlock may still be passed to
        // processBlock; it is worked through in parts.
        static void prepare (ReverbProcessor& processor, int maximumBlock = blockSize)
        {
            processor.setPlayHead (&processor.shared->playHead);
            processor.prepareToPlay (sampleRate, maximumBlock);
        }

        /** Channel 0 of what the processor gives for input, fed in blocks of blockLength. */
        static std::vector<float> render (ReverbProcessor& processor, const juce::AudioBuffer<float>& input,
                                          int blockLength = blockSize, int channel = 0)
        {
            // The processor keeps its tail, delay and filter state between calls, so rendering
            // twice gives two successive stretches of sound, not the same one twice.
            std::vector<float> output;
            juce::MidiBuffer midi;

            for (int start = 0; start < input.getNumSamples(); start += blockLength)
            {
                const auto length = juce::jmin (blockLength, input.getNumSamples() - start);
                juce::AudioBuffer<float> block (input.getNumChannels(), length);

                for (int c = 0; c < input.getNumChannels(); ++c)
                    block.copyFrom (c, 0, input, c, start, length);

                processor.processBlock (block, midi);
                output.insert (output.end(), block.getReadPointer (channel), block.getReadPointer (channel) + length);
            }

            return output;
        }

        static juce::AudioBuffer<float> impulse (int length, int channels = 2)
        {
            juce::AudioBuffer<float> buffer (channels, length);
            buffer.clear();

            for (int c = 0; c < channels; ++c)
                buffer.setSample (c, 0, 1.0f);

            return buffer;
        }

        static juce::AudioBuffer<float> silence (int length, int channels = 2)
        {
            juce::AudioBuffer<float> buffer (channels, length);
            buffer.clear();
            return buffer;
        }

        static juce::AudioBuffer<float> noise (int length, int seed = 1)   { return noiseBlock (length, seed); }

        /** Makes the engine wet only (a change of "Size") and lets its 10 ms smoothing run. */
        static void makeWetOnly (ReverbProcessor& processor)
        {
            // 60 differs from the 50 a new reverb starts with, so it counts as a change; the
            // engine's room size becomes 0.6.
            processor.getEffectParameter (ReverbProcessor::sizeIndex).setUnitValue (60.0f);
            // 2048 samples are about 43 ms, well past the 480 samples of the smoothing, and
            // silence leaves no tail behind for the test that follows.
            render (processor, silence (4 * blockSize));
        }

        static double rms (const std::vector<float>& samples, size_t start, size_t length)
        {
            double sum = 0.0;

            for (size_t i = start; i < start + length; ++i)
                sum += juce::square ((double) samples[i]);

            return std::sqrt (sum / (double) length);
        }

        /** The first sample after the direct one that carries reverb. */
        static size_t onset (const std::vector<float>& samples)
        {
            // Sample 0 is skipped because it carries the direct share of the impulse. If nothing
            // passes the threshold of -140 dB, the size is returned, which a caller can tell from
            // a real onset by an upper bound.
            for (size_t i = 1; i < samples.size(); ++i)
                if (std::abs (samples[i]) > 1.0e-7f)
                    return i;

            return samples.size();
        }

        static AutoFilterProcessor& sendFilterOf (ReverbProcessor& processor)
        {
            // Works only while the send filter is an AutoFilterProcessor, not after
            // installSendStage has replaced it. EXPECT_NE is used since gtest's ASSERT macros need
            // a function that returns void.
            auto* filter = dynamic_cast<AutoFilterProcessor*> (processor.sendFilter.get());
            EXPECT_NE (filter, nullptr);
            return *filter;
        }

        static void stopSendOscillator (ReverbProcessor& processor)
        {
            sendFilterOf (processor).lfoEffect.enabledParam.setUnitValue (0.0f);
        }

        ReverbProcessor reverb;
    };
}

//==============================================================================
TEST_F (ReverbTest, ANewReverbAndItsParameters)
{
    auto effect = createInternalEffect (10);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->getName(), "Reverb");
    EXPECT_EQ (effect->uniqueId, 10);
    EXPECT_EQ (effect->getTailLengthSeconds(), 1.0);
    EXPECT_EQ (effect->enabledParam.getUnitValue(), 0.0f);
    ASSERT_EQ (effect->getParameters().size(), 6);

    EXPECT_EQ (reverb.getEffectParameter (ReverbProcessor::mixIndex).getValueObject(), reverb.mixParam.getValueObject());

    // end and value are in the parameter's units, defaultProportion is a share of its range from 0
    // to 1. The two can differ: a new "PreDelay" stands at 0 ms while its default proportion is
    // 0.2.
    const struct { ReverbProcessor::ParameterIndex index; const char* name; float end; const char* units; float value; float defaultProportion; } table[] = {
        { ReverbProcessor::preDelayIndex, "PreDelay", 200.0f, "ms", 0.0f,  0.2f },
        { ReverbProcessor::sizeIndex,     "Size",     100.0f, "%",  50.0f, 0.5f },
        { ReverbProcessor::dampingIndex,  "Damping",  100.0f, "%",  50.0f, 0.5f },
        { ReverbProcessor::widthIndex,    "Width",    100.0f, "%",  50.0f, 0.5f },
        { ReverbProcessor::freezeIndex,   "Freeze",   1.0f,   "",   0.0f,  0.0f },
    };

    for (const auto& row : table)
    {
        SCOPED_TRACE (row.name);
        auto& parameter = reverb.getEffectParameter (row.index);
        EXPECT_EQ (parameter.getName (100), row.name);
        EXPECT_EQ (parameter.getUnits(), row.units);
        EXPECT_FLOAT_EQ (parameter.getNormalisableRange().start, 0.0f);
        EXPECT_FLOAT_EQ (parameter.getNormalisableRange().end, row.end);
        EXPECT_FLOAT_EQ (parameter.getUnitValue(), row.value);
        EXPECT_NEAR (parameter.getDefaultValue(), row.defaultProportion, 1.0e-6f);
    }

    // 15 ms at the middle of "PreDelay".
    const auto& preDelayRange = reverb.getEffectParameter (ReverbProcessor::preDelayIndex).getNormalisableRange();
    // A linear range from 0 to 200 would give 100 here; the skew leaves half of the travel to the
    // first 15 ms.
    EXPECT_NEAR (preDelayRange.convertFrom0to1 (0.5f), 15.0f, 1.0e-3f);

    // Until a setting changes, the engine keeps the framework's defaults.
    const auto& engine = reverb.reverb.getEngineSettings();
    EXPECT_FLOAT_EQ (engine.wetLevel, 0.33f);
    EXPECT_FLOAT_EQ (engine.dryLevel, 0.4f);
    EXPECT_FLOAT_EQ (engine.width, 1.0f);
    // Half a second at 48 kHz; the longest pre-delay of 200 ms needs 9600 samples.
    EXPECT_EQ (reverb.reverb.getRingLength(), 24000);
}

// Sample 0 of an impulse holds no reverb yet (the combs' shortest delay is over 1000 samples):
// it is the 0.66 share of the block, plus the engine's dry 0.4 (× 2) under 0.33 of the send
// filter's first output sample until a setting changes.
TEST_F (ReverbTest, TheFirstSettingChangeMakesTheEngineWetOnly)
{
    ReverbProcessor fresh;
    prepare (fresh);

    // A second auto filter, prepared in the same way and fed the same impulse, gives the first
    // sample that the reverb's own send filter passes on.
    AutoFilterProcessor alone;
    alone.setPlayHead (&alone.shared->playHead);
    alone.prepareToPlay (sampleRate, blockSize);
    auto filtered = impulse (blockSize);
    juce::MidiBuffer midi;
    alone.processBlock (filtered, midi);
    ASSERT_GT (filtered.getSample (0, 0), 0.0f);

    // If the filter gave 0.5, for example, the sum would be 0.66 + 0.132 = 0.792.
    EXPECT_NEAR (render (fresh, impulse (blockSize))[0], 0.66f + 0.33f * 0.8f * filtered.getSample (0, 0), 1.0e-6f);

    makeWetOnly (reverb);
    const auto& engine = reverb.reverb.getEngineSettings();
    EXPECT_FLOAT_EQ (engine.wetLevel, 1.0f);
    EXPECT_FLOAT_EQ (engine.dryLevel, 0.0f);
    EXPECT_FLOAT_EQ (engine.roomSize, 0.6f);
    EXPECT_FLOAT_EQ (engine.width, 1.0f);     // not changed yet: still the record's first value

    // With a dry level of 0 the share stands alone, so the comparison can be exact. The second
    // pass starts 512 samples after the first impulse, before the combs give anything back, so its
    // sample 0 holds no tail either.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (render (reverb, impulse (blockSize), blockSize, channel)[0], 0.66f) << channel;

    reverb.getEffectParameter (ReverbProcessor::widthIndex).setUnitValue (30.0f);
    reverb.getEffectParameter (ReverbProcessor::dampingIndex).setUnitValue (140.0f);
    // The engine picks up new settings when a block runs; without this render it would still show
    // the old ones.
    render (reverb, silence (blockSize));
    EXPECT_FLOAT_EQ (engine.width, 0.3f);
    EXPECT_FLOAT_EQ (engine.damping, 1.0f);
}

TEST_F (ReverbTest, PreDelayMovesTheReverbByItsLength)
{
    // shift is the pre-delay in samples, 48 per millisecond: 15 ms give 720.
    const struct { float preDelayMs; int blockLength; size_t shift; } cases[] = {
        { 200.0f, blockSize, 9600 },
        { 100.0f, blockSize, 4800 },
        { 15.0f,  128,       720 },
        { 200.0f, 30000,     9600 },    // longer than prepared: processed in parts
    };

    ReverbProcessor undelayed;
    prepare (undelayed);
    makeWetOnly (undelayed);
    // The upper bound also catches an engine that stays silent, since onset would then return
    // 30000.
    const auto reference = onset (render (undelayed, impulse (30000)));
    ASSERT_GT (reference, 1000u);
    ASSERT_LT (reference, 3000u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.preDelayMs << " ms in blocks of " << c.blockLength);
        ReverbProcessor delayed;
        prepare (delayed);
        makeWetOnly (delayed);
        delayed.getEffectParameter (ReverbProcessor::preDelayIndex).setUnitValue (c.preDelayMs);
        // The run is long enough for the latest case: an onset below 3000 plus 9600 comes before
        // sample 12600. The match is exact to the sample for each block length.
        EXPECT_EQ (onset (render (delayed, impulse (30000), c.blockLength)), reference + c.shift);
    }
}

TEST_F (ReverbTest, BlockLengthsDoNotChangeTheSound)
{
    ReverbProcessor inParts;
    prepare (inParts);
    // The send filter's oscillator moves its cutoff once per block; held (and its glide over by
    // the end of the wet-only run), the filter is the same for any block lengths.
    stopSendOscillator (reverb);
    stopSendOscillator (inParts);
    makeWetOnly (reverb);
    makeWetOnly (inParts);

    // 40 ms are 1920 samples, more than one block of 100 and more than one part of 512, so the
    // delay has to carry over from block to block in both runs.
    reverb.getEffectParameter (ReverbProcessor::preDelayIndex).setUnitValue (40.0f);
    inParts.getEffectParameter (ReverbProcessor::preDelayIndex).setUnitValue (40.0f);

    const auto input = noise (20000);
    // Every sample must be equal, with no tolerance: 200 blocks of 100 against a single block far
    // above the prepared 512.
    EXPECT_EQ (render (reverb, input, 100), render (inParts, input, 20000));
}

TEST_F (ReverbTest, FreezeHoldsTheTailAndReleasingItLetsItDecay)
{
    for (const auto frozen : { true, false })
    {
        SCOPED_TRACE (frozen ? "frozen" : "free");
        ReverbProcessor processor;
        prepare (processor);
        makeWetOnly (processor);
        render (processor, noise (24000));

        // In the free case the value is already 0, so that run is a reverb that was never frozen.
        processor.getEffectParameter (ReverbProcessor::freezeIndex).setUnitValue (frozen ? 1.0f : 0.0f);
        const auto tail = render (processor, silence (2 * 48000 + 4800));

        const auto window = (size_t) 4800;
        const auto first = rms (tail, 0, window);
        ASSERT_GT (first, 1.0e-3);

        if (frozen)
        {
            // Compares the other 20 windows with the first, so a slow loss or a build-up over the
            // two seconds shows as well as a sudden one. 1 dB is a ratio of about 1.12.
            for (size_t start = window; start + window <= tail.size(); start += window)
                EXPECT_NEAR (20.0 * std::log10 (rms (tail, start, window) / first), 0.0, 1.0) << start;
        }
        else
        {
            // The last window starts two seconds after the first and must be below a tenth of its
            // level.
            EXPECT_LT (20.0 * std::log10 (rms (tail, tail.size() - window, window) / first), -20.0);
        }
    }
}

//==============================================================================
TEST_F (ReverbTest, ANonFiniteBlockIsSilencedAndTheReverbStartsEmpty)
{
    const struct { const char* name; int channel; float value; } cases[] = {
        { "NaN left",      0, std::numeric_limits<float>::quiet_NaN() },
        { "NaN right",     1, std::numeric_limits<float>::quiet_NaN() },
        { "infinity left", 0, std::numeric_limits<float>::infinity() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ReverbProcessor processor;
        prepare (processor);
        makeWetOnly (processor);
        // 100 ms put 4800 samples of noise into the pre-delay ring, so both the ring and the
        // engine hold sound when the bad block arrives.
        processor.getEffectParameter (ReverbProcessor::preDelayIndex).setUnitValue (100.0f);
        render (processor, noise (12000));

        auto poisoned = noise (blockSize, 5);
        // One bad sample in one channel, with 200 good ones before it: the whole block has to be
        // silenced on both channels, not just the part from there on.
        poisoned.setSample (c.channel, 200, c.value);
        juce::MidiBuffer midi;
        processor.processBlock (poisoned, midi);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (poisoned.getMagnitude (channel, 0, blockSize), 0.0f);

        // Neither the engine nor the pre-delay ring holds anything of the tail.
        for (int channel = 0; channel < 2; ++channel)
        {
            // 12000 samples outlast the 4800 of the pre-delay plus the engine's own onset, so
            // anything left in either would come out. The second pass listens to the right channel
            // in the stretch after the first one.
            const auto after = render (processor, silence (12000), blockSize, channel);
            EXPECT_EQ (*std::max_element (after.begin(), after.end()), 0.0f);
            EXPECT_EQ (*std::min_element (after.begin(), after.end()), 0.0f);
        }
    }
}

TEST_F (ReverbTest, MonoAndEmptyBlocks)
{
    ReverbProcessor mono;
    prepare (mono);
    makeWetOnly (mono);

    const auto output = render (mono, impulse (12000, 1));
    EXPECT_EQ (output[0], 0.66f);
    EXPECT_GT (rms (output, 1000, 11000), 1.0e-4);

    for (const auto sample : output)
        ASSERT_TRUE (std::isfinite (sample));

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    mono.processBlock (empty, midi);
}

// Uses TEST and not the fixture, whose SetUp would prepare the reverb.
TEST (ReverbUnprepared, SettingsAndStateBeforeAnyPreparation)
{
    ReverbProcessor reverb;
    reverb.getEffectParameter (ReverbProcessor::sizeIndex).setUnitValue (80.0f);
    reverb.getEffectParameter (ReverbProcessor::freezeIndex).setUnitValue (1.0f);

    // Without a sample rate the block frame passes nothing to the reverb.
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    block.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    reverb.processBlock (block, midi);
    // The sample is still 1.0 and not 0.66: not even the block's share is applied.
    EXPECT_EQ (block.getSample (0, 0), 1.0f);

    // A tree without children loads nothing and keeps the construction values.
    reverb.restoreExtraState (juce::ValueTree ("Reverb"));
    EXPECT_FLOAT_EQ (reverb.getEffectParameter (ReverbProcessor::preDelayIndex).getUnitValue(), 0.0f);
}

TEST_F (ReverbTest, BlocksUpToThePreparedLengthAllocateNothing)
{
    makeWetOnly (reverb);

    auto blocks = varyingBlocksWithANaN();

    juce::MidiBuffer midi;

    AllocationCounter counter;

    for (auto& block : blocks)
    {
        // A setting is written before each block, so handing it over to the engine falls under the
        // count too.
        reverb.reverb.setSetting (SendReverb::Setting::damping, 0.2f);
        reverb.processBlock (block, midi);
    }

    EXPECT_EQ (counter.getCount(), 0u);
}

//==============================================================================
namespace
{
    /** A send filter that mutes the send, or puts a NaN into it, and notes what it was asked. */
    struct TestSendFilter  : public ReverbSendFilter
    {
        void filterSend (juce::AudioBuffer<float>& send, juce::MidiBuffer& midi) override
        {
            ++calls;
            eventsSeen += midi.getNumEvents();
            send.clear();

            if (poison)
                send.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());
        }

        void resetSend() override    { ++resets; }

        bool poison = false;
        int calls = 0, eventsSeen = 0, resets = 0;
    };
}

TEST (SendReverbFilter, TheSendFilterShapesWhatTheEngineHears)
{
    SendReverb reverb;
    reverb.prepare (sampleRate, blockSize);
    TestSendFilter filter;

    // A muted send leaves the block's share alone, for a block longer than prepared too (parts).
    auto block = noiseBlock (4 * blockSize, 3);
    const auto input = block;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    reverb.process (block, midi, 0.0, &filter);

    // 2048 samples in parts of 512 make four calls. The event at position 0 is seen once in all,
    // so the later parts don't get the block's MIDI again.
    EXPECT_EQ (filter.calls, 4);
    EXPECT_EQ (filter.eventsSeen, 1);

    // No setting has been changed, so the engine still has a dry level; the cleared send gives it
    // nothing to pass on, and the share is exact.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < block.getNumSamples(); ++i)
            ASSERT_EQ (block.getSample (c, i), input.getSample (c, i) * 0.66f);

    // A filter that breaks resets with the rest.
    filter.poison = true;
    reverb.process (block, midi, 0.0, &filter);
    // One reset for each poisoned part, and none from the run before, since the counter starts at
    // 0.
    EXPECT_EQ (filter.resets, 4);
    EXPECT_EQ (block.getMagnitude (0, 0, block.getNumSamples()), 0.0f);
}

// The settings change on another thread while blocks run: the engine takes each record whole at
// the start of a block, and ends on the last values set.
TEST_F (ReverbTest, SettingsChangeWhileBlocksRun)
{
    std::atomic<bool> done { false };

    std::thread changer ([&]
    {
        for (int round = 0; round < 2000; ++round)
        {
            const auto value = (float) (round % 100);
            reverb.getEffectParameter (ReverbProcessor::sizeIndex).setUnitValue (value);
            reverb.getEffectParameter (ReverbProcessor::dampingIndex).setUnitValue (100.0f - value);
            reverb.getEffectParameter (ReverbProcessor::freezeIndex).setUnitValue (round % 2 == 0 ? 1.0f : 0.0f);
        }

        reverb.getEffectParameter (ReverbProcessor::sizeIndex).setUnitValue (25.0f);
        reverb.getEffectParameter (ReverbProcessor::freezeIndex).setUnitValue (0.0f);
        done = true;
    });

    juce::MidiBuffer midi;
    bool finite = true;

    for (int block = 0; ! done || block < 400; ++block)
    {
        auto buffer = noise (blockSize, block);
        reverb.processBlock (buffer, midi);

        // Failures are gathered in a flag: an ASSERT here would leave the test with the thread
        // still joinable, and its destructor would end the program.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                finite = finite && std::isfinite (buffer.getSample (channel, i));
    }

    changer.join();
    // The last settings may have come after the last block, so one more block has to run for the
    // engine to take them.
    render (reverb, silence (blockSize));

    EXPECT_TRUE (finite);
    EXPECT_FLOAT_EQ (reverb.reverb.getEngineSettings().roomSize, 0.25f);
    EXPECT_FLOAT_EQ (reverb.reverb.getEngineSettings().freezeMode, 0.0f);
}

//==============================================================================
namespace
{
    /** Stands in for the auto filter in the Reverb's send: scales the send by its "Cutoff"
        value and counts what it is asked to do.
    */
    class SendStage  : public InternalEffect
    {
    public:
        SendStage() : InternalEffect ("AutoFilter", 2)
        {
            addParameter (std::make_unique<MidiParam> ("Cutoff", juce::NormalisableRange<float> (0.0f, 1.0f)));
            registerEffectParameters (*this);
        }

        void prepareInternal (double, int) override             { ++prepares; }
        void reset() override                                    { ++resets; }

        void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            ++blocks;
            buffer.applyGain (cutoff().getUnitValue());
        }

        MidiParam& cutoff() const    { return *ObjectWithParamArray::getParameter (0); }

        int prepares = 0, resets = 0, blocks = 0;
    };

    // Has to come before prepare if the stage is to be prepared with the reverb. The reverb owns
    // the stage, so the returned reference is valid only as long as that reverb keeps it.
    SendStage& installSendStage (ReverbProcessor& reverb)
    {
        auto stage = std::make_unique<SendStage>();
        auto& reference = *stage;
        reverb.sendFilter = std::move (stage);
        return reference;
    }
}

TEST_F (ReverbTest, TheInnerFilterShapesTheSendAndIsSavedAsAutoFilter)
{
    // The fixture's reverb is already prepared with its own filter, so a new one is needed to
    // install the stage first.
    ReverbProcessor processor;
    auto& stage = installSendStage (processor);
    prepare (processor);
    EXPECT_EQ (stage.prepares, 1);
    EXPECT_EQ (stage.getPlayHead(), &processor.shared->playHead);

    // A closed send leaves only the block's share.
    makeWetOnly (processor);
    const auto input = noise (4 * blockSize);
    const auto output = render (processor, input);
    EXPECT_GT (stage.blocks, 4);

    for (int i = 0; i < input.getNumSamples(); ++i)
        ASSERT_EQ (output[(size_t) i], input.getSample (0, i) * 0.66f) << i;

    // A bad block resets the filter with the engine.
    auto poisoned = noise (blockSize, 2);
    poisoned.setSample (0, 5, std::numeric_limits<float>::infinity());
    juce::MidiBuffer midi;
    processor.processBlock (poisoned, midi);
    EXPECT_EQ (stage.resets, 1);

    // Its settings go into the child "AutoFilter" and come back from it.
    stage.cutoff().setUnitValue (0.25f);
    juce::ValueTree tree ("Reverb");
    processor.saveExtraState (tree);
    ASSERT_TRUE (tree.getChildWithName ("AutoFilter").isValid());

    ReverbProcessor reloaded;
    auto& reloadedStage = installSendStage (reloaded);
    // This stage starts closed, so 0.25 can only have come from the tree. The reverb isn't
    // prepared, as loading doesn't need it.
    reloaded.restoreExtraState (tree);
    EXPECT_FLOAT_EQ (reloadedStage.cutoff().getUnitValue(), 0.25f);

    // A tree from before the filter was saved leaves it as it is.
    reloaded.restoreExtraState (juce::ValueTree ("Reverb"));
    EXPECT_FLOAT_EQ (reloadedStage.cutoff().getUnitValue(), 0.25f);
}

TEST_F (ReverbTest, TheSendGoesThroughTheAutoFilterWithItsDefaults)
{
    auto& filter = sendFilterOf (reverb);
    EXPECT_EQ (filter.filterType, 1);
    EXPECT_NEAR (filter.getEffectParameter (AutoFilterProcessor::freqIndex).getUnitValue(), 8000.1f, 0.01f);
    EXPECT_EQ (filter.getPlayHead(), &reverb.shared->playHead);
    EXPECT_EQ (filter.getPreparedSampleRate(), sampleRate);

    // The reverb's tail after a 4 kHz tone, with the send filter's cutoff far above and well
    // below the tone: the low pass takes about 24 dB off what the engine hears.
    const auto tailLevel = [this] (float cutoffHz)
    {
        ReverbProcessor processor;
        prepare (processor);
        // Turned off and set before the wet-only run, which gives the cutoff time to glide to its
        // place; a moving cutoff would blur the comparison of the two levels.
        stopSendOscillator (processor);
        sendFilterOf (processor).getEffectParameter (AutoFilterProcessor::freqIndex).setUnitValue (cutoffHz);
        makeWetOnly (processor);

        const auto toneLength = 24000, tailLength = 12000;
        juce::AudioBuffer<float> input (2, toneLength + tailLength);
        input.clear();

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < toneLength; ++i)
                input.setSample (c, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 4000.0 * i / sampleRate));

        const auto output = render (processor, input);
        return juce::Decibels::gainToDecibels (rms (output, (size_t) toneLength, (size_t) tailLength));
    };

    const auto open = tailLevel (20000.0f);
    const auto closed = tailLevel (1000.0f);
    // Makes sure there is a tail to compare; the difference of two near silences would prove
    // nothing.
    EXPECT_GT (open, -40.0);
    // 1 kHz is two octaves below the tone, and at 12 dB per octave that makes about 24 dB.
    EXPECT_NEAR (closed - open, -24.2, 2.0);
}
