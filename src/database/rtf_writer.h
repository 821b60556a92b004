// Writes a ReportTable as a small Rich Text Format document: a header with a
// fixed font and colour table (code page 1251, a Cyrillic font), one
// bordered table 9600 twips wide whose columns share the width in proportion
// to their widths in characters plus two, and a trailer. Lines end in CR LF.
// Cell texts are Windows-1251 bytes, copied as they are except that '\',
// '{' and '}' are escaped.
//
// Use: Open, WriteHeader, WriteTable, WriteTrailer, Close. Write errors
// throw FileException.
#pragma once

#include "database/report_table.h"
#include "platform/file.h"

#include <functional>
#include <string>
#include <vector>

namespace vokarin {

enum class RtfVerticalAlignment : int { Centre = 0, Top = 1, Bottom = 2 };

class CRtfWriter {
  public:
    // Creates or empties `path` for this process alone; false when it
    // cannot, with no message.
    bool Open(const std::string& path);
    void WriteHeader();
    void WriteTable(const ReportTable& table);
    void WriteTrailer();
    void Close();
    bool IsOpen() const { return file_.isOpen(); }

    // The right edge of each cell in twips for columns of these widths.
    static std::vector<int> CellEdges(const std::vector<int>& widths);
    // `text` with '\', '{' and '}' escaped.
    static std::string EscapeText(const std::string& text);
    // Open, WriteHeader, WriteTable, WriteTrailer, Close: a whole document of
    // one table, written beside `path` and renamed into place. A file that
    // cannot be made or must not be replaced (read-only, hard-linked) and a
    // write error throw FileException and leave at `path` what was there
    // before; false when the partial file made cannot be opened again.
    bool WriteDocument(const std::string& path, const ReportTable& table);
    // The same for several tables in one document, each made so that a word
    // processor inserting the document makes of every table what it makes of
    // a document of that table alone. Between two tables, an empty paragraph
    // holds a bookmark named TableMark(n) (n = 2, 3, ...: the number of the
    // table after it), the place for what goes between them.
    bool WriteDocument(const std::string& path, const std::vector<const ReportTable*>& tables);
    static std::string TableMark(size_t number);

  private:
    void startRow();
    void endRow();
    void endTable();
    void writeFileHeader();
    void writeTextSettings();
    void writeTables(const std::vector<const ReportTable*>& tables);
    bool writeWhole(const std::string& path, const std::function<void()>& write);
    void put(const std::string& piece) { file_.writeString(piece); }

    StdioFile file_;
    int rowHeight_ = 298;
    int leftIndent_ = 0;
    RtfVerticalAlignment alignment_ = RtfVerticalAlignment::Centre;
    int shadingIndex_ = 0;
    bool borders_ = true;
    std::vector<int> edges_;
    bool rowOpen_ = false;
};

} // namespace vokarin
