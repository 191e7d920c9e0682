#include "ui/deck/QL_Info.h"

#include "base/style/StyleSheet.h"

namespace
{
    // Bands are this high unless the strip is too low for three of them.
    constexpr int fullRowHeight = 17;
    constexpr int rowGap = 2;

    const juce::String timeText { "- 0:0:0" };
}

QL_Info::QL_Info (juce::Component* ownerComponent)
    : owner (ownerComponent)
{
}

QL_Info::~QL_Info() = default;

int QL_Info::rowHeight (int h) noexcept
{
    return h / 3 < fullRowHeight + rowGap ? h / 3 - rowGap : fullRowHeight;
}

int QL_Info::firstRowTop (int h) noexcept
{
    return (int) ((float) (h / 2) - 1.5f * (float) rowHeight (h));
}

void QL_Info::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto r = rowHeight (getHeight());
    const auto y0 = firstRowTop (getHeight());

    if (r <= 0 || w <= 0)
        return;

    g.setFont (juce::Font ((float) juce::jmax (1, r - 2)));

    const juce::String texts[] { "-", "-", timeText };

    for (int row = 0; row < 3; ++row)
    {
        const auto top = y0 + row * (r + rowGap);
        g.setColour (findColour (StyleSheet::schemeBackgroundId));
        g.fillRect (0, top, w, r);

        // The time line starts at the left edge; the names keep two pixels clear of it.
        g.setColour (findColour (StyleSheet::schemeTextId));
        g.drawText (texts[row], juce::Rectangle<int> (row < 2 ? 2 : 0, top + 1, w / 2, r), juce::Justification::centred, true);
    }
}
