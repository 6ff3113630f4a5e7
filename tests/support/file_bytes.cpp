#include "file_bytes.h"

#include <fstream>

namespace kestrine::testing {

std::string file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

std::vector<std::string> file_lines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::vector<std::string> crlf_lines(const std::string& text, std::string* rest) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (rest != nullptr) *rest = text.substr(start);
  return lines;
}

bool flip_bytes(const std::filesystem::path& p, std::uintmax_t offset, std::size_t count) {
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  std::string bytes(count, '\0');
  f.seekg(static_cast<std::streamoff>(offset));
  if (!f.read(bytes.data(), static_cast<std::streamsize>(count))) return false;
  for (char& c : bytes) c = static_cast<char>(~c);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(count));
  return static_cast<bool>(f.flush());
}

}  // namespace kestrine::testing
