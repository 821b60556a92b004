// The application module: everything `vokarin` does but `browse` (the menu,
// the runs, the editors), a shared library in the package's lib folder loaded
// at the start of those commands, so that the record browser alone starts
// without SDL, the devices and the run machinery.
#pragma once

// The module's entry point: the program's main for those commands.
extern "C" int vokarin_app_main(int argc, char** argv);

namespace vokarin {

// The module does not load (exit status of `vokarin`).
constexpr int kNoAppModule = 69;

// Loads the module and runs its entry point; kNoAppModule, with the loader's
// message on stderr, when it does not load.
int runAppModule(int argc, char** argv);

} // namespace vokarin
