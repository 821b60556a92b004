// A table of texts for a report: rows x columns cells stored row by row and
// the width of each column in characters. The RTF writer prints it.
#pragma once

#include "database/run_record.h"

#include <string>
#include <vector>

namespace vokarin {

constexpr int kReportMaxColumns = 32;

class ReportTable {
  public:
    std::string title;

    // Discards every cell and makes rows x columns empty ones (and columns
    // widths of 0). std::invalid_argument for a negative size or more than
    // 32 columns.
    void SetSize(int rows, int columns);
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

    // std::invalid_argument outside the table.
    std::string& Cell(int row, int column);
    const std::string& Cell(int row, int column) const;
    int& Width(int column);
    int Width(int column) const;

  private:
    size_t index(int row, int column) const;

    int rows_ = 0;
    int columns_ = 0;
    std::vector<std::string> cells_;
    std::vector<int> widths_;
};

// The report's score table of a decoded run: a header row from string 65264,
// then one row per condition with a name, in block order: name, targets,
// omissions, errors, first and second reaction time, their deviations.
ReportTable makeScoreTable(const RunRecord& record);

} // namespace vokarin
