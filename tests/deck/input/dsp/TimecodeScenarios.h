#pragma once

#include "QuadratureGenerator.h"

#include <vector>

/** The record motions the decoder is measured on, and the measurement of one decoding run. */
namespace timecode_test
{
    /** How the decoder's speed output is smoothed: not at all, by the 10 Hz filter it starts
        with, or by the filter as the deck's "Freq" of 50 Hz (bandwidth 0.5) sets it.
    */
    enum class ControlFilter { off, start10Hz, freq50Hz };

    struct Scenario
    {
        const char* name;
        double duration;
        QuadratureGenerator::SpeedCurve speed;
        double scale = 1.0;         // errors are shares of this speed
        double eventTime = 0.0;     // settling is timed from here: start, step, reversal, return
        bool settles = true;        // false where the speed never holds still (a scratch)
        double snrDb = 0.0;         // 0 is a clean signal
        double dropoutStart = 0.0;
        double dropoutLength = 0.0;
    };

    struct DecodeSetup
    {
        double sampleRate = 44100.0;
        int type = 1;
        int blockSize = 512;
        ControlFilter controlFilter = ControlFilter::off;
        bool swapChannels = false;
    };

    struct Result
    {
        double meanError = 0.0;     // mean and RMS of (decoded - true) ÷ scale, from measureFrom on
        double rmsError = 0.0;
        double settlingSeconds = -1.0;  // after the event, until within 1 % for good; -1: never
        double peakRatio = 0.0;     // largest decoded ÷ true speed after the event
        std::vector<float> decoded, truth;
    };

    // Errors are measured once even the 10 Hz control filter has settled from the start.
    constexpr double measureFrom = 0.25;

    // Settled means within this share of the true speed.
    constexpr double settledTolerance = 0.01;

    const std::vector<Scenario>& scenarios();
    const Scenario& findScenario (const char* name);

    /** The carriers of the seven timecode types and the rates decoded at. */
    constexpr int firstType = 1, lastType = 7;
    constexpr double sampleRates[] = { 44100.0, 48000.0, 96000.0 };

    Result run (const Scenario& scenario, const DecodeSetup& setup);
}
