// ENVI palette files: a count byte, then 256 reds, greens and blues per palette, then a
// 32-byte name per palette. Each palette becomes a headed ".tbl" table beside the file.
#include "base/text.h"
#include "colourtables/colour_table_readers.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "text/code_page.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace kestrine::colourtables {

namespace {

constexpr size_t palette_colours = 256;
constexpr size_t palette_bytes = 3 * palette_colours;
constexpr size_t name_bytes = 32;

// A palette name as a file name: blanks and NUL padding dropped, characters that would
// change the folder or the file system's reading of the name replaced by "_".
std::string palette_file_name(std::string_view raw, size_t number) {
  std::string name(raw);
  while (!name.empty() && (name.back() == '\0' || name.back() == ' ')) name.pop_back();
  name = std::string(kestrine::base::trim_white(name));
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) c = '_';
  }
  if (name.empty()) name = "palette_" + std::to_string(number);
  return kestrine::text::utf8_from_cp1252(name) + ".tbl";
}

std::string headed_table(const uint8_t* palette) {
  std::string text = "{   red  green   blue }\r\n";
  char row[32];
  for (size_t i = 0; i < palette_colours; ++i) {
    std::snprintf(row, sizeof row, "%7d%7d%7d\r\n", palette[i], palette[i + palette_colours],
                  palette[i + 2 * palette_colours]);
    text += row;
  }
  return text;
}

void write_table(const std::filesystem::path& out, const std::string& text) {
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  if (!file) {
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    throw std::runtime_error("The colour table " + out.string() + " could not be written");
  }
}

}  // namespace

void convert_envi_palette(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  const size_t n = bytes.empty() ? 0 : bytes[0];
  if (bytes.empty() || bytes.size() != (palette_bytes + name_bytes) * n + 1) {
    kestrine::prompt::message_box(not_a_colour_table);
    return;
  }
  const std::string folder = kestrine::paths::folder_of_path(path);
  for (size_t j = 0; j < n; ++j) {
    const auto* name =
        reinterpret_cast<const char*>(bytes.data() + 1 + palette_bytes * n + name_bytes * j);
    const std::filesystem::path out = std::filesystem::path(folder.empty() ? "." : folder) /
                                      palette_file_name(std::string_view(name, name_bytes), j + 1);
    if (std::filesystem::exists(out)) continue;
    write_table(out, headed_table(bytes.data() + 1 + palette_bytes * j));
  }
  kestrine::prompt::message_box(
      "The specified ENVI palette file has been converted to Geosoft format files. Please "
      "reselect the desired palette.");
}

}  // namespace kestrine::colourtables
