// The library's file version, kept in an ELF note so that the main program can show
// which build it loaded without calling into it: note name "Kestrine", type 1, two
// 32-bit numbers (major << 16 | minor, patch << 16 | tweak).
#include <array>
#include <cstdint>

#ifndef KESTRINE_VERSION_TEXT
#define KESTRINE_VERSION_TEXT "0"
#endif

namespace {

constexpr std::array<uint32_t, 4> parse_version(const char* text) {
  std::array<uint32_t, 4> parts{};
  std::size_t part = 0;
  for (const char* p = text; *p && part < parts.size(); ++p) {
    if (*p == '.')
      ++part;
    else if (*p >= '0' && *p <= '9')
      parts[part] = (parts[part] * 10 + static_cast<uint32_t>(*p - '0')) & 0xFFFFu;
  }
  return parts;
}

constexpr auto version = parse_version(KESTRINE_VERSION_TEXT);

struct VersionNote {
  uint32_t name_size;
  uint32_t desc_size;
  uint32_t type;
  char name[12];
  uint32_t desc[2];
};

__attribute__((section(".note.kestrine.version"), used, aligned(4)))
const VersionNote version_note = {
    9, 8, 1, "Kestrine", {version[0] << 16 | version[1], version[2] << 16 | version[3]}};

}  // namespace
