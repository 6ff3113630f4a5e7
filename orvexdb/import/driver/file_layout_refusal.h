// What the import says of a file it cannot read: what the file's first lines hold (a
// format it knows of but has no reader for, or the plain shape of the lines), why the
// import stops, and how the readings can still be brought in through the column import.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvex::import {

// The first lines of a file as a refusal looks at them: at most kMostLines lines that
// are not blank, trimmed of blanks, from at most the first kMostBytes bytes.
class LayoutSample {
 public:
  static constexpr std::size_t kMostLines = 200;
  static constexpr std::size_t kMostBytes = 64 * 1024;

  explicit LayoutSample(const std::string& path);
  // For tests and callers that hold the text already.
  static LayoutSample of_text(std::string_view text);

  const std::vector<std::string>& lines() const { return lines_; }
  // A NUL byte among the bytes read: the file is not lines of text.
  bool binary() const { return binary_; }

 private:
  LayoutSample() = default;
  void take(std::string_view bytes);

  std::vector<std::string> lines_;
  bool binary_ = false;
};

// A format the import has no reader for, known well enough from its first lines that
// its refusal can name it and say where its electrode positions stand.
struct ForeignLayout {
  std::string_view name;        // as it follows "is": "a BERT unified data file"
  std::string_view layout;      // what its lines hold
  std::string_view electrodes;  // where the positions of the numbered electrodes stand
  bool (*matches)(const LayoutSample& sample) = nullptr;
};

// The first layout of the one list (file_layout_refusal.cpp) the sample matches; none
// when it matches none.
const ForeignLayout* recognised_layout(const LayoutSample& sample);

// The shape of the first lines of a text sample that has some: "a line of one number, a
// line beginning with \"#\" (\"# x z\") and 6 lines of 2 numbers each".
std::string first_lines_shape(const LayoutSample& sample);

// What was seen of the file, as it follows a colon: "its first lines are ...", or "it
// holds binary data, not lines of text", or "it holds only blank lines".
std::string first_lines_seen(const LayoutSample& sample);

// What the user can do with readings of any layout: the column import.
std::string_view column_import_advice();

// The name with "a" or "an" before it: "an IRIS ELREC file", "a Column data file".
std::string with_article(std::string_view name);

// What a refusal says of the file after its subject ("The file x.dat " or "it ").
struct LayoutRefusal {
  bool named = false;     // a format recognised_layout() names
  std::string predicate;  // found, why, and what to do
};

// For a file no reader recognised (reader_name empty) or that the named reader could
// not read.
LayoutRefusal layout_refusal(const LayoutSample& sample, std::string_view reader_name = {});
LayoutRefusal layout_refusal(const std::string& path, std::string_view reader_name = {});

}  // namespace orvex::import
