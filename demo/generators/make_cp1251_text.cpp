// make_cp1251_text SOURCE OUT
//
// Writes a text source kept in UTF-8 as the Windows-1251 file with CR LF line
// ends that the system reads (the demo's VOKARIN.CFG and LANGUAGE.CFG). A
// character the code page lacks stops the build.
#include "generator_support.h"

#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vokarin::demo::runGenerator("make_cp1251_text", [&] {
        if (args.size() != 2)
            throw std::runtime_error("usage: make_cp1251_text SOURCE OUT");
        vokarin::demo::writeCp1251Text(args[1], vokarin::demo::readUtf8SourceAsCp1251(args[0]));
    });
}
