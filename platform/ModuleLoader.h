#pragma once
// Loading of plug-in modules: a shared library opened by name with its "GetModuleDescription" export.
#include <string>

// Opens the module "<name>.so" from the program's own folder, then the installed modules' folder, then the
// loader's search path, and returns what its "GetModuleDescription" export gives; null when the library or the
// export is missing. The library stays loaded.
void* LoadModuleDescription(const std::string& name);

// The folder of the running executable, with a trailing '/'.
std::string ExecutableFolder();
