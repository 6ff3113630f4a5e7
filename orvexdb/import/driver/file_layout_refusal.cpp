#include "import/driver/file_layout_refusal.h"

#include "import/driver/file_sample.h"

#include "base/plain_numbers.h"
#include "base/text.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace orvex::import {

namespace {

using kestrine::base::ascii_upper;

// The parts of a line between blanks, tabs, commas and semicolons.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  const auto parts = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; };
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && !parts(line[i])) continue;
    if (i > start) words.push_back(line.substr(start, i - start));
    start = i + 1;
  }
  return words;
}

bool holds(std::string_view line, std::string_view upper_text) {
  return ascii_upper(line).find(upper_text) != std::string::npos;
}

bool begins(std::string_view line, std::string_view upper_text) {
  return ascii_upper(line.substr(0, upper_text.size())) == upper_text;
}

bool some_line(const LayoutSample& sample, bool (*test)(std::string_view line)) {
  return std::any_of(sample.lines().begin(), sample.lines().end(),
                     [test](const std::string& line) { return test(line); });
}

// ---- The tests of the layouts -------------------------------------------------------------

// BERT's unified data format: the electrode count alone on the first line (a "#" remark
// may follow it), then a "#" line naming the coordinates (x, y, z), the positions, the
// count of data and a "#" line naming the data columns.
bool bert_unified(const LayoutSample& sample) {
  const std::vector<std::string>& lines = sample.lines();
  if (lines.size() < 2) return false;
  const std::string_view first(lines[0]);
  const std::vector<std::string_view> count = words_of(first.substr(0, first.find('#')));
  const std::optional<double> electrodes =
      count.size() == 1 ? kestrine::base::read_plain_number(count[0]) : std::nullopt;
  if (!electrodes || *electrodes < 1 || *electrodes != static_cast<long long>(*electrodes))
    return false;
  const std::string_view second(lines[1]);
  if (second.empty() || second[0] != '#') return false;
  const std::vector<std::string_view> axes = words_of(second.substr(1));
  return !axes.empty() && std::all_of(axes.begin(), axes.end(), [](std::string_view axis) {
    const std::string a = ascii_upper(axis);
    return a == "X" || a == "Y" || a == "Z";
  });
}

// An MPT DAS-1 export: "#" settings, then the electrode table and the data, each between
// its "#..._start" and "#..._end" lines.
bool das1_export(const LayoutSample& sample) {
  return some_line(sample, [](std::string_view line) {
    return begins(line, "#ELEC_START") || begins(line, "#DATA_START");
  });
}

// A BGS PRIME export: a header of settings, then the measurements under column names
// that end in ":" ("pt_p1_no:", "pt_calc_res:").
bool bgs_prime(const LayoutSample& sample) {
  return some_line(sample, [](std::string_view line) {
    return holds(line, "PT_P1_NO:") || holds(line, "PT_CALC_RES:");
  });
}

// An Electra file: "#" headings, each with its value on the next line ("# Total enabled
// electrodes", "# Total electrodes"), the electrode positions, then the "#Meas." table.
bool electra(const LayoutSample& sample) {
  return some_line(sample, [](std::string_view line) {
    if (line.empty() || line[0] != '#') return false;
    const std::string_view heading = kestrine::base::trim_blanks(line.substr(1));
    return begins(heading, "TOTAL ENABLED ELECTRODES") || begins(heading, "TOTAL ELECTRODES") ||
           begins(heading, "MEAS.");
  });
}

// A Lippmann 4-Point Light ".tx0" file: "*" lines of electrode positions, then the
// "* Data *" table.
bool lippmann_tx0(const LayoutSample& sample) {
  return some_line(sample, [](std::string_view line) {
    return !line.empty() && line[0] == '*' &&
           (holds(line, "ELECTRODE POSITIONS") || holds(line, "4-POINT LIGHT"));
  });
}

// The one list of the layouts, in the order they are asked.
const std::vector<ForeignLayout> kForeignLayouts = {
    {"a BERT unified data file",
     "a count of electrodes with their \"# x y z\" positions, then a count of data with "
     "their \"# a b m n\" lines",
     "the position lines of its first block", bert_unified},
    {"an MPT DAS-1 data file",
     "\"#\" settings, an electrode table between \"#elec_start\" and \"#elec_end\" and data "
     "between \"#data_start\" and \"#data_end\"",
     "its electrode table", das1_export},
    {"a BGS PRIME data file",
     "a header of settings, then measurements under column names such as \"pt_c1_no:\" and "
     "\"pt_calc_res:\"",
     "the survey's electrode layout", bgs_prime},
    {"an Electra data file",
     "\"#\" headings such as \"# Total enabled electrodes\" with the electrode positions, "
     "then a \"#Meas.\" table of A, B, M and N electrodes",
     "the electrode positions above its measurements", electra},
    {"a Lippmann .tx0 data file",
     "\"* Electrode positions *\" lines, then a \"* Data *\" table of A, B, M and N "
     "electrodes",
     "its \"* Electrode\" lines", lippmann_tx0},
};

// What the column import needs, said after every refusal: the way in for data of any
// layout.
constexpr std::string_view kColumnImportAdvice =
    "To import the readings, write them as a column file: a line \"LINE <name>\" naming the "
    "survey line, below it a header line naming the columns, then one reading a line; "
    "columns the import does not know are given their meaning with \"Specify Geosoft Data "
    "Names\" on the Data format tab";

// ---- The shape of the first lines ---------------------------------------------------------

// Lines whose shape the description names; runs beyond kShownRuns are left to "...".
constexpr std::size_t kShapeLines = 12;
constexpr std::size_t kShownRuns = 4;
constexpr std::size_t kQuotedLength = 40;

struct LineKind {
  enum class Of { Numbers, Marked, Text } of = Of::Text;
  std::size_t numbers = 0;  // Numbers: how many
  char mark = 0;            // Marked: the first character
  auto operator<=>(const LineKind&) const = default;
};

LineKind kind_of(std::string_view line) {
  constexpr std::string_view kMarks = "#*!;%/";
  if (kMarks.find(line.front()) != std::string_view::npos)
    return {.of = LineKind::Of::Marked, .mark = line.front()};
  const std::vector<std::string_view> words = words_of(line);
  const bool numbers = !words.empty() && std::all_of(words.begin(), words.end(), [](auto w) {
    return kestrine::base::read_plain_number(w).has_value();
  });
  if (numbers) return {.of = LineKind::Of::Numbers, .numbers = words.size()};
  return {};
}

std::string quoted(std::string_view line) {
  if (line.size() <= kQuotedLength) return "\"" + std::string(line) + "\"";
  return "\"" + std::string(line.substr(0, kQuotedLength)) + "...\"";
}

std::string run_text(const LineKind& kind, std::size_t count, std::string_view first) {
  const std::string lines = count == 1 ? "a line" : std::to_string(count) + " lines";
  switch (kind.of) {
    case LineKind::Of::Numbers: {
      const std::string numbers =
          kind.numbers == 1 ? "one number" : std::to_string(kind.numbers) + " numbers";
      return lines + " of " + numbers + (count == 1 ? "" : " each");
    }
    case LineKind::Of::Marked: {
      const std::string mark = "beginning with \"" + std::string(1, kind.mark) + "\"";
      return count == 1 ? lines + " " + mark + " (" + quoted(first) + ")"
                        : lines + " " + mark + ", the first " + quoted(first);
    }
    case LineKind::Of::Text:
      break;
  }
  return count == 1 ? lines + " of text (" + quoted(first) + ")"
                    : lines + " of text, the first " + quoted(first);
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

LayoutSample::LayoutSample(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(kMostBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  take(bytes);
}

LayoutSample LayoutSample::of_text(std::string_view text) {
  LayoutSample sample;
  sample.take(text.substr(0, kMostBytes));
  return sample;
}

void LayoutSample::take(std::string_view bytes) {
  binary_ = bytes.find('\0') != std::string_view::npos;
  if (binary_) return;
  std::istringstream in{std::string(bytes)};
  TrimmedLines lines(in);
  while (lines_.size() < kMostLines) {
    std::optional<std::string> line = lines.next_nonblank();
    if (!line) break;
    lines_.push_back(std::move(*line));
  }
}

const ForeignLayout* recognised_layout(const LayoutSample& sample) {
  if (sample.binary()) return nullptr;
  for (const ForeignLayout& layout : kForeignLayouts)
    if (layout.matches(sample)) return &layout;
  return nullptr;
}

std::string first_lines_shape(const LayoutSample& sample) {
  const std::vector<std::string>& lines = sample.lines();
  const std::size_t looked = std::min(lines.size(), kShapeLines);
  std::vector<std::string> runs;
  std::size_t i = 0;
  while (i < looked && runs.size() < kShownRuns) {
    const LineKind kind = kind_of(lines[i]);
    std::size_t end = i + 1;
    while (end < looked && kind_of(lines[end]) == kind) ++end;
    runs.push_back(run_text(kind, end - i, lines[i]));
    i = end;
  }
  return joined(runs) + (i < lines.size() ? ", then more" : "");
}

std::string first_lines_seen(const LayoutSample& sample) {
  if (sample.binary()) return "it holds binary data, not lines of text";
  if (sample.lines().empty()) return "it holds only blank lines";
  return "its first lines are " + first_lines_shape(sample);
}

std::string_view column_import_advice() { return kColumnImportAdvice; }

std::string with_article(std::string_view name) {
  constexpr std::string_view kVowels = "AEIOaeio";
  const bool vowel = !name.empty() && kVowels.find(name.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(name);
}

LayoutRefusal layout_refusal(const LayoutSample& sample, std::string_view reader_name) {
  if (const ForeignLayout* layout = recognised_layout(sample))
    return {true, "is " + std::string(layout->name) + " (" + std::string(layout->layout) +
                      "), a format the import does not read. Its data name the electrodes by "
                      "number: put each electrode's position, from " +
                      std::string(layout->electrodes) + ", in the columns instead. " +
                      std::string(kColumnImportAdvice)};
  const std::string why = reader_name.empty() ? std::string("is in no format the import reads")
                                              : "could not be read as " + with_article(reader_name);
  return {false, why + ": " + first_lines_seen(sample) + ". " + std::string(kColumnImportAdvice)};
}

LayoutRefusal layout_refusal(const std::string& path, std::string_view reader_name) {
  return layout_refusal(LayoutSample(path), reader_name);
}

}  // namespace orvex::import
