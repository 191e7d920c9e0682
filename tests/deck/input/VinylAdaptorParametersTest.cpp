/*
 * Checks the parameters of a vinyl adaptor, from their ranges and start values to the way a change
 * reaches the decoder. A change travels as a message, so the tests pump the queue before they read
 * the decoder, except where prepare() does the conversion itself. Lengths in milliseconds depend
 * on the sample rate, which makes the order of setting, pumping and preparing matter.
 */
#include "deck/input/VinylAdaptor.h"
#include "support/MessagePump.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <type_traits>

namespace
{
    struct ParameterCase
    {
        MidiParam& (VinylAdaptor::*get)();
        const char* name;
        float start, end;
        // The value that sits at proportion 0.5. Without one the range has to be linear, apart
        // from Volume, whose skew is not checked.
        std::optional<float> skewCentre;
        const char* units;
        // A proportion from 0 to 1, not a value in units: 0.5 of Cutoff's -80 to -20 is -50 dB.
        // The start value can differ from it, as Freq starts at 50 Hz while its 0.5 is 15 Hz.
        std::optional<float> defaultProportion;
        std::optional<float> value;
    };

    class VinylAdaptorParameters  : public ::testing::Test
    {
    protected:
        // Declared before the adaptor, so it is built first and destroyed last.
        TemporaryAppData appData;
        VinylAdaptor adaptor { nullptr };
    };
}

TEST_F (VinylAdaptorParameters, EachParameterHasItsRangeCentreUnitDefaultAndValue)
{
    const ParameterCase cases[] = {
        { &VinylAdaptor::getBendParam,       "Bend",      50.0f,  200.0f,  100.0f,       "%",  0.33333334f, 100.0f },
        { &VinylAdaptor::getCutoffParam,     "Cutoff",    -80.0f, -20.0f,  std::nullopt, "dB", 0.5f,        -50.0f },
        { &VinylAdaptor::getSharpnessParam,  "Sharpness", 0.0f,   100.0f,  std::nullopt, "%",  0.7f,        std::nullopt },
        { &VinylAdaptor::getRmsSizeParam,    "RMS Size",  1.0f,   30.0f,   10.0f,        "ms", 0.3f,        std::nullopt },
        { &VinylAdaptor::getAvgSizeParam,    "Avg Size",  0.1f,   200.0f,  20.0f,        "ms", 0.6f,        std::nullopt },
        { &VinylAdaptor::getThresholdParam,  "Threshold", 0.0f,   0.025f,  std::nullopt, "",   0.001f,      std::nullopt },
        { &VinylAdaptor::getFreqParam,       "Freq",      10.0f,  200.0f,  15.0f,        "Hz", 0.5f,        50.0f },
        { &VinylAdaptor::getBandwidthParam,  "BW",        0.0f,   100.0f,  std::nullopt, "%",  0.5f,        50.0f },
        { &VinylAdaptor::getInputGainParam,  "Volume",    -60.0f, 20.0f,   std::nullopt, "dB", std::nullopt, 6.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& parameter = (adaptor.*c.get)();
        const auto& full = parameter.getNormalisableRange();
        // The value object carries a range of its own, which has to agree with the parameter's.
        const auto& current = parameter.getValueObject()->getCurrentRange();

        EXPECT_EQ (parameter.getDisplayName(), c.name);
        EXPECT_FLOAT_EQ (full.start, c.start);
        EXPECT_FLOAT_EQ (full.end, c.end);
        EXPECT_FLOAT_EQ (current.start, c.start);
        EXPECT_FLOAT_EQ (current.end, c.end);
        EXPECT_EQ (parameter.getUnits(), c.units);
        EXPECT_TRUE (parameter.storesValueWithSettings());

        if (c.skewCentre.has_value())
        {
            EXPECT_FALSE (full.symmetricSkew);
            EXPECT_NEAR (full.convertTo0to1 (*c.skewCentre), 0.5f, 1.0e-5f);
        }
        else if (parameter.getDisplayName() != "Volume")
        {
            EXPECT_EQ (full.skew, 1.0f);
        }

        if (c.defaultProportion.has_value())
            EXPECT_FLOAT_EQ (parameter.getDefaultValue(), *c.defaultProportion);

        if (c.value.has_value())
            EXPECT_NEAR (parameter.getUnitValue(), *c.value, 1.0e-4f);

        EXPECT_GE (parameter.getUnitValue(), c.start);
        EXPECT_LE (parameter.getUnitValue(), c.end);
    }
}

TEST_F (VinylAdaptorParameters, ChangesReachTheDecoderThroughChangeMessages)
{
    adaptor.prepare (48000.0, 512);

    adaptor.getSharpnessParam().setUnitValue (80.0f);
    adaptor.getRmsSizeParam().setUnitValue (5.0f);
    adaptor.getAvgSizeParam().setUnitValue (20.0f);
    adaptor.getThresholdParam().setUnitValue (0.002f);
    // Set last and the one waited for below; the other values are read right after it without a
    // wait of their own.
    adaptor.getFreqParam().setUnitValue (25.0f);

    const auto& decoder = adaptor.getDecoder();

    // Delivered asynchronously, on the message thread.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return std::abs (decoder.getControlFilterFrequency() - 25.0f) < 0.001f; }));
    EXPECT_NEAR (decoder.getSharpness(), 0.8f, 1.0e-6f);
    // 5 ms at 48000 Hz are 240 samples.
    EXPECT_EQ (decoder.getWindowLength(), 240);

    // Skewed parameters come back from their proportion within float rounding, and lengths
    // truncate: 20 ms may give 959 samples.
    EXPECT_NEAR (decoder.getMeanLength(), 960, 1);
    EXPECT_FLOAT_EQ (decoder.getThreshold(), 0.002f);
}

TEST_F (VinylAdaptorParameters, LengthsInMillisecondsAreConvertedAtEveryPrepare)
{
    adaptor.getRmsSizeParam().setUnitValue (10.0f);
    adaptor.getAvgSizeParam().setUnitValue (1.0f);
    // This reference is used across all the prepares below, so prepare() has to keep the same
    // decoder object.
    const auto& decoder = adaptor.getDecoder();

    // Set before the first prepare, as loading settings does: no rate yet, no length of 0.
    pumpMessages (50);
    EXPECT_GE (decoder.getWindowLength(), 1);
    EXPECT_GE (decoder.getMeanLength(), 1);

    for (const auto rate : { 48000.0, 96000.0, 8000.0 })
    {
        SCOPED_TRACE (rate);
        adaptor.prepare (rate, 512);
        // No messages are pumped in this loop, so prepare() must set the lengths itself: 10 ms
        // gives 480, 960 and 80 samples, 1 ms gives 48, 96 and 8.
        EXPECT_EQ (decoder.getWindowLength(), (int) (rate / 100.0));
        EXPECT_EQ (decoder.getMeanLength(), (int) (rate / 1000.0));
    }
}

TEST_F (VinylAdaptorParameters, FreqMovedBeforeTheFirstPrepareLeavesTheControlFilterAtTenHertz)
{
    adaptor.getFreqParam().setUnitValue (100.0f);
    pumpMessages (50);

    // The change message was delivered before there was a rate. Unlike the lengths in the test
    // above, the frequency is not caught up on here.
    adaptor.prepare (44100.0, 512);
    const auto& decoder = adaptor.getDecoder();
    pumpMessages (50);
    EXPECT_EQ (decoder.getControlFilterFrequency(), 10.0f);

    // The next move of either control filter parameter brings the stored frequency in.
    adaptor.getBandwidthParam().setUnitValue (20.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return std::abs (decoder.getControlFilterFrequency() - 100.0f) < 0.001f; }));
}

TEST (VinylAdaptorOwnership, TheDeckAloneDeletesItsAdaptor)
{
    // A shut-down deletion list would delete it a second time while its deck still lives.
    static_assert (! std::is_base_of_v<juce::DeletedAtShutdown, VinylAdaptor>);
    static_assert (std::is_base_of_v<juce::ChangeBroadcaster, VinylAdaptor>);
    // Both conditions are settled when the test is compiled; this only gives the run something to
    // report.
    SUCCEED();
}
