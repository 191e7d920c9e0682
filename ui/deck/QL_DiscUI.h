#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "deck/MouseScratcher.h"
#include "ui/widgets/ShownState.h"
#include "ui/widgets/ViewTimer.h"

class Turntable;

/**
    The platter view: a disc that turns once per measure (its needle follows the deck's measure
    phase), ringed by the deck's level overview around the current position, and grabbed with
    the mouse to scratch. Dragging right or up turns it forward, left or down backward, scaled by
    the deck's "Sensitivity". Looks every 66 ms and repaints when the turn changed; with no deck
    it shows an empty platter and ignores the mouse.
*/
class QL_DiscUI  : public ColorShiftingComponent,
                   private ViewTimer
{
public:
    explicit QL_DiscUI (Turntable* deck);
    ~QL_DiscUI() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The scratch target of a drag: "Sensitivity" × 2 × (right − down in whole pixels). */
    float scratchTarget (const juce::MouseEvent& e) const;

    MouseScratcher& getScratcher() noexcept             { return scratcher; }

    /** The level ring: spokes from inner to outer points and the open rim through the outer ones.
        Empty paths when there are no points.
    */
    struct Ring
    {
        juce::Path spokes, rim;
        juce::Point<float> now;
    };

    static Ring buildRing (const juce::Array<float>& overview, int width, int height, float angle);

    static constexpr int repaintIntervalMs = 66;

    /** Points of the level ring per pixel of width, and the measures they cover. */
    static constexpr int overviewPointsPerPixel = 4;
    static constexpr float overviewMeasures = 3.0f;

private:
    /** Repaints when the platter's turn or its linked players changed. */
    void timerCallback() override;
    ShownState<float, bool> shownTurn;
    void paintRing (juce::Graphics& g, float angle);

    Turntable* const deck;
    MouseScratcher scratcher;
    juce::Array<float> overview;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QL_DiscUI)
};
