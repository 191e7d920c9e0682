/*
 * Places a song position within its measure by counting quarter notes, so the signature's
 * denominator plays no part: in 7/8, quarter note 9 gives 2/7.
 */
#include "effects/measure_buffers/MeasurePhase.h"

#include <cmath>

double measurePhase (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    constexpr int fewestBeats = 2, mostBeats = 20, beatsWithoutSignature = 4;

    // A stopped tempo stands the song still at the measure's start.
    if (position.getBpm().hasValue() && *position.getBpm() == 0.0)
        return 0.0;

    const auto signature = position.getTimeSignature();
    const auto beats = (double) (signature.hasValue() ? juce::jlimit (fewestBeats, mostBeats, signature->numerator)
                                                      : beatsWithoutSignature);
    // fmod keeps the dividend's sign, so position -1 in 4 beats gives -0.25, which the range test
    // turns into 0.
    const auto phase = std::fmod (position.getPpqPosition().orFallback (0.0), beats) / beats;
    return std::isfinite (phase) && phase > 0.0 && phase < 1.0 ? phase : 0.0;
}
