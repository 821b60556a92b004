/*
 * Builds an RTF document as a run of text pieces that put hands to file_. The WriteDocument
 * overloads go through writeWhole, which opens a partial file, runs the given writing steps,
 * closes it and only then commits it. WriteTable sets the layout members and edges_ first, because
 * startRow reads them for each row. startRow and endRow share rowOpen_, so a row is ended before
 * the next begins, and endTable ends the last. The file header must come first: the font and
 * colour numbers used in the rows refer to its tables.
 */
#include "database/rtf_writer.h"

#include "platform/partial_file.h"

#include <cerrno>
#include <cmath>

namespace vokarin {
namespace {

// At 1440 twips to the inch this is 6 2/3 inches; the last edge that CellEdges returns is exactly
// this value.
constexpr int kTableWidthTwips = 9600;

struct Rgb {
    int r, g, b;
};

// Position is meaning here: the written table opens with an empty entry, colour 0, so the first
// triple is colour 1 and the last is colour 31. Inserting an entry renumbers those after it.
constexpr Rgb kColours[] = {
    {0, 0, 0},       {0, 0, 255},     {0, 255, 255},   {0, 255, 0},     {255, 0, 255},
    {255, 0, 0},     {255, 255, 0},   {255, 255, 255}, {0, 0, 128},     {0, 128, 128},
    {0, 128, 0},     {128, 0, 128},   {128, 0, 0},     {128, 128, 0},   {128, 128, 128},
    {192, 192, 192}, {243, 243, 243}, {230, 230, 230}, {224, 224, 224}, {217, 217, 217},
    {204, 204, 204}, {179, 179, 179}, {166, 166, 166}, {160, 160, 160}, {153, 153, 153},
    {140, 140, 140}, {234, 234, 234}, {221, 221, 221}, {178, 178, 178}, {150, 150, 150},
    {119, 119, 119},
};
static_assert(sizeof kColours / sizeof kColours[0] == 31);

} // namespace

bool CRtfWriter::Open(const std::string& path) {
    // A document that broke off inside a row leaves this set; the next startRow would then begin
    // the new file's table with a stray \row.
    rowOpen_ = false;
    return file_.open(path, File::Write | File::Create | File::ShareExclusive);
}

void CRtfWriter::Close() {
    if (file_.isOpen())
        file_.close();
}

void CRtfWriter::WriteHeader() {
    writeFileHeader();
    writeTextSettings();
}

void CRtfWriter::writeFileHeader() {
    // The brace opened here stays open across the whole document; WriteTrailer or the end of
    // writeTables closes it. The code page named here is what makes the unescaped Windows-1251
    // bytes of the cells readable.
    put("{\\rtf1\\ansi\\ansicpg1251\\uc1\\deff0\\deflang1033\\deflangfe1049");
    put("\n\n");
    put(" {\\fonttbl\n"
        " {\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}\n"
        " {\\f30\\froman\\fcharset238\\fprq2 Times New Roman CE;}\n"
        " {\\f31\\froman\\fcharset204\\fprq2 Times New Roman Cyr;}\n"
        "}\n");
    put("\n");
    std::string colours = "{\\colortbl;";
    for (const Rgb& c : kColours)
        colours += "\\red" + std::to_string(c.r) + "\\green" + std::to_string(c.g) + "\\blue" +
                   std::to_string(c.b) + ";";
    colours += " }";
    put(colours);
    put("\n");
    put("\\margr2160");
}

void CRtfWriter::writeTextSettings() {
    put("\\pard\\plain\\outlinelevel0\\adjustright\n");
    put("\n");
    // \fs counts half points, so this is 12 point text in font 31, the Cyrillic entry of the font
    // table.
    put("\\plain\\fs24\\ql\\f31 ");
    put("\n");
}

// Edges come from the running sum, not from rounded column widths, so rounding errors do not add
// up. Widths 8 and 18 weigh 10 and 20 of 30, which gives the edges 3200 and 9600. No widths give
// no edges, and nothing is divided.
std::vector<int> CRtfWriter::CellEdges(const std::vector<int>& widths) {
    long long total = 0;
    for (int w : widths)
        total += w + 2;
    std::vector<int> edges;
    long long running = 0;
    for (size_t k = 0; k < widths.size(); ++k) {
        running += widths[k] + 2;
        // Widths that add up to nothing share the table equally.
        double share = total > 0 ? static_cast<double>(running) / static_cast<double>(total)
                                 : static_cast<double>(k + 1) / static_cast<double>(widths.size());
        edges.push_back(static_cast<int>(std::lround(kTableWidthTwips * share)));
    }
    return edges;
}

std::string CRtfWriter::EscapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '{' || c == '}')
            out += '\\';
        out += c;
    }
    return out;
}

// Does nothing without an open row, so startRow can call it before the first row and endTable
// after a table of no rows.
void CRtfWriter::endRow() {
    if (!rowOpen_)
        return;
    put("\\pard\\nowidctlpar\\widctlpar\\intbl\\adjustright");
    put("{\\row}");
    rowOpen_ = false;
}

void CRtfWriter::startRow() {
    endRow();
    // \trowd resets the row properties to their defaults, so the full definition is repeated for
    // each row.
    put("\\trowd");
    put("\n");
    put("\\trrh" + std::to_string(rowHeight_));
    put("\n");
    put("\\trleft" + std::to_string(leftIndent_));
    put("\n");
    if (borders_) {
        for (const char* side : {"l", "r", "t", "b", "h", "v"})
            put(std::string("\\trbrdr") + side + "\\brdrs\\brdrw10 ");
        put("\n");
    }
    // Indexed by the value of RtfVerticalAlignment, so the order must follow that enum: centre,
    // top, bottom.
    static const char* const kAlignments[] = {"\\clvertalc", "\\clvertalt", "\\clvertalb"};
    for (int edge : edges_) {
        put(kAlignments[static_cast<int>(alignment_)]);
        for (const char* side : {"l", "r", "t", "b"})
            put(std::string("\\clbrdr") + side + (borders_ ? "\\brdrs\\brdrw10 " : "\\brdrnone "));
        // Colour 0 is the empty entry of the colour table, which leaves the cell in the automatic
        // colour.
        put("\\clcbpat" + std::to_string(shadingIndex_));
        put("\\cltxlrtb ");
        // \cellx completes one cell definition, so the alignment, borders and shading must be
        // written before it. It takes the right edge, not the width.
        put("\\cellx" + std::to_string(edge));
        put("\n");
    }
    put("\\pard \\nowidctlpar\\widctlpar\\intbl\\adjustright");
    put("\n");
    rowOpen_ = true;
}

void CRtfWriter::endTable() {
    endRow();
    // \pard without \intbl takes the text that follows out of the table.
    put("\\pard\\qc\\nowidctlpar\\widctlpar\\adjustright");
    put("{\\plain \\pard \\lang1033}");
}

void CRtfWriter::WriteTable(const ReportTable& table) {
    // In twips, 14.9 points. A positive \trrh is a least height, so a row can still grow with its
    // text.
    rowHeight_ = 298;
    leftIndent_ = 0;
    alignment_ = RtfVerticalAlignment::Centre;
    shadingIndex_ = 0;
    borders_ = true;
    std::vector<int> widths;
    for (int c = 0; c < table.Columns(); ++c)
        widths.push_back(table.Width(c));
    edges_ = CellEdges(widths);

    for (int r = 0; r < table.Rows(); ++r) {
        startRow();
        for (int c = 0; c < table.Columns(); ++c) {
            // The first column is left-aligned, the others centred. Each cell ends in one \cell,
            // and their number in a row must equal that of the \cellx definitions; both follow
            // from Columns().
            put(c == 0 ? "{\\plain\\fs24\\ql\\f31 " : "{\\plain\\fs24\\qc\\f31 ");
            put(EscapeText(table.Cell(r, c)));
            put(" \\cell} ");
            put("\n");
        }
    }
    endTable();
}

bool CRtfWriter::WriteDocument(const std::string& path, const ReportTable& table) {
    return writeWhole(path, [&] {
        WriteHeader();
        WriteTable(table);
        WriteTrailer();
    });
}

bool CRtfWriter::WriteDocument(const std::string& path,
                               const std::vector<const ReportTable*>& tables) {
    return writeWhole(path, [&] { writeTables(tables); });
}

std::string CRtfWriter::TableMark(size_t number) {
    return "vokarin_table_" + std::to_string(number);
}

// Each table in a group of its own with the text settings a document of one
// table begins with, so that what lies outside the groups keeps the file's
// defaults: the blank that opens each later group then goes into the
// table's first cell as the blank before the font table goes into the
// first table's, with the same (default) font. Between two groups, the
// marked empty paragraph, in a group too.
void CRtfWriter::writeTables(const std::vector<const ReportTable*>& tables) {
    writeFileHeader();
    for (size_t i = 0; i < tables.size(); ++i) {
        put(i == 0 ? "{" : "{ ");
        writeTextSettings();
        WriteTable(*tables[i]);
        put("{\\par}\n");
        put("}");
        if (i + 1 < tables.size()) {
            // i counts from 0 and the mark carries the number of the table after it: behind the
            // first table stands vokarin_table_2.
            const std::string mark = TableMark(i + 2);
            put("{\\pard\\plain\\adjustright\\plain\\fs24\\ql\\f31 {\\*\\bkmkstart " + mark +
                "}{\\*\\bkmkend " + mark + "}\\par}\n");
        }
    }
    // Closes the group opened by writeFileHeader, so even an empty list of tables gives a complete
    // document.
    put("\n}\n\n");
}

bool CRtfWriter::writeWhole(const std::string& path, const std::function<void()>& write) {
    // Written beside and renamed into place: a failed write leaves no half
    // document, and an older one at `path` stays as it was.
    PartialFile partial(path);
    if (!Open(partial.handOver()))
        return false;
    try {
        write();
        // Inside the try, so that an error which shows up only on closing is handled like any
        // other write error, and commit is reached only after a successful close.
        file_.close();
    } catch (const FileException&) {
        file_.abort();
        throw;
    }
    partial.commit();
    return true;
}

void CRtfWriter::WriteTrailer() {
    put("{\\par}\n}\n");
    put("\n");
}

} // namespace vokarin
