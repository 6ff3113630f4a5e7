// What the file-environment check says about a library file without loading it: the
// machine its ELF header names, whether the running program holds it, and whether it is
// a shared library this program could load.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvex::mainwin {

// 1 for a 32-bit x86 file, 2 for an x86-64 file, 0 for any other machine, a file that
// is no ELF file or one that cannot be read. Only the header is read.
int get_module_architecture(const std::string& path);

// True when the file's ELF header names a shared object (or a position-independent
// program) for the machine this program runs on.
bool is_loadable_library(const std::string& path);

// The shared libraries mapped into the running program, as full paths in the order the
// map lists them, each once.
std::vector<std::string> process_modules(const std::string& maps_path = "/proc/self/maps");

// True when the name (a library file name, letter case aside) has the extension ".so"
// or ".dll", or a versioned ".so.N" ending.
bool is_library_name(std::string_view name);

// "DLL is loaded", "DLL can be loaded" or "DLL cannot be loaded": loaded when the
// running program holds a library of that file name (or, for the numerical library,
// start-up holds it); otherwise whether the found file could be loaded. Nothing is
// loaded to find out.
std::string library_load_status_text(std::string_view name, const std::string& found_path,
                                     const std::vector<std::string>& modules);

// The seven helper libraries of the system files report, in their order, with the file
// each stands for on this system (empty where nothing stands for it).
struct HelperLibrary {
  const char* report_name;
  const char* file_name;
};
const std::vector<HelperLibrary>& helper_libraries();

// True when the module list holds a file of that name.
bool holds_module(const std::vector<std::string>& modules, std::string_view file_name);

}  // namespace orvex::mainwin
