/*
 * Defines the record motions and measures how well a decoder follows one of them. run() renders a
 * scenario block by block, decodes it, and gathers the decoded and the true speed of each sample
 * side by side. measure() then reduces the two series to mean and RMS error, settling time and
 * peak ratio. The scenario table is built once and only read afterwards, while each run has its
 * own decoder and generator.
 */
#include "TimecodeScenarios.h"

#include "deck/input/TimecodeDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace timecode_test
{
    namespace
    {
        constexpr double twoPi = 6.283185307179586;

        QuadratureGenerator::SpeedCurve steady (double speed)
        {
            return [speed] (double) { return speed; };
        }

        // Moves from one speed to another, starting at the time at and taking over seconds. From 1
        // to 2 at 0.3 s over 0.5 s, the speed at 0.55 s is 1 + 0.25 / 0.5 = 1.5. With over at 0 it
        // is a step: the second condition then holds from at on, so the division by over is not
        // reached.
        QuadratureGenerator::SpeedCurve change (double from, double to, double at, double over = 0.0)
        {
            return [=] (double t)
            {
                if (t < at)
                    return from;

                return t >= at + over ? to : from + (to - from) * (t - at) / over;
            };
        }

        QuadratureGenerator::SpeedCurve wobble (double centre, double depth, double hz)
        {
            return [=] (double t) { return centre + depth * std::sin (twoPi * hz * t); };
        }

        // The entries fill Scenario by position, so a new field in the middle would shift the
        // values after it. Event times must agree with the motion: the ramp's 0.8 is its start at
        // 0.3 plus 0.5, and a dropout's event is the moment the signal returns, 0.3 + 0.02 = 0.32.
        std::vector<Scenario> makeScenarios()
        {
            std::vector<Scenario> s;
            s.push_back ({ "steady 0.5", 0.6, steady (0.5), 0.5 });
            s.push_back ({ "steady 1", 0.6, steady (1.0) });
            s.push_back ({ "steady 2", 0.6, steady (2.0), 2.0 });
            s.push_back ({ "step 1>1.5", 0.7, change (1.0, 1.5, 0.3), 1.0, 0.3 });
            s.push_back ({ "ramp 1>2", 1.1, change (1.0, 2.0, 0.3, 0.5), 1.0, 0.8 });
            s.push_back ({ "reverse 1>-1", 0.7, change (1.0, -1.0, 0.3), 1.0, 0.3 });
            s.push_back ({ "wow 1% 0.55Hz", 2.0, wobble (1.0, 0.01, 0.55) });
            s.push_back ({ "wow 5% 4Hz", 1.0, wobble (1.0, 0.05, 4.0) });
            s.push_back ({ "scratch 2 2Hz", 1.0, wobble (0.0, 2.0, 2.0), 2.0, 0.0, false });

            s.push_back ({ "noise 30dB", 0.6, steady (1.0), 1.0, 0.0, true, 30.0 });
            s.push_back ({ "noise 20dB", 0.6, steady (1.0), 1.0, 0.0, true, 20.0 });
            s.push_back ({ "noise 10dB", 0.6, steady (1.0), 1.0, 0.0, true, 10.0 });

            s.push_back ({ "dropout 20ms", 0.72, steady (1.0), 1.0, 0.32, true, 0.0, 0.3, 0.02 });
            s.push_back ({ "dropout 200ms", 0.9, steady (1.0), 1.0, 0.5, true, 0.0, 0.3, 0.2 });
            return s;
        }

        // start10Hz only switches the filter on and keeps the setting the decoder starts with.
        void applyControlFilter (TimecodeDecoder& decoder, ControlFilter mode)
        {
            decoder.setControlFilterOn (mode != ControlFilter::off);

            if (mode == ControlFilter::freq50Hz)
                decoder.setControlFilter (50.0f, 0.5f);
        }

        // Needs both series at equal length and a record longer than measureFrom, or the means
        // would divide by zero.
        void measure (const Scenario& scenario, double sampleRate, Result& result)
        {
            const auto n = (int) result.decoded.size();
            const auto from = (int) (measureFrom * sampleRate);
            const auto event = (int) (scenario.eventTime * sampleRate);
            double sum = 0.0, squares = 0.0;

            for (int i = from; i < n; ++i)
            {
                const auto e = ((double) result.decoded[(size_t) i] - result.truth[(size_t) i]) / scenario.scale;
                sum += e;
                squares += e * e;
            }

            result.meanError = sum / (n - from);
            result.rmsError = std::sqrt (squares / (n - from));

            // Starting one sample before the event makes the settling time 0 if no reading is
            // outside the tolerance. If the last one outside is 959 samples after the event, at 48
            // kHz the result is 960 / 48000 = 20 ms.
            auto lastOutside = event - 1;

            for (int i = event; i < n; ++i)
            {
                const double truth = result.truth[(size_t) i];
                const double decoded = result.decoded[(size_t) i];

                if (std::abs (decoded - truth) > settledTolerance * std::abs (truth))
                    lastOutside = i;

                // The ratio is positive when both speeds have the same direction, so a reading in
                // the wrong direction cannot raise the peak.
                if (truth != 0.0)
                    result.peakRatio = std::max (result.peakRatio, decoded / truth);
            }

            // If even the last sample is outside, the speed has not settled and the default of -1
            // stays.
            if (scenario.settles && lastOutside < n - 1)
                result.settlingSeconds = (lastOutside + 1 - event) / sampleRate;
        }
    }

    const std::vector<Scenario>& scenarios()
    {
        static const auto all = makeScenarios();
        return all;
    }

    // The returned reference stays valid, since the table is static and constant.
    const Scenario& findScenario (const char* name)
    {
        for (const auto& s : scenarios())
            if (std::strcmp (s.name, name) == 0)
                return s;

        throw std::invalid_argument (name);
    }

    Result run (const Scenario& scenario, const DecodeSetup& setup)
    {
        TimecodeDecoder decoder;
        decoder.setTimecodeType (setup.type);
        decoder.prepare (setup.sampleRate, setup.blockSize);
        // This must follow prepare(): a control filter frequency given earlier does not take
        // effect.
        applyControlFilter (decoder, setup.controlFilter);

        QuadratureGenerator generator (setup.sampleRate, TimecodeDecoder::carrierForType (setup.type), scenario.speed);

        if (scenario.snrDb > 0.0)
            generator.setNoise (scenario.snrDb);

        if (scenario.dropoutLength > 0.0)
            generator.setDropout (scenario.dropoutStart, scenario.dropoutLength);

        const auto total = (int) (scenario.duration * setup.sampleRate);
        Result result;
        result.decoded.reserve ((size_t) total);
        // The generator writes the true speeds straight into place, so this vector needs its full
        // size now, while decoded grows by appending.
        result.truth.resize ((size_t) total);
        std::vector<float> left ((size_t) setup.blockSize), right ((size_t) setup.blockSize);

        for (int done = 0; done < total; done += setup.blockSize)
        {
            const auto n = std::min (setup.blockSize, total - done);
            generator.render (left.data(), right.data(), result.truth.data() + done, n);

            if (setup.swapChannels)
                decoder.process (right.data(), left.data(), n);
            else
                decoder.process (left.data(), right.data(), n);

            const auto& speeds = decoder.getSpeedOutput();
            result.decoded.insert (result.decoded.end(), speeds.begin(), speeds.end());
        }

        // Swapped channels play the same motion backwards.
        if (setup.swapChannels)
            for (auto& t : result.truth)
                t = -t;

        // A decoder that skipped output would leave the series out of step. Infinite errors then
        // fail any limit, and settlingSeconds keeps its -1.
        if (result.decoded.size() != result.truth.size())
        {
            result.meanError = result.rmsError = std::numeric_limits<double>::infinity();
            return result;
        }

        measure (scenario, setup.sampleRate, result);
        return result;
    }
}
