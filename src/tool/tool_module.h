// The tool's modules: shared libraries in its own lib folder, loaded when a
// command first needs what they link (SDL for the device commands, Qt for a
// translation), so that the other commands start without those libraries.
// Each module holds its own copy of the engine libraries it uses.
#pragma once

namespace vokarin {

// The address of `symbol` in module `file` (a name in the tool's lib folder),
// loading it at the first call; null, with the loader's message on stderr,
// when the module does not load or lacks the symbol.
void* toolModuleSymbol(const char* file, const char* symbol);

} // namespace vokarin
