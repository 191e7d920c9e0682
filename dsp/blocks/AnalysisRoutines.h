#pragma once

#include "dsp/blocks/SampleFifo.h"

#include <juce_audio_basics/juce_audio_basics.h>

/*  The steps of a pass-through spectrum analyser: the transform size, the analysis window, the
    block level and the capture of the newest samples for a view that transforms them later.
*/

/** The transform size for a requested number of samples: the requested size raised to the next
    power of two, kept within 1 … maximumSize (itself a power of two).
*/
int transformSizeFor (int requestedSize, int maximumSize) noexcept;

/** Fills size entries with the periodic Hann window (1 − cos(2π i / size)) / 2 when hann is set,
    else with 1. Periodic, so w[0] = 0 and the window repeats with the frame: that is the form
    whose overlapping frames sum flat.
*/
void fillAnalysisWindow (float* window, int size, bool hann) noexcept;

/** The block's level: the RMS of channel 0, or the mean of the RMS of channels 0 and 1 when the
    block has more than one. 0 for an empty block.
*/
float analysisLevel (const juce::AudioBuffer<float>& block) noexcept;

/** Writes the newest samples of one channel into the capture queue: all of them when fewer than
    frameSize, else the last frameSize − 1 (the queue holds no more between two reads). Samples
    the queue has no room for are dropped. Returns how many the queue took.
*/
int captureNewestSamples (SampleFifo& captureFifo, const float* samples, int numSamples, int frameSize) noexcept;
