// The shared library exports exactly the routines its public header declares, under
// their plain upper-case names.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Defined global and weak symbols of the dynamic symbol table.
std::set<std::string> dynamic_symbols(const fs::path& so) {
  const std::string image = slurp(so);
  std::set<std::string> names;
  if (image.size() < sizeof(Elf64_Ehdr) || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0 ||
      image[EI_CLASS] != ELFCLASS64) {
    ADD_FAILURE() << so << " is not a 64-bit ELF file";
    return names;
  }
  Elf64_Ehdr eh;
  std::memcpy(&eh, image.data(), sizeof eh);
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  for (size_t i = 0; i < sections.size(); ++i)
    std::memcpy(&sections[i], image.data() + eh.e_shoff + i * eh.e_shentsize, sizeof(Elf64_Shdr));
  for (const auto& sh : sections) {
    if (sh.sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr& strtab = sections.at(sh.sh_link);
    for (size_t off = 0; off + sizeof(Elf64_Sym) <= sh.sh_size; off += sizeof(Elf64_Sym)) {
      Elf64_Sym sym;
      std::memcpy(&sym, image.data() + sh.sh_offset + off, sizeof sym);
      const int bind = ELF64_ST_BIND(sym.st_info);
      if (sym.st_shndx == SHN_UNDEF || sym.st_name == 0) continue;
      if (bind != STB_GLOBAL && bind != STB_WEAK) continue;
      names.insert(std::string(image.data() + strtab.sh_offset + sym.st_name));
    }
  }
  return names;
}

std::string without_comments(const std::string& text) {
  static const std::regex block(R"(/\*[\s\S]*?\*/)"), line(R"(//[^\n]*)");
  return std::regex_replace(std::regex_replace(text, block, " "), line, " ");
}

// Function names declared in the header and the topic headers it includes.
void declared_functions(const fs::path& header, std::set<std::string>& names,
                        std::set<fs::path>& seen) {
  if (!seen.insert(fs::weakly_canonical(header)).second) return;
  const std::string text = without_comments(slurp(header));
  std::istringstream lines(text);
  std::string code, l;
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  while (std::getline(lines, l)) {
    std::smatch m;
    if (std::regex_search(l, m, include)) {
      const fs::path inc = header.parent_path() / m[1].str();
      if (fs::exists(inc))
        declared_functions(inc, names, seen);
      else
        ADD_FAILURE() << header << " includes missing " << inc;
      continue;
    }
    if (l.find('#') != std::string::npos && l.find_first_not_of(" \t") == l.find('#')) continue;
    code += l + "\n";
  }
  code = std::regex_replace(code, std::regex(R"(extern\s*"C"\s*\{)"), " ");
  // Each declaration: the identifier before its first parenthesis, unless that
  // parenthesis opens a function-pointer declarator.
  static const std::regex decl(R"(([A-Za-z_][A-Za-z0-9_]*)\s*\((?!\s*\*))");
  std::istringstream statements(code);
  std::string st;
  while (std::getline(statements, st, ';')) {
    const auto brace = st.find_last_of("{}");
    if (brace != std::string::npos) st = st.substr(brace + 1);
    std::smatch m;
    if (!std::regex_search(st, m, decl)) continue;
    const std::string name = m[1].str();
    if (name == "typedef" || st.find("typedef") != std::string::npos) continue;
    names.insert(name);
  }
}

TEST(GridioExports, SymbolTableMatchesThePublicHeader) {
  std::set<std::string> declared;
  std::set<fs::path> seen;
  declared_functions(QELMATH_PUBLIC_HEADER, declared, seen);
  const std::set<std::string> exported = dynamic_symbols(QELMATH_SO_PATH);
  ASSERT_TRUE(declared.count("QEL_DLL_VERSION"));
  ASSERT_TRUE(exported.count("QEL_DLL_VERSION"));

  static const std::regex upper("[A-Z][A-Z0-9_]*");
  for (const auto& name : exported) {
    EXPECT_TRUE(std::regex_match(name, upper)) << "exported name not upper case: " << name;
    EXPECT_TRUE(declared.count(name)) << "exported but not declared: " << name;
  }
  for (const auto& name : declared) {
    EXPECT_TRUE(std::regex_match(name, upper)) << "declared name not upper case: " << name;
    EXPECT_TRUE(exported.count(name)) << "declared but not exported: " << name;
  }
}

TEST(GridioExports, LibraryLoadsAndAnswersByPlainName) {
  void* lib = ::dlopen(QELMATH_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << ::dlerror();
  using Version = void (*)(int32_t*, int32_t*, int32_t*);
  auto version = reinterpret_cast<Version>(::dlsym(lib, "QEL_DLL_VERSION"));
  ASSERT_NE(version, nullptr);
  int32_t id = 0, major = 0, minor = 0;
  version(&id, &major, &minor);
  EXPECT_EQ(id, 32);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 8);
  // Internal C++ routines stay hidden.
  EXPECT_EQ(::dlsym(lib, "_ZN3qel13ibm_to_singleEPKh"), nullptr);
  ::dlclose(lib);
}

}  // namespace
