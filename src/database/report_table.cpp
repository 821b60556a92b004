/*
 * Keeps a grid of strings in one vector and fills such a grid with the scores of a run. SetSize
 * must come first, as a new table has no cells and each access is checked against the current
 * size. makeScoreTable splits the header texts, gathers the named condition blocks to learn the
 * row count, then sizes the table and fills it with copies, so the result does not depend on the
 * record afterwards.
 */
#include "database/report_table.h"

#include "platform/string_table.h"

#include <algorithm>
#include <stdexcept>

namespace vokarin {

void ReportTable::SetSize(int rows, int columns) {
    // The check comes before any member changes, so a refused size leaves the table as it was.
    if (rows < 0 || columns < 0 || columns > kReportMaxColumns)
        throw std::invalid_argument("report table size");
    rows_ = rows;
    columns_ = columns;
    cells_.assign(static_cast<size_t>(rows) * columns, std::string());
    widths_.assign(columns, 0);
}

size_t ReportTable::index(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        throw std::invalid_argument("report table cell");
    // With 8 columns, row 2 and column 3 give 2 * 8 + 3 = 19.
    return static_cast<size_t>(row) * columns_ + column;
}

std::string& ReportTable::Cell(int row, int column) {
    return cells_[index(row, column)];
}

const std::string& ReportTable::Cell(int row, int column) const {
    return cells_[index(row, column)];
}

int& ReportTable::Width(int column) {
    if (column < 0 || column >= columns_)
        throw std::invalid_argument("report table column");
    return widths_[column];
}

int ReportTable::Width(int column) const {
    // Shares the range check of the other overload, which only reads; the int goes back by value,
    // so a const table stays unchanged.
    return const_cast<ReportTable*>(this)->Width(column);
}

ReportTable makeScoreTable(const RunRecord& record) {
    constexpr int kColumns = 8;
    constexpr int kMinimumWidths[kColumns] = {16, 8, 10, 12, 6, 6, 8, 8};

    std::vector<std::string> headers;
    std::string all = loadString(ScoreTableHeaders);
    for (size_t start = 0;;) {
        size_t end = all.find('\n', start);
        // For the last text `end` is npos and substr takes all that is left. An empty string still
        // gives one empty header.
        headers.push_back(all.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Missing headers become empty and extra ones are dropped, so headers[c] exists for each
    // column below.
    headers.resize(kColumns);

    std::vector<const ConditionBlock*> named;
    for (const ConditionBlock& b : record.conditions)
        if (b.name[0] != 0)
            named.push_back(&b);

    ReportTable table;
    table.SetSize(static_cast<int>(named.size()) + 1, kColumns);
    for (int c = 0; c < kColumns; ++c) {
        table.Cell(0, c) = headers[c];
        // In the first column a header of 5 characters gives max(5, 16) + 4 = 20, and one of 20
        // characters gives 24.
        table.Width(c) = std::max(static_cast<int>(headers[c].size()), kMinimumWidths[c]) + 4;
    }
    for (size_t r = 0; r < named.size(); ++r) {
        const ConditionBlock& b = *named[r];
        const char* cells[kColumns] = {b.name, b.targets, b.omissions,    b.errors,
                                       b.rt1,  b.rt2,     b.rt1Deviation, b.rt2Deviation};
        for (int c = 0; c < kColumns; ++c)
            table.Cell(static_cast<int>(r) + 1, c) = cells[c];
    }
    return table;
}

} // namespace vokarin
