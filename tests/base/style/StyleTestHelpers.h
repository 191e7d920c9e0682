#pragma once

#include "base/style/StyleSheet.h"

#include <gtest/gtest.h>

#include <vector>

/** Every program colour id from the first to the last, including the unused ones. */
inline std::vector<int> allSchemeIds()
{
    std::vector<int> ids;

    for (int id = StyleSheet::schemeBackgroundId; id <= StyleSheet::schemeDeepBackgroundId; ++id)
        ids.push_back (id);

    return ids;
}

/** A sample of the framework colour ids the style sheet sets. */
inline std::vector<int> sampleFrameworkIds()
{
    return { juce::ResizableWindow::backgroundColourId, juce::TextEditor::highlightColourId,
             juce::ListBox::backgroundColourId, juce::TreeView::oddItemsColourId,
             juce::TreeView::evenItemsColourId, juce::ScrollBar::thumbColourId,
             juce::ComboBox::arrowColourId, juce::TabbedButtonBar::frontTextColourId,
             juce::TabbedButtonBar::frontOutlineColourId, juce::PopupMenu::headerTextColourId,
             juce::Slider::textBoxOutlineColourId, juce::TextButton::buttonColourId,
             juce::TextButton::buttonOnColourId, juce::HyperlinkButton::textColourId,
             juce::TooltipWindow::outlineColourId, juce::Label::outlineColourId };
}

/** The colours a style sheet answers for the given ids (0 for an id it holds no value for). */
inline std::vector<juce::uint32> coloursOf (const StyleSheet& sheet, const std::vector<int>& ids)
{
    std::vector<juce::uint32> argb;

    for (auto id : ids)
        argb.push_back (sheet.isColourSpecified (id) ? sheet.findColour (id).getARGB() : 0u);

    return argb;
}

/** HSB components compared with the tolerance of one 8-bit step. */
constexpr float hsbTolerance = 1.0f / 255.0f;

inline void expectSameArgb (juce::Colour actual, juce::Colour expected, int tolerance = 1)
{
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toString() << " vs " << expected.toString();
}
