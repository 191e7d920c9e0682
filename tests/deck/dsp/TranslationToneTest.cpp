/*
 * Renders the tone of each timecode type at given speeds and checks its carrier, channel order,
 * level and phase. render() feeds a constant speed through in blocks and collects both channels,
 * which are then measured as a signed quadrature frequency. The tone keeps its phase between
 * calls, so results hold for any division into blocks, and the later tests check this over ten
 * minutes and across broken speed values.
 */
#include "deck/TranslationTone.h"
#include "support/deck/ProcessorFixture.h"

#include <cstring>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double tolerance = 1.0e-4;   // 0.01 %

    struct Carrier
    {
        int type;
        double hertz;
        // The exact float the tone must store for this type. Types -1 and 99 carry the same bits
        // as type 1, so values outside the known range have to fall back to that carrier.
        juce::uint32 bits;
    };

    // Negative carriers are the reversed quadrature (right channel leading).
    const Carrier carriers[] = { { 1,  1278.26,   0x449fc852u }, { 2, -766.956,  0xc43fbd2fu },
                                 { 3, -613.5648,  0xc4196426u }, { 4,  1278.26,  0x449fc852u },
                                 { 5, -1539.025,  0xc4c060cdu }, { 6,  1184.671, 0x44941579u },
                                 { 7,  513.832,   0x44007540u }, { -1, 1278.26,  0x449fc852u },
                                 { 99, 1278.26,   0x449fc852u } };

    /** Renders seconds of tone at a constant speed in blocks of blockSize. */
    void render (TranslationTone& tone, float speed, double seconds, std::vector<float>& left, std::vector<float>& right,
                 int blockSize = 512)
    {
        const auto total = (int) (seconds * sampleRate);
        left.assign ((size_t) total, 0.0f);
        right.assign ((size_t) total, 0.0f);
        std::vector<float> speeds ((size_t) blockSize, speed);

        for (int start = 0; start < total; start += blockSize)
        {
            // The last block may be shorter: one second is 48000 samples, which makes 93 blocks of
            // 512 and one of 384.
            const auto n = juce::jmin (blockSize, total - start);
            // The buffer only refers to this memory, so the tone writes straight into left and
            // right and nothing has to be copied back.
            float* channels[] = { left.data() + start, right.data() + start };
            juce::AudioBuffer<float> block (channels, 2, n);
            tone.render (block, speeds.data(), n, sampleRate);
        }
    }

    float peak (const std::vector<float>& samples, size_t from)
    {
        float level = 0.0f;

        for (auto i = from; i < samples.size(); ++i)
            level = juce::jmax (level, std::abs (samples[i]));

        return level;
    }
}

class TranslationToneTypes  : public ::testing::TestWithParam<Carrier> {};

TEST_P (TranslationToneTypes, CarrierFollowsTheSpeedWithItsQuadrature)
{
    const auto carrier = GetParam();
    TranslationTone tone;
    tone.setType (carrier.type);

    const auto stored = tone.getFrequency();
    juce::uint32 bits;
    // Copies the bytes to compare the stored float bit for bit, since reading it through a pointer
    // of another type would be undefined behaviour.
    std::memcpy (&bits, &stored, sizeof (bits));
    EXPECT_EQ (bits, carrier.bits);

    for (const auto speed : { 1.0f, 0.5f })
    {
        std::vector<float> left, right;
        render (tone, speed, 1.0, left, right);
        const auto measured = quadratureFrequency (left.data(), right.data(), left.size(), sampleRate);
        // The carrier keeps its sign in the division, so a tone with the wrong channel leading
        // gives -1 and fails.
        EXPECT_NEAR (measured / (carrier.hertz * speed), 1.0, tolerance) << "type " << carrier.type << " speed " << speed;
        EXPECT_NEAR (peak (left, 0), 1.0f, 1.0e-3f);
    }
}

// Test names may not contain a minus sign, so negative types are written as 0. The index in front
// keeps names unique: type -1 becomes type7_0.
INSTANTIATE_TEST_SUITE_P (AllTypes, TranslationToneTypes, ::testing::ValuesIn (carriers),
                          [] (const auto& info) { return "type" + std::to_string (info.index) + "_" + std::to_string (info.param.type < 0 ? 0 : info.param.type); });

TEST (TranslationTone, TypeNoneStaysSilent)
{
    TranslationTone tone;
    tone.setType (0);
    std::vector<float> left, right;
    render (tone, 1.0f, 0.1, left, right);
    EXPECT_EQ (peak (left, 0) + peak (right, 0), 0.0f);
}

TEST (TranslationTone, StaysOnPitchAndAtFullLevelAfterTenMinutes)
{
    // Large blocks keep the ten minutes quick; the phase runs exactly as with small ones.
    TranslationTone tone;
    tone.setType (1);
    std::vector<float> left, right;
    // 601 seconds, so that the last second, the one measured, lies wholly after the ten minutes.
    // Drift in pitch or level would have built up by then.
    render (tone, 1.0f, 601.0, left, right, 48000);

    const auto lastSecond = left.size() - (size_t) sampleRate;
    const auto measured = quadratureFrequency (left.data() + lastSecond, right.data() + lastSecond, (size_t) sampleRate, sampleRate);
    EXPECT_NEAR (measured / 1278.26, 1.0, tolerance);
    EXPECT_NEAR (peak (left, lastSecond), 1.0f, 1.0e-3f);
    EXPECT_NEAR (peak (right, lastSecond), 1.0f, 1.0e-3f);
}

TEST (TranslationTone, NonFiniteSpeedGivesSilenceAndKeepsThePhase)
{
    TranslationTone tone;
    tone.setType (1);
    std::vector<float> speeds (64, 1.0f);
    speeds[10] = std::numeric_limits<float>::quiet_NaN();
    speeds[11] = std::numeric_limits<float>::infinity();

    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    tone.render (block, speeds.data(), 64, sampleRate);

    EXPECT_EQ (block.getSample (0, 10), 0.0f);
    EXPECT_EQ (block.getSample (1, 11), 0.0f);
    EXPECT_TRUE (std::isfinite (tone.getPhase()));

    // Sample 12 continues from sample 9's phase as if the broken samples had not been there.
    const auto step = juce::MathConstants<double>::twoPi / (double) (float) (sampleRate / 1278.26f);
    // Samples 0 to 9 each move the phase on by one step, while 10 and 11 are silent and leave it
    // alone. Sample 12 therefore reads sin (10 * step), not sin (12 * step).
    EXPECT_NEAR (block.getSample (0, 12), std::sin (10.0 * step), 1.0e-5);
}
