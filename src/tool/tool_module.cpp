#include "tool/tool_module.h"

#include "session/program_folder.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace vokarin {

void* toolModuleSymbol(const char* file, const char* symbol) {
    // Where the build and the installation put the modules, relative to the
    // folder of the tool's executable.
    const std::filesystem::path folder =
        std::filesystem::path(executablePath()).parent_path() / VOKARIN_TOOL_MODULE_FOLDER;
    void* library = dlopen((folder / file).c_str(), RTLD_NOW | RTLD_LOCAL);
    void* address = library ? dlsym(library, symbol) : nullptr;
    if (address == nullptr)
        std::fprintf(stderr, "vokarin-tool: %s\n", dlerror());
    return address;
}

} // namespace vokarin
