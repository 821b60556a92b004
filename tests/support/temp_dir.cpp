/*
 * Gives a test a folder of its own that is deleted with the TempDir object, and helpers to read
 * and write files as bytes and to run shell commands. Commands pass through the shell, so
 * arguments with special characters need shellQuote first.
 */
#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>

namespace vokarin::test {

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "vokarin-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken away its rights to the folder, which would stop the removal. Errors go
    // to `ec`, as a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const {
    return path_ + "/" + name;
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    std::string p = file(name);
    // Lets `name` contain folders, as in "a/b.txt"; file() creates nothing.
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    writeFile(p, bytes);
    return p;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool entryExists(const std::string& path) {
    // lstat does not follow links, so a dangling link counts as existing.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

int runCommand(const std::string& commandLine, std::string* output) {
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buffer[4096];
    size_t n;
    // Reads to the end even when `output` is null, so that the command can finish writing before
    // pclose waits for it.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    int status = ::pclose(pipe);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

CommandOutput runCapturing(const std::string& commandLine) {
    TempDir dir;
    const std::string errPath = dir.file("stderr");
    CommandOutput result;
    // The parentheses send the errors of the whole command line to the file, not just those of its
    // last command.
    result.status = runCommand("(" + commandLine + ") 2>" + shellQuote(errPath), &result.out);
    result.err = readFile(errPath);
    return result;
}

std::string shellQuote(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) {
        // Nothing can be escaped inside single quotes, so the quote is closed, escaped and
        // reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

} // namespace vokarin::test
