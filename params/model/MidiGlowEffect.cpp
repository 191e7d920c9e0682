/*
 * Paints three layers whose order matters: the blurred glow, the control over it, then the capped
 * tint on top.
 */
#include "params/model/MidiGlowEffect.h"

void MidiGlowEffect::applyEffect (juce::Image& sourceImage, juce::Graphics& destContext, float scaleFactor, float alpha)
{
    juce::Image blurred (sourceImage.getFormat(), sourceImage.getWidth(), sourceImage.getHeight(), true);

    // At scale 1 and radius 2 this is 4 cells a side; the floor of 1 keeps the kernel from being
    // empty.
    juce::ImageConvolutionKernel kernel (juce::jmax (1, juce::roundToInt (scaleFactor * radius * 2.0f)));
    kernel.createGaussianBlur (radius);

    // A stronger kernel than a plain blur: the glow spreads visibly beyond the control.
    for (auto y = 0; y < kernel.getKernelSize(); ++y)
        for (auto x = 0; x < kernel.getKernelSize(); ++x)
            kernel.setKernelValue (x, y, kernel.getKernelValue (x, y) * radius);

    kernel.applyToImage (blurred, sourceImage, sourceImage.getBounds());

    destContext.setColour (colour.withMultipliedAlpha (alpha));
    // With true, only the blur's alpha is used, as a mask filled with the glow colour.
    destContext.drawImageAt (blurred, 0, 0, true);

    destContext.setOpacity (alpha);
    destContext.drawImageAt (sourceImage, 0, 0);

    if (colour.getFloatAlpha() > 0.0f)
        destContext.fillAll (colour.withAlpha (juce::jmin (colour.getFloatAlpha(), largestTintAlpha)));
}
