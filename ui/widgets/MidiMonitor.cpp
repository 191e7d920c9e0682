/*
 * Shows the shared MIDI log, which this view only reads, as a list, a single line or a
 * placeholder. The timer compares the log's newest entry with the one last noted and asks for a
 * repaint on a difference; paint() then fetches the messages afresh. Both paint() and mouseDown()
 * count rows by age through newest(), so a click picks from the log as it stands at that moment,
 * and the pick is kept as a message rather than a row number.
 */
#include "ui/widgets/MidiMonitor.h"

#include "base/style/StyleSheet.h"

namespace
{
    const juce::String placeholderText { "last message received" };
    constexpr juce::uint8 placeholderAlpha = 128;
    constexpr float placeholderFontHeight = 12.0f;
    constexpr int rowInset = 4, rowTextHeight = 22;
    constexpr float outlineThickness = 2.0f;

    bool isNote (const juce::MidiMessage& m)    { return m.isNoteOnOrOff(); }
}

MidiMonitor::MidiMonitor()
{
    startTimer (repaintIntervalMs);
}

MidiMonitor::~MidiMonitor()
{
    stopTimer();
}

void MidiMonitor::timerCallback()
{
    // The time stamp tells a new message from the old one even where the write index reads the
    // same. The first tick always repaints, as nothing has been noted yet.
    if (shownNewest.changeTo (sharedData->recentMidiMessages.getWriteIndex(), newest (0).getTimeStamp()))
        repaint();
}

bool MidiMonitor::logIsEmpty() const
{
    // The log starts with every slot holding its placeholder and the write index at 0: until a
    // message comes in, the slot before the index still holds the placeholder.
    const auto& ring = sharedData->recentMidiMessages;
    const auto last = ring.getMessage (RecentMidiRing::size - 1);
    const auto placeholder = MySharedData::midiLogPlaceholder();
    // An index of 0 does not settle it alone, so the bytes decide; comparing the sizes first keeps
    // memcmp within both messages.
    return ring.getWriteIndex() == 0 && last.getRawDataSize() == placeholder.getRawDataSize()
        && std::memcmp (last.getRawData(), placeholder.getRawData(), (size_t) placeholder.getRawDataSize()) == 0;
}

juce::MidiMessage MidiMonitor::newest (int age) const
{
    const auto& ring = sharedData->recentMidiMessages;
    // In C++ the remainder of a negative number is negative, hence the added size and second
    // remainder: with the index at 0, age 0 gives -1 and so the last slot, size - 1.
    const auto slot = ((ring.getWriteIndex() - 1 - age) % RecentMidiRing::size + RecentMidiRing::size) % RecentMidiRing::size;
    return ring.getMessage (slot);
}

bool MidiMonitor::matches (const juce::MidiMessage& row, const juce::MidiMessage& picked)
{
    if (row.isController() && picked.isController())
        return row.getChannel() == picked.getChannel() && row.getControllerNumber() == picked.getControllerNumber();

    if (isNote (row) && isNote (picked))
        return row.getChannel() == picked.getChannel() && row.getNoteNumber() == picked.getNoteNumber();

    // Controller values, velocities and on or off play no part above. Other kinds of message match
    // nothing, not even themselves, nor does the empty message held before the first pick.
    return false;
}

void MidiMonitor::mouseDown (const juce::MouseEvent& e)
{
    if (logIsEmpty())
        return;

    // With rows 20 px high, a press at y = 45 picks age 2, the third row.
    const auto row = juce::roundToInt (e.position.y) / rowHeight;

    if (row >= 0 && row < RecentMidiRing::size)
        selectedMessage = newest (row);
}

void MidiMonitor::paintPlaceholder (juce::Graphics& g)
{
    g.setColour (findColour (StyleSheet::schemeTextId).withAlpha (placeholderAlpha));
    g.setFont (juce::Font (placeholderFontHeight, juce::Font::italic));
    g.drawText (placeholderText, getLocalBounds(), juce::Justification::centred, true);
}

void MidiMonitor::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    g.fillAll (findColour (StyleSheet::schemeDeepBackgroundId));

    if (logIsEmpty())
    {
        paintPlaceholder (g);
    }
    else if (h < smallestListHeight)
    {
        g.setColour (findColour (StyleSheet::schemeTextId));
        g.drawText (newest (0).getDescription(), getLocalBounds(), juce::Justification::centred, true);
    }
    else
    {
        for (int r = 0; r < numRows; ++r)
        {
            const auto message = newest (r);
            g.setColour (findColour (matches (message, selectedMessage) ? StyleSheet::schemeAccentId : StyleSheet::schemeTextId));
            g.drawText (message.getDescription(), juce::Rectangle<int> (rowInset, r * rowHeight, w - 2 * rowInset, rowTextHeight),
                        juce::Justification::centredLeft, true);
        }
    }

    g.setColour (findColour (StyleSheet::schemeRaisedId));
    g.drawRect (getLocalBounds().toFloat(), outlineThickness);
}
