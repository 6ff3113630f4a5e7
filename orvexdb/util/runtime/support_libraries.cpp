#include "util/runtime/support_libraries.h"

#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"
#include "qelmath_calls/qelmath_calls.h"
#include "util/runtime/program_folders.h"
#include "util/util_state.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace orvex::util {

namespace {

bool is_file(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

ModuleHandle load_absolute(std::string_view path, int flags) {
  const std::string p(path);
  // Only a full path: a bare or relative name would be looked up in the current
  // folder (or the loader's search path), where anyone may have put a library.
  if (p.empty() || p.front() != '/' || !is_file(p)) return nullptr;
  ModuleHandle module = ::dlopen(p.c_str(), flags);
  if (!module) kestrine::prompt::message_box(" Loadlib error return for " + p + " : 0");
  return module;
}

template <typename T>
bool read_at(std::ifstream& in, std::uint64_t offset, T& out) {
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(&out), sizeof(T));
  return static_cast<bool>(in);
}

}  // namespace

std::vector<std::string> library_search_list(std::string_view name) {
  std::vector<std::string> list;
  const std::string& program = system_folders().program_folder;
  const std::string own = program.empty() ? get_program_folder() : program;
  list.push_back(own + std::string(name));
  // Installed (and built) programs keep their libraries in <prefix>/lib/kestrine beside
  // <prefix>/bin; found from the program's own folder, whatever the prefix.
  list.push_back((fs::path(own) / ".." / "lib" / "kestrine" / name).lexically_normal().string());
  for (const auto& folder : fixed_install_folders())
    list.push_back(folder + "/" + std::string(name));
  return list;
}

ModuleHandle load_library(std::string_view path) {
  return load_absolute(path, RTLD_NOW | RTLD_LOCAL);
}

ModuleHandle load_library_ex(std::string_view path) {
  return load_absolute(path, RTLD_NOW | RTLD_LOCAL);
}

void free_library(ModuleHandle module) {
  if (module) ::dlclose(module);
}

ModuleHandle load_program_dll(std::string_view name) {
  for (const auto& candidate : library_search_list(name)) {
    ModuleHandle m = nullptr;
    kestrine::debuglog::ignore_failure("a candidate that cannot be loaded is passed over",
                                       [&] { m = load_library(candidate); });
    if (m) return m;
  }
  return nullptr;
}

std::string find_program_file(std::string_view name) {
  for (const auto& candidate : library_search_list(name))
    if (is_file(candidate)) return candidate;
  return {};
}

ModuleHandle load_program_dll_ex(std::string_view name) {
  const std::string found = find_program_file(name);
  if (!found.empty())
    if (ModuleHandle m = load_library_ex(found)) return m;
  for (const auto& candidate : library_search_list(name)) {
    ModuleHandle m = nullptr;
    kestrine::debuglog::ignore_failure("a candidate that cannot be loaded is passed over",
                                       [&] { m = load_library_ex(candidate); });
    if (m) return m;
  }
  return nullptr;
}

ModuleHandle load_qelmath() {
  UtilState& s = util_state();
  // The table is bound on every fresh load (a handle may be reused for another file once
  // the first is released) and whenever the module held is not the one bound.
  bool fresh = false;
  if (!s.qelmath_module) {
    s.qelmath_module = load_program_dll(qelmath_library_name);
    fresh = true;
  }
  if (s.qelmath_module && (fresh || kestrine::qelmath::bound_qelmath_module() != s.qelmath_module))
    kestrine::qelmath::bind_qelmath_calls(s.qelmath_module);
  return s.qelmath_module;
}

void free_qelmath() {
  UtilState& s = util_state();
  if (kestrine::qelmath::bound_qelmath_module() == s.qelmath_module)
    kestrine::qelmath::unbind_qelmath_calls();
  free_library(s.qelmath_module);
  s.qelmath_module = nullptr;
}

unsigned high_word(uint32_t value) { return value >> 16; }
unsigned low_word(uint32_t value) { return value & 0xFFFFu; }

namespace {

// The version note of an ELF file; empty when it has none.
std::string read_file_version(std::string_view path) {
  std::ifstream in{std::string(path), std::ios::binary};
  Elf64_Ehdr eh{};
  if (!in || !read_at(in, 0, eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB ||
      eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shstrndx >= eh.e_shnum)
    return {};
  Elf64_Shdr names{};
  if (!read_at(in, eh.e_shoff + std::uint64_t(eh.e_shstrndx) * sizeof(Elf64_Shdr), names))
    return {};
  const std::string wanted = ".note.kestrine.version";
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh{};
    if (!read_at(in, eh.e_shoff + std::uint64_t(i) * sizeof(Elf64_Shdr), sh)) return {};
    if (sh.sh_name >= names.sh_size) continue;
    std::string name(wanted.size() + 1, '\0');
    in.seekg(static_cast<std::streamoff>(names.sh_offset + sh.sh_name));
    in.read(name.data(), static_cast<std::streamsize>(name.size()));
    if (!in || name != wanted + '\0') continue;
    struct {
      Elf64_Word name_size, desc_size, type;
      char name[12];
      uint32_t desc[2];
    } note{};
    if (sh.sh_size < sizeof(note) || !read_at(in, sh.sh_offset, note) || note.name_size != 9 ||
        note.desc_size != 8 || note.type != 1 || std::memcmp(note.name, "Kestrine", 9) != 0)
      return {};
    return std::to_string(high_word(note.desc[0])) + "." + std::to_string(low_word(note.desc[0])) +
           "." + std::to_string(high_word(note.desc[1])) + "." +
           std::to_string(low_word(note.desc[1]));
  }
  return {};
}

}  // namespace

std::string get_file_version(std::string_view path) {
  std::string version;
  kestrine::debuglog::ignore_failure("a file that cannot be read has no version",
                                     [&] { version = read_file_version(path); });
  return version;
}

}  // namespace orvex::util
