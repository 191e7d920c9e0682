#pragma once

#include "sampler/LinkedDeck.h"

#include <vector>

/** A deck for the player to follow: a fixed speed per sample and settable readings. */
struct TestDeck  : LinkedDeck
{
    float getPlaySpeedSemitones() const noexcept override       { return semitones; }
    bool isDeckTouched() const noexcept override                { return touched; }
    float getRateSmoothing() const noexcept override            { return smoothing; }

    const float* getBlockSpeeds (int& numSpeeds) const noexcept override
    {
        numSpeeds = (int) speeds.size();
        return speeds.data();
    }

    SamplePlayer* getFocusedSamplePlayer() const noexcept override  { return focused; }
    void setFocusedSamplePlayer (SamplePlayer* player) override     { focused = player; }
    void showEffectsHost (EffectsHost* host) override               { shownHost = host; }
    bool isShowingEffectsHost (const EffectsHost* host) const override { return host != nullptr && shownHost == host; }
    void forgetSamplePlayer (SamplePlayer* player) override          { if (focused == player) focused = nullptr; }
    void forgetEffectsHost (EffectsHost* host) override             { if (shownHost == host) shownHost = nullptr; }

    float semitones = 0.0f, smoothing = 1.0f;
    bool touched = false;
    std::vector<float> speeds;
    SamplePlayer* focused = nullptr;
    EffectsHost* shownHost = nullptr;
};
