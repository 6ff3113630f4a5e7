// Recognising an input file the survey holds already, so that an import run again (after
// a run that was stopped part-way, or by mistake) does not store its readings twice: the
// file's size and a checksum of its content are kept with its row of [Survey Data Files]
// once the file is imported whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvex::import {

struct FileSignature {
  double size = 0;       // bytes
  std::string checksum;  // 16 hexadecimal digits
};

// The signature of the file's content; none when the file cannot be read.
std::optional<FileSignature> file_signature(const std::string& path);

// How many readings the survey holds of a file registered under the file's name with
// the same signature: 0 for a new file, another file of that name, or one imported
// before signatures were kept.
int64_t readings_of_same_file(const std::string& path, const FileSignature& signature);

// Keeps the signature with the registration row of the file just imported.
void keep_file_signature(int32_t survey_file_id, const FileSignature& signature);

}  // namespace orvex::import
