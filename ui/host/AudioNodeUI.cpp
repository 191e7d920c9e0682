/*
 * Shows one audio node as a narrow strip with a meter, pan, mute, solo and an editable name, and
 * also works without a node. The constructor binds the controls to the node's own parameters and
 * sets the size last, which runs the first layout. Each layout forces the strip back to its fixed
 * width but sizes the meter from the width it was given. Meanwhile a timer fades the strip's text
 * colour until its hue is near the target's.
 */
#include "ui/host/AudioNodeUI.h"

#include "base/style/StyleSheet.h"

namespace
{
    // Narrower than this, the parent gets the meter alone.
    constexpr int meterOnlyWidth = 80;

    constexpr int fadeIntervalMs = 100;
    constexpr float fadeStep = 0.1f;

    // The fade ends this close to the target's hue (hue runs 0 .. 1).
    constexpr float fadeHueTolerance = 0.1f;

    // The strip settles at five sevenths of the scheme's text colour.
    constexpr float fadeTargetLevel = 5.0f / 7.0f;

    // The node keeps ownership; the result is null without a node or when that parameter was never
    // created.
    MidiParam* parameterOf (AudioNode* node, std::unique_ptr<MidiParam> AudioNode::* member)
    {
        return node != nullptr ? (node->*member).get() : nullptr;
    }
}

std::unique_ptr<AudioLevelIndicator> AudioNodeUI::meterFor (AudioNode* node)
{
    if (node != nullptr)
        return std::make_unique<AudioLevelIndicator> (*node, juce::String(), true);

    // Without a node the meter reads constant zeros, so the meter pointer is set either way and
    // the layout can use it unchecked.
    return std::make_unique<AudioLevelIndicator> ([] { return 0.0f; }, [] { return 0.0f; });
}

AudioNodeUI::AudioNodeUI (AudioNode* nodeToShow, const juce::String& name)
    : node (nodeToShow),
      panSlider (parameterOf (nodeToShow, &AudioNode::panParam)),
      muteButton (parameterOf (nodeToShow, &AudioNode::muteParam)),
      soloButton (parameterOf (nodeToShow, &AudioNode::soloParam)),
      label ("node", name)
{
    setWantsKeyboardFocus (false);
    // Clicks on the strip itself fall through to what lies behind it, while its child controls
    // still get theirs.
    setInterceptsMouseClicks (false, true);
    setName (name);

    meter = meterFor (node);
    meter->setWantsKeyboardFocus (false);
    addAndMakeVisible (*meter);

    addAndMakeVisible (panSlider);
    panSlider.setBounds (35, 90, 20, 20);

    if (auto* pan = panSlider.getMidiParam())
        pan->setDefaultValue (0.0f);

    muteButton.setConnectedEdges (0);
    muteButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (muteButton);

    addAndMakeVisible (soloButton);
    soloButton.setConnectedEdges (0);
    // Must follow addAndMakeVisible, which would show the button again.
    soloButton.setVisible (node != nullptr && node->soloEnabled);

    addAndMakeVisible (label);
    label.setEditable (true, false, false);
    label.setWantsKeyboardFocus (false);
    label.setName ("node label");

    startTimer (fadeIntervalMs);
    // Comes last because it calls resized(), which dereferences the meter.
    setSize (stripWidth, 100);
}

AudioNodeUI::~AudioNodeUI()
{
    stopTimer();
}

void AudioNodeUI::resized()
{
    // Kept before setSize, which calls resized() again at once if the width changes. That inner
    // pass finishes first, so the layout for the requested width is the one that stays.
    const auto widthBefore = getWidth(), h = getHeight();
    setSize (stripWidth, h);

    if (widthBefore < meterOnlyWidth)
    {
        meter->setBounds (2, 30, stripWidth - 4, 100);
        label.setVisible (false);
        return;
    }

    label.setVisible (true);
    label.setBounds (4, 4, stripWidth - 8, 17);

    const auto top = (float) label.getBottom() + 4.0f;
    // For a height of 150 the label ends at 21, top is 25 and the meter is 121 high.
    meter->setBounds (5, (int) top, (int) (0.4f * (float) widthBefore), (int) ((float) h - top - 4.0f));

    const auto gap = stripWidth - meter->getX() - meter->getWidth();
    panSlider.setBounds ((int) ((float) meter->getRight() + 1.5f), meter->getY(), gap - 3, gap - 3);

    // Centres the buttons in the gap: 40 pixels give an inset of 10 and a side of 20.
    const auto inset = (int) (0.25f * (float) gap), side = (int) (0.5f * (float) gap);
    muteButton.setBounds (meter->getRight() + inset, panSlider.getBottom(), side, side);
    soloButton.setBounds (meter->getRight() + inset, muteButton.getBottom(), side, side);
}

void AudioNodeUI::timerCallback()
{
    const auto current = findColour (StyleSheet::schemeTextId);
    // Read from the default look-and-feel because setColour below overrides this component's own
    // colour; a target derived from that would darken further with every tick.
    const auto base = juce::LookAndFeel::getDefaultLookAndFeel().findColour (StyleSheet::schemeTextId);
    const auto target = juce::Colour::fromFloatRGBA (base.getFloatRed() * fadeTargetLevel, base.getFloatGreen() * fadeTargetLevel,
                                                     base.getFloatBlue() * fadeTargetLevel, base.getFloatAlpha());

    setColour (StyleSheet::schemeTextId, current.interpolatedWith (target, fadeStep));

    if (std::abs (current.getHue() - target.getHue()) < fadeHueTolerance)
        stopTimer();

    repaint();
}

juce::String AudioNodeUI::getTooltip()
{
    return "Mixing Control\nThe typical mixing controls for an audio node, see the mixer for more";
}
