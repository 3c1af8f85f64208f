/*
 * Reads the golden parameter table, a tab-separated file in KEL2_GOLDEN_DIR, into rows, and lets
 * tests find a parameter's index by its id.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>
#include <vector>

// One row of tests/golden/param_table.tsv.
struct GoldenParamRow
{
    int index = 0;
    juce::String id, name;
    float end = 0.0f, interval = 0.0f, defaultValue = 0.0f;
};

inline std::vector<GoldenParamRow> readGoldenParamTable()
{
    std::vector<GoldenParamRow> rows;
    juce::StringArray lines;
    juce::File (KEL2_GOLDEN_DIR).getChildFile ("param_table.tsv").readLines (lines);

    for (int i = 1; i < lines.size(); ++i)
    {
        const auto cells = juce::StringArray::fromTokens (lines[i], "\t", "");
        if (cells.size() < 6)
            continue;

        // Cells are taken as index, id, name, end, interval and default, in that order.
        rows.push_back ({ cells[0].getIntValue(), cells[1], cells[2], cells[3].getFloatValue(),
                          cells[4].getFloatValue(), cells[5].getFloatValue() });
    }

    return rows;
}

// The index of the row with this id, so that tests name parameters rather than count them.
inline int goldenParamIndex (const juce::String& id)
{
    // The table is read once, on the first lookup, and kept; an id not found throws
    // std::out_of_range.
    static const auto rows = readGoldenParamTable();

    for (const auto& row : rows)
        if (row.id == id)
            return row.index;

    throw std::out_of_range (("no parameter " + id).toStdString());
}
