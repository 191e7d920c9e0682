#include "ui/sampler/WaveformComboBox.h"

#include "base/style/IconSet.h"
#include "base/style/StyleSheet.h"
#include "ui/sampler/WaveShapeIcons.h"

namespace
{
    /** The stroke the pictures are drawn with before the box sets its own. */
    constexpr float pictureStroke = 3.0f;
}

WaveformComboBox::WaveformComboBox (const juce::String& name)
    : VL_IconComboBox (name)
{
    rebuildIcons();
}

WaveformComboBox::~WaveformComboBox() = default;

void WaveformComboBox::resized()
{
    VL_IconComboBox::resized();
    rebuildIcons();
}

void WaveformComboBox::rebuildIcons()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    clearIcons();

    juce::DrawablePath picture;
    picture.setStrokeThickness (pictureStroke);

    for (const auto& shape : WaveShapeIcons::drawShapes (shapeSource, getWidth(), getHeight()))
    {
        picture.setPath (shape);
        addIcon (picture);
    }

    // The random walk has no fixed outline; the style sheet's noise icon stands for it.
    auto* sheet = dynamic_cast<StyleSheet*> (&getLookAndFeel());
    const auto* noise = sheet != nullptr ? sheet->getIcon (IconSet::noise) : nullptr;
    picture.setPath (noise != nullptr ? noise->getPath() : juce::Path());
    addIcon (picture);

    repaint();
}
