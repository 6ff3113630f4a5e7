#include "mainwin/diagnostics/module_files.h"

#include <elf.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

#include "base/text.h"
#include "paths/path_names.h"
#include "util/util_state.h"

namespace orvex::mainwin {

namespace {

struct ElfFacts {
  bool elf = false;
  std::uint16_t type = 0;
  std::uint16_t machine = 0;
};

// The ELF identification, type and machine: the first 20 bytes and nothing more.
ElfFacts read_elf_facts(const std::string& path) {
  ElfFacts f;
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 20> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return f;
  if (h[EI_MAG0] != ELFMAG0 || h[EI_MAG1] != ELFMAG1 || h[EI_MAG2] != ELFMAG2 ||
      h[EI_MAG3] != ELFMAG3)
    return f;
  const bool big = h[EI_DATA] == ELFDATA2MSB;
  if (!big && h[EI_DATA] != ELFDATA2LSB) return f;
  auto half = [&](size_t at) {
    return static_cast<std::uint16_t>(big ? (h[at] << 8) | h[at + 1] : (h[at + 1] << 8) | h[at]);
  };
  f.elf = true;
  f.type = half(16);
  f.machine = half(18);
  return f;
}

}  // namespace

int get_module_architecture(const std::string& path) {
  const ElfFacts f = read_elf_facts(path);
  if (!f.elf) return 0;
  if (f.machine == EM_386) return 1;
  if (f.machine == EM_X86_64) return 2;
  return 0;
}

bool is_loadable_library(const std::string& path) {
  const ElfFacts f = read_elf_facts(path);
#if defined(__x86_64__)
  constexpr std::uint16_t own_machine = EM_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint16_t own_machine = EM_AARCH64;
#elif defined(__i386__)
  constexpr std::uint16_t own_machine = EM_386;
#else
  constexpr std::uint16_t own_machine = EM_NONE;
#endif
  return f.elf && f.type == ET_DYN && f.machine == own_machine;
}

std::vector<std::string> process_modules(const std::string& maps_path) {
  std::vector<std::string> modules;
  std::ifstream in(maps_path);
  std::string line;
  while (std::getline(in, line)) {
    // address perms offset dev inode pathname: the path starts at the first "/".
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::string path = line.substr(slash);
    if (path.size() > 10 && path.compare(path.size() - 10, 10, " (deleted)") == 0)
      path.resize(path.size() - 10);
    if (!is_library_name(kestrine::paths::file_name_of_path(path))) continue;
    if (std::find(modules.begin(), modules.end(), path) == modules.end())
      modules.push_back(std::move(path));
  }
  return modules;
}

bool is_library_name(std::string_view name) {
  const std::string lower = kestrine::base::ascii_lower(name);
  auto ends_with = [&](std::string_view tail) {
    return lower.size() >= tail.size() &&
           lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
  };
  return ends_with(".so") || ends_with(".dll") || lower.find(".so.") != std::string::npos;
}

bool holds_module(const std::vector<std::string>& modules, std::string_view file_name) {
  if (file_name.empty()) return false;
  return std::any_of(modules.begin(), modules.end(), [&](const std::string& m) {
    return kestrine::paths::file_name_of_path(m) == file_name;
  });
}

const std::vector<HelperLibrary>& helper_libraries() {
  // Only the numerical library is a library of its own here; zlib and FreeImage come
  // from the system, and the others are built into the program.
  static const std::vector<HelperLibrary> list = {{"Qelmath.dll", "libqelmath.so"},
                                                  {"Qelzlibwapi.dll", "libz.so.1"},
                                                  {"QelFreeImage.dll", "libfreeimage.so.3"},
                                                  {"QelMarchingCubes.dll", ""},
                                                  {"QelMITab.dll", ""},
                                                  {"Qelzip.dll", ""},
                                                  {"Qelunzip.dll", ""}};
  return list;
}

std::string library_load_status_text(std::string_view name, const std::string& found_path,
                                     const std::vector<std::string>& modules) {
  bool loaded = holds_module(modules, name);
  if (!loaded && name == "libqelmath.so") loaded = util::util_state().qelmath_module != nullptr;
  if (loaded) return "DLL is loaded";
  return !found_path.empty() && is_loadable_library(found_path) ? "DLL can be loaded"
                                                                : "DLL cannot be loaded";
}

}  // namespace orvex::mainwin
