// The columns of the library table: their set-up and widths, the text a cell shows, sorting
// and the row backgrounds.

#include "ui/online/ValueTreeTable.h"

#include "base/style/DrawingHelpers.h"
#include "base/style/StyleSheet.h"

namespace
{
    // Columns made from the first row of a tree given at construction.
    constexpr int firstRowColumnWidth = 150, firstRowColumnMaximum = 300;

    // Columns of `setColumns` and `addColumnsFromRow`: the widest a measured base may ask for,
    // the room `setColumns` adds, and the widest a user may drag them.
    constexpr int widestBase = 200, setColumnsPadding = 10, columnMaximum = 250, textPadding = 8;

    // A column is never narrower than its title at this scale.
    constexpr float titleScale = 1.5f;

    // The widths `setColumns` asks of columns 1, 2 and 3.
    constexpr int requestedWidths[] = { 120, 65, 70 };

    // The narrowest measured text of an auto-sized column; artist and title columns are fixed.
    constexpr int narrowestAutoText = 20, artistAutoWidth = 100, titleAutoWidth = 130;

    // An even row is laid over with black or white at this opacity.
    constexpr float evenRowContrast = 0.1f;

    struct BaseWidth
    {
        const char* name;
        int width;
    };

    constexpr BaseWidth setColumnsBaseWidths[] = { { "name", 85 }, { "title", 100 }, { "group", 40 }, { "price", 50 },
                                                   { "artist", 200 }, { "producer", 200 }, { "user", 100 } };

    // Names whose `addColumnsFromRow` column starts at a fixed width instead of its value's.
    const juce::StringArray fixedWidthRowNames { "name", "title", "artist", "producer", "user" };
    constexpr int fixedRowBaseWidth = 100;

    // Where a column's missing value is looked for, in order.
    const juce::StringArray presetNameFields { "preset", "preset_name", "presetName" };
    const juce::StringArray creatorFields { "producer", "artist", "producer_name", "username", "user_name" };
    const juce::StringArray creatorColumns { "creator", "user", "user_name", "producer", "artist" };
    const juce::StringArray packFields { "pack_name", "pack_subdir" };
    const juce::StringArray groupFields { "group_subdir", "group_name", "group" };

    const juce::String missingValue ("-");

    int textWidth (const juce::String& text)
    {
        return (int) std::ceil (juce::Font().getStringWidthFloat (text));
    }

    int scaledWidth (const juce::String& name)
    {
        return (int) ((float) textWidth (name) * titleScale);
    }

    /** A column's width: the scaled title when the base is narrower, else the base, at most `widestBase`. */
    int columnWidth (int base, const juce::String& name)
    {
        const auto scaled = scaledWidth (name);
        return base < scaled ? scaled : juce::jmin (base, widestBase);
    }

    /** The part of the name before its first "_". */
    juce::String titleOf (const juce::String& name)
    {
        return name.upToFirstOccurrenceOf ("_", false, false);
    }

    /** The first of the fields the row has, as text; the value unchanged when it has none. */
    juce::String firstPresent (const juce::ValueTree& row, const juce::StringArray& fields, const juce::String& value)
    {
        for (const auto& field : fields)
            if (row.hasProperty (field))
                return row[juce::Identifier (field)].toString();

        return value;
    }

    juce::String withLeadingZero (int n)
    {
        return (n < 10 ? "0" : "") + juce::String (n);
    }

    juce::String lengthText (int seconds)
    {
        const auto hours = seconds / 3600;
        const auto minutes = seconds / 60 - hours * 60;
        const auto rest = withLeadingZero (minutes) + ":" + withLeadingZero (seconds % 60);
        return hours != 0 ? juce::String (hours) + ":" + rest : rest;
    }

    juce::String priceText (const juce::ValueTree& row, const juce::var& value)
    {
        if ((bool) row.getProperty ("owned", false) || value.toString() == missingValue)
            return "Owned";

        const auto price = (double) value;

        if (price == 0.0)
            return "Owned";

        if (price == std::floor (price))
            return "$" + juce::String ((juce::int64) price);

        return "$" + juce::String (price, 2);
    }

    /** The row's property of that name, else its child of that type's first property. */
    juce::var rawValue (const juce::ValueTree& row, const juce::String& key)
    {
        if (key.isEmpty())
            return missingValue;

        const juce::Identifier id (key);

        if (row.hasProperty (id))
            return row[id];

        if (const auto child = row.getChildWithName (id); child.isValid())
            return child.getNumProperties() > 0 ? child[child.getPropertyName (0)] : juce::var (missingValue);

        return missingValue;
    }
}

//==============================================================================
void ValueTreeTable::setColumns (const juce::StringArray& names)
{
    auto& header = table.getHeader();
    header.removeAllColumns();

    for (int i = 0; i < names.size(); ++i)
    {
        const auto& name = names[i];
        hiddenColumnNames.removeString (name);

        auto base = textWidth (name) + textPadding;

        for (const auto& entry : setColumnsBaseWidths)
            if (name.equalsIgnoreCase (entry.name))
                base = entry.width;

        const auto w = columnWidth (base, name) + setColumnsPadding;
        header.addColumn (titleOf (name), i + 1, w, w, columnMaximum);
    }

    for (int id = 1; id <= (int) std::size (requestedWidths); ++id)
        header.setColumnWidth (id, requestedWidths[id - 1]);

    // A column being resized or dragged has the mouse button held on the header.
    if (header.isStretchToFitActive() && header.getWidth() > 0 && ! header.isMouseButtonDown())
        header.resizeAllColumnsToFit (header.getWidth());
}

void ValueTreeTable::addColumnsFromRow (const juce::ValueTree& row)
{
    for (int k = row.getNumProperties(); --k >= 0;)
    {
        const auto name = row.getPropertyName (k).toString();

        if (hiddenColumnNames.contains (name))
            continue;

        const auto base = (fixedWidthRowNames.contains (name, true) ? fixedRowBaseWidth : textWidth (row[row.getPropertyName (k)].toString()))
                              + textPadding;
        const auto w = columnWidth (base, name);
        table.getHeader().addColumn (titleOf (name), k + 1, w, w, columnMaximum);
    }
}

void ValueTreeTable::addColumnsOfFirstChild()
{
    const auto first = tableTree.getChild (0);

    for (int i = 0; i < first.getNumProperties(); ++i)
        table.getHeader().addColumn (first.getPropertyName (i).toString(), i + 1, firstRowColumnWidth,
                                     firstRowColumnWidth, firstRowColumnMaximum);
}

//==============================================================================
juce::String ValueTreeTable::getCellText (const juce::ValueTree& row, const juce::String& columnTitle)
{
    const auto key = columnTitle.equalsIgnoreCase ("user") ? juce::String ("user_name") : columnTitle;
    const auto value = rawValue (row, key);
    auto text = value.toString();

    if (key.equalsIgnoreCase ("name") && text == missingValue)
        text = row["title"].toString();
    else if (key.equalsIgnoreCase ("preset") && text == missingValue)
        text = firstPresent (row, presetNameFields, text);
    else if (key.equalsIgnoreCase ("bpm"))
        text = juce::String ((int) value);
    else if (key.equalsIgnoreCase ("price"))
        text = priceText (row, value);
    else if (key.equalsIgnoreCase ("length"))
        text = lengthText ((int) value);
    else if (creatorColumns.contains (key, true) && text.equalsIgnoreCase (missingValue))
        text = firstPresent (row, creatorFields, text);
    else if (key.equalsIgnoreCase ("pack"))
        text = firstPresent (row, packFields, text);
    else if (key.equalsIgnoreCase ("group"))
        text = firstPresent (row, groupFields, text);

    return capitaliseFirstLetter (text);
}

//==============================================================================
void ValueTreeTable::sortOrderChanged (int newSortColumnId, bool)
{
    if (newSortColumnId == 0)
        return;

    if (newSortColumnId == sortColumnId)
        sortForwards = ! sortForwards;

    sortColumnId = newSortColumnId;
    sorter.setSortProperty (table.getHeader().getColumnName (newSortColumnId).toLowerCase(), sortForwards);
    tableTree.sort (sorter, nullptr, false);

    if (tableTree.getNumChildren() >= 2)
        refreshList();
}

int ValueTreeTable::getColumnAutoSizeWidth (int columnId)
{
    const auto title = table.getHeader().getColumnName (columnId);

    if (title.containsIgnoreCase ("artist"))
        return artistAutoWidth;

    if (title.containsIgnoreCase ("title"))
        return titleAutoWidth;

    auto widest = narrowestAutoText;

    for (const auto& row : tableTree)
        widest = juce::jmax (widest, textWidth (getCellText (row, title)));

    return widest + textPadding;
}

void ValueTreeTable::paintRowBackground (juce::Graphics& g, int rowNumber, int, int, bool rowIsSelected)
{
    const auto base = findColour (StyleSheet::schemePanelId);

    if (rowIsSelected)
        g.fillAll (base.interpolatedWith (findColour (StyleSheet::schemeAccentId), 0.5f));
    else
        g.fillAll (rowNumber % 2 != 0 ? base : base.contrasting (evenRowContrast));
}
