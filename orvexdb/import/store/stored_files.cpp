#include "import/store/stored_files.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"

#include "dao/dao.h"
#include "paths/path_names.h"

#include <array>
#include <charconv>
#include <fstream>

namespace orvex::import {

namespace {

using kestrine::dao::Value;

// FNV-1a over 64 bits: a mistaken match of two different files needs both the same size
// and the same 64-bit value.
constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kPrime = 1099511628211ull;

std::string hex16(uint64_t value) {
  std::array<char, 16> digits;
  digits.fill('0');
  char text[16];
  const auto r = std::to_chars(text, text + sizeof text, value, 16);
  const auto n = static_cast<std::size_t>(r.ptr - text);
  std::copy(text, r.ptr, digits.end() - static_cast<std::ptrdiff_t>(n));
  return std::string(digits.begin(), digits.end());
}

}  // namespace

std::optional<FileSignature> file_signature(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  uint64_t hash = kOffsetBasis;
  double size = 0;
  std::array<char, 1 << 16> block;
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::streamsize n = in.gcount();
    for (std::streamsize i = 0; i < n; ++i) {
      hash ^= static_cast<unsigned char>(block[static_cast<std::size_t>(i)]);
      hash *= kPrime;
    }
    size += static_cast<double>(n);
  }
  if (in.bad()) return std::nullopt;
  return FileSignature{size, hex16(hash)};
}

int64_t readings_of_same_file(const std::string& path, const FileSignature& signature) {
  kestrine::dao::Database& db = db::survey_database().database;
  const std::string name = db::stored_file_name(kestrine::paths::file_name_of_path(path));
  kestrine::dao::Recordset files =
      db::open_kept(db,
                    "SELECT ID FROM [Survey Data Files] WHERE SurveyFile = ? AND FileSize = ? AND "
                    "FileChecksum = ?",
                    {Value(name), Value(signature.size), Value(signature.checksum)});
  if (files.IsEOF()) return 0;
  const int32_t id = files.Fields("ID").value().as_long();
  files.Close();
  kestrine::dao::Recordset readings = db::open_kept(
      db, "SELECT COUNT(*) AS N FROM [Readings Data Table] WHERE SurveyFileID = ?", {Value(id)});
  return readings.Fields("N").value().as_long();
}

void keep_file_signature(int32_t survey_file_id, const FileSignature& signature) {
  db::execute_kept(db::survey_database().database,
                   "UPDATE [Survey Data Files] SET FileSize = ?, FileChecksum = ? WHERE ID = ?",
                   {Value(signature.size), Value(signature.checksum), Value(survey_file_id)});
}

}  // namespace orvex::import
