/*
 * Checks when a parameter change marks a plug-in's preset as changed. The tests run audio blocks,
 * in which the comparison with the preset's values takes place, then pump messages so that the
 * report can arrive, and only then read the flag. An effect run alone is tried with tracking on
 * and off, and a table of owners with their inner stages shows which of the two may be marked.
 * Clearing the flag also takes the current values as the new reference, so each check starts by
 * doing that or from a fresh processor.
 */
#include "effects/bit_crusher/BitCrusherProcessor.h"
#include "effects/compressor/CompressorProcessor.h"
#include "effects/fft/FFTProcessor.h"
#include "effects/grivelle/GrivelleProcessor.h"
#include "effects/impulse_tester/ConvolutionProcessor.h"
#include "effects/limiter/LimiterProcessor.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"
#include "effects/overdrive/OverdriveProcessor.h"
#include "effects/reverb/ReverbProcessor.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "effects/sarvoni/SarvoniProcessor.h"
#include "effects/zidorid/GlitchProcessor.h"
#include "support/MessagePump.h"
#include "support/ServiceSwitchedOff.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** Time for a report from a block to reach the message thread. */
    constexpr int reportMs = 100;

    // Reads the flag as the message thread sees it, so a change found in a block shows here only
    // after messages have been pumped.
    bool isDirty (const InternalPlugin& processor)     { return (bool) processor.getPresetInfo()["dirty"]; }

    void runBlocks (InternalPlugin& processor, int count)
    {
        juce::MidiBuffer midi;

        for (int i = 0; i < count; ++i)
        {
            auto block = noiseBlock (blockSize, i);
            processor.processBlock (block, midi);
        }
    }

    /** Moves a plain parameter of the processor far from where it stands. */
    void moveParameter (InternalPlugin& processor)
    {
        // Stops at the first parameter that is not a meta parameter, and changes nothing if there
        // is none. A proportion of 0.2 goes to 0.9 and one of 0.5 goes to 0.1, so the jump is at
        // least 0.4 and cannot pass for rounding.
        for (int i = 0; i < processor.ObjectWithParamArray::getNumParameters(); ++i)
        {
            auto& parameter = *processor.ObjectWithParamArray::getParameter (i);

            if (! parameter.isMetaParameter())
            {
                parameter.setNormalisedValue (parameter.getProportion() < 0.5f ? 0.9f : 0.1f, true, 0.0);
                return;
            }
        }
    }

    // One owner and one stage inside it. The reference from inner points into the object that make
    // returned, so the owner has to outlive it.
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<InternalPlugin>()> make;
        std::function<InternalPlugin& (InternalPlugin&)> inner;
        bool ownerTracks;
    };

    template <typename Owner>
    std::function<std::unique_ptr<InternalPlugin>()> maker()     { return [] { return std::make_unique<Owner>(); }; }

    // Turns a pointer to a member into a function that finds that stage in any owner. The cast is
    // unchecked, so a table row must pair it with the maker of the same Owner type.
    template <typename Owner, typename Inner>
    std::function<InternalPlugin& (InternalPlugin&)> stage (Inner Owner::* member)
    {
        return [member] (InternalPlugin& owner) -> InternalPlugin& { return static_cast<Owner&> (owner).*member; };
    }
}

// Every block compares the parameters with the loaded preset's values and marks the first
// difference; with the tracking off, nothing is compared.
TEST (PresetTracking, AChangedParameterMarksThePresetOnlyWhileTrackingIsOn)
{
    const ServiceSwitchedOff noService;

    for (const auto tracking : { true, false })
    {
        // A new processor for each pass, so the pass with tracking off inherits neither values nor
        // a flag from the first.
        BitCrusherProcessor processor;
        processor.presetTracking = tracking;
        processor.setPlayHead (&processor.shared->playHead);
        processor.prepareToPlay (sampleRate, blockSize);
        runBlocks (processor, 2);
        pumpMessages (reportMs);
        ASSERT_FALSE (isDirty (processor)) << "the loaded values are the preset's";

        moveParameter (processor);
        runBlocks (processor, 1);
        pumpMessages (reportMs);
        // One line serves both passes: the mark is expected with tracking on, and its absence with
        // tracking off.
        EXPECT_EQ (isDirty (processor), tracking);

        // Applying a state makes the values as they then stand the preset's again.
        processor.setDirty (false);
        // The parameter still stands where it was moved. If clearing had reset the flag alone,
        // these blocks would find the old difference and mark the preset again.
        runBlocks (processor, 2);
        pumpMessages (reportMs);
        EXPECT_FALSE (isDirty (processor));
    }
}

// An inner stage is part of its owner: a change of its parameters is no preset change of its
// own, while the owner's own parameters mark the owner's preset (unless the owner tracks
// nothing either).
TEST (PresetTracking, InnerStagesReportNoPresetChangeOfTheirOwn)
{
    const ServiceSwitchedOff noService;

    // The Reverb row has its own lambda because sendFilter must be dereferenced, which stage does
    // not do. The two Grivelle rows expect false since that owner tracks no preset itself, as the
    // last test confirms.
    const Case cases[] {
        { "Reverb",      maker<ReverbProcessor>(),      [] (InternalPlugin& o) -> InternalPlugin& { return *static_cast<ReverbProcessor&> (o).sendFilter; }, true },
        { "Grivelle EQ", maker<GrivelleProcessor>(),    stage (&GrivelleProcessor::equaliser),   false },
        { "Grivelle",    maker<GrivelleProcessor>(),    stage (&GrivelleProcessor::compressor),  false },
        { "Overdrive",   maker<OverdriveProcessor>(),   stage (&OverdriveProcessor::compressor), true },
        { "Overdrive",   maker<OverdriveProcessor>(),   stage (&OverdriveProcessor::toneStage),  true },
        { "BitCrusher",  maker<BitCrusherProcessor>(),  stage (&BitCrusherProcessor::filter),    true },
        { "Limiter",     maker<LimiterProcessor>(),     stage (&LimiterProcessor::compressor),   true },
        { "Compressor",  maker<CompressorProcessor>(),  stage (&CompressorProcessor::filterStage), true },
        { "Sarvoni EQ",  maker<SarvoniProcessor>(),     stage (&SarvoniProcessor::graphicEq),    true },
        { "Sarvoni",     maker<SarvoniProcessor>(),     stage (&SarvoniProcessor::compressor),   true },
        { "RingMod",     maker<RingModProcessor>(),     stage (&RingModProcessor::flanger),      true },
        { "RingMod",     maker<RingModProcessor>(),     stage (&RingModProcessor::chorus),       true },
        { "RingMod",     maker<RingModProcessor>(),     stage (&RingModProcessor::filter),       true },
        { "Zidorid",     maker<GlitchProcessor>(),      stage (&GlitchProcessor::filter),        true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto owner = c.make();
        auto& inner = c.inner (*owner);
        EXPECT_FALSE (inner.isTrackingPresets());

        owner->enabledParam.setUnitValue (1.0f);
        owner->setPlayHead (&owner->shared->playHead);
        owner->prepareToPlay (sampleRate, blockSize);
        // The clean starting point is taken after loading has ended, so that values still arriving
        // are not mistaken for a change.
        pumpMessagesUntil ([&] { return ! owner->isBusyLoading(); });
        owner->setDirty (false);
        inner.setDirty (false);
        runBlocks (*owner, 2);
        pumpMessages (reportMs);
        ASSERT_FALSE (isDirty (*owner));

        // Only the stage's parameter moves, but the blocks go through the owner, which is how the
        // stage runs in use.
        moveParameter (inner);
        runBlocks (*owner, 2);
        pumpMessages (reportMs);
        EXPECT_FALSE (isDirty (inner));

        // Takes the values as they now stand, the moved stage included, as the owner's reference.
        // The mark checked below can then come only from the owner's own parameter, moved between
        // the two blocks.
        owner->setDirty (false);
        runBlocks (*owner, 1);
        moveParameter (*owner);
        runBlocks (*owner, 1);
        pumpMessages (reportMs);
        EXPECT_EQ (isDirty (*owner), c.ownerTracks);
    }
}

// The effects made to serve inside others track nothing of their own.
TEST (PresetTracking, TheEffectsThatServeInsideOthersTrackNoPresetOfTheirOwn)
{
    // Tracking is settled by construction alone, so temporaries suffice and nothing is prepared or
    // run.
    EXPECT_FALSE (MultiBandEQProcessor().isTrackingPresets());
    EXPECT_FALSE (FFTProcessor().isTrackingPresets());
    EXPECT_FALSE (ConvolutionProcessor().isTrackingPresets());
    EXPECT_FALSE (GrivelleProcessor().isTrackingPresets());
    // The counterexample: sitting inside an owner does not by itself switch tracking off, as the
    // limiter's expander still tracks.
    EXPECT_TRUE (LimiterProcessor().expander.isTrackingPresets()) << "the expander and the gate keep theirs";
}
