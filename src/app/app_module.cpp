#include "app/app_module.h"

#include "session/program_folder.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>

namespace vokarin {

int runAppModule(int argc, char** argv) {
    // Where the build and the installation put the module, relative to the
    // folder of the executable.
    const std::filesystem::path folder =
        std::filesystem::path(executablePath()).parent_path() / VOKARIN_APP_MODULE_FOLDER;
    void* library = dlopen((folder / "vokarin-app.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* entry =
        library ? reinterpret_cast<decltype(&vokarin_app_main)>(dlsym(library, "vokarin_app_main"))
                : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "vokarin: %s\n", dlerror());
        return kNoAppModule;
    }
    return entry(argc, argv);
}

} // namespace vokarin
