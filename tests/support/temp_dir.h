// A fresh folder under the test's temporary root, removed with everything in it.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace vokarin::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Writes `bytes` to path()/name (creating folders) and returns the path.
    std::string write(const std::string& name, const std::string& bytes) const;

  private:
    std::string path_;
};

// The whole content of a file ("" when it cannot be read).
std::string readFile(const std::string& path);
// Writes a whole file.
void writeFile(const std::string& path, const std::string& bytes);
// Whether the folder holds an entry of this name (a link that leads nowhere
// too).
bool entryExists(const std::string& path);
// The names of the entries of a folder.
std::set<std::string> namesIn(const std::string& folder);

// Runs a command line with /bin/sh; returns its exit code and fills `output`
// with what it printed on stdout.
int runCommand(const std::string& commandLine, std::string* output = nullptr);
// What a command printed on stdout and stderr, and its exit code.
struct CommandOutput {
    int status = -1;
    std::string out, err;
};
// Runs a command line with /bin/sh, its stderr kept apart from its stdout.
CommandOutput runCapturing(const std::string& commandLine);

// Quotes an argument for /bin/sh.
std::string shellQuote(const std::string& arg);

} // namespace vokarin::test
