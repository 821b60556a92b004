// Helpers for the report document tests: a program folder with the demo
// template, REPORT.DOC read back through a headless LibreOffice (as text and
// as flat ODF), and the processes still running from a folder.
#pragma once

#include "support/temp_dir.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace vokarin::test {

// A program folder holding the demo installation's TITLE.DOC, and a private
// TMPDIR (so that job folders and offices are found by their path).
class ReportHome {
  public:
    ReportHome() {
        writeFile(home.file("TITLE.DOC"), readFile(VOKARIN_DEMO_SOURCE "/TITLE.DOC"));
        if (const char* old = std::getenv("TMPDIR"))
            oldTmp_ = old;
        ::setenv("TMPDIR", tmp.path().c_str(), 1);
    }
    ~ReportHome() {
        if (oldTmp_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    }
    std::string report() const { return home.file("REPORT.DOC"); }
    // What remains in the private TMPDIR.
    std::vector<std::string> leftInTmp() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(tmp.path().c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    names.push_back(e->d_name);
            ::closedir(d);
        }
        return names;
    }

    TempDir home;
    TempDir tmp;

  private:
    std::string oldTmp_;
};

// The body of a stand-in office that starts and never answers; its command
// line keeps the office's arguments (the private profile's path among them).
inline const std::string kSilentOffice =
    "exec /usr/bin/python3 -c 'import time; time.sleep(600)' \"$@\"";

// A stand-in office in `dir` that runs `body` (a shell script's lines).
inline std::string standInOffice(const TempDir& dir, const std::string& body) {
    std::string path = dir.write("office.sh", "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// The processes whose command line mentions `text`.
inline std::vector<std::string> processesMentioning(const std::string& text) {
    std::vector<std::string> found;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return found;
    while (dirent* e = ::readdir(proc)) {
        std::string name = e->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string cmdline = readFile("/proc/" + name + "/cmdline");
        for (char& c : cmdline)
            if (c == 0)
                c = ' ';
        if (cmdline.find(text) != std::string::npos)
            found.push_back(name + ": " + cmdline);
    }
    ::closedir(proc);
    return found;
}

// `document` converted by a headless LibreOffice with its own profile into
// `format` ("txt:Text" or "fodt"); the converted file's content.
inline std::string convertDocument(const std::string& document, const std::string& format) {
    TempDir work;
    writeFile(work.file("doc.doc"), readFile(document));
    std::string command = "soffice -env:UserInstallation=file://" + work.path() +
                          "/profile --headless --norestore --convert-to " + shellQuote(format) +
                          " --outdir " + shellQuote(work.path()) + " " +
                          shellQuote(work.file("doc.doc")) + " >/dev/null 2>&1";
    EXPECT_EQ(runCommand(command), 0);
    std::string extension = format.substr(0, format.find(':'));
    std::string text = readFile(work.file("doc." + extension));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

// The paragraphs of a text export.
inline std::vector<std::string> paragraphs(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// One table of a flat ODF document: its cell texts row by row and its
// column widths (in the document's unit).
struct OdfTable {
    std::vector<std::vector<std::string>> rows;
    std::vector<double> columnWidths;
};

// `text` without white space at either end.
inline std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The tables of a flat ODF document, their cell texts trimmed.
inline std::vector<OdfTable> odfTables(const std::string& fodt) {
    std::map<std::string, double> widths;
    std::regex columnStyle(
        R"re(<style:style style:name="([^"]+)" style:family="table-column">\s*<style:table-column-properties style:column-width="([0-9.]+))re");
    for (std::sregex_iterator i(fodt.begin(), fodt.end(), columnStyle), end; i != end; ++i)
        widths[(*i)[1]] = std::stod((*i)[2]);

    std::vector<OdfTable> tables;
    std::regex tableElement(R"re(<table:table [^>]*>([\s\S]*?)</table:table>)re");
    std::regex column(
        R"re(<table:table-column table:style-name="([^"]+)"(?: table:number-columns-repeated="(\d+)")?)re");
    std::regex row(R"re(<table:table-row[^>]*>([\s\S]*?)</table:table-row>)re");
    std::regex cell(R"re(<table:table-cell[^>]*?(?:/>|>([\s\S]*?)</table:table-cell>))re");
    std::regex tag("<[^>]*>");
    for (std::sregex_iterator t(fodt.begin(), fodt.end(), tableElement), end; t != end; ++t) {
        OdfTable table;
        std::string body = (*t)[1];
        for (std::sregex_iterator c(body.begin(), body.end(), column); c != end; ++c) {
            int repeat = (*c)[2].matched ? std::stoi((*c)[2]) : 1;
            for (int k = 0; k < repeat; ++k)
                table.columnWidths.push_back(widths[(*c)[1]]);
        }
        for (std::sregex_iterator r(body.begin(), body.end(), row); r != end; ++r) {
            std::string cells = (*r)[1];
            std::vector<std::string> texts;
            for (std::sregex_iterator c(cells.begin(), cells.end(), cell); c != end; ++c)
                texts.push_back(trimmed(std::regex_replace(std::string((*c)[1]), tag, "")));
            table.rows.push_back(texts);
        }
        tables.push_back(table);
    }
    return tables;
}

} // namespace vokarin::test
