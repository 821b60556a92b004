// What the report takes from the program's environment: where its job
// folders go and which office program it starts. Each program (vokarin,
// vokarin-tool) reads it once when it starts and passes it down, so that the
// report's code reads no environment variable itself.
#pragma once

#include <string>

namespace vokarin {

struct ReportEnvironment {
    // Where the private job folders are made: TMPDIR when set and not empty.
    std::string tempFolder = "/tmp";
    // The office program: VOKARIN_SOFFICE when set and not empty.
    std::string officeProgram = "soffice";
    // The folders searched for a program named without a '/': PATH when set.
    std::string searchPath = "/usr/bin:/bin";

    // The values of this process's environment (the defaults above for what
    // is not set).
    static ReportEnvironment fromEnvironment();
};

} // namespace vokarin
