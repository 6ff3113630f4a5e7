#include "modelling/rhoplus/command_file.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/command_lookup.h"
#include "modelling/rhoplus/rhoplus_state.h"

namespace qel::rhoplus {
namespace {

constexpr const char* kEndedByUser = "                   Rho+ terminated by user";

// Lines of the command file in pieces of at most 80 characters: the rest of a longer
// line arrives as the next line. An empty result means an empty line or the end.
class CommandReader {
 public:
  explicit CommandReader(int32_t unit) : unit_(unit) {}
  ~CommandReader() { close(); }
  CommandReader(const CommandReader&) = delete;
  CommandReader& operator=(const CommandReader&) = delete;

  void switch_to(int32_t unit) {
    close();
    unit_ = unit;
    pending_.clear();
  }
  void close() {
    if (unit_ >= 0 && unit_ != modelling::kStandardInput) modelling::close_text_unit(unit_);
    unit_ = -1;
  }
  std::string next() {
    if (pending_.empty()) {
      std::string line;
      if (unit_ < 0 || modelling::read_text_line(unit_, line) != modelling::ReadStatus::Ok)
        return {};
      for (size_t at = 0; at < line.size(); at += kCommandWidth)
        pending_.push_back(line.substr(at, kCommandWidth));
      if (pending_.empty()) return {};
    }
    std::string piece = std::move(pending_.front());
    pending_.pop_front();
    return piece;
  }

 private:
  int32_t unit_;
  std::deque<std::string> pending_;
};

bool name_end(char c) { return c == ' ' || c == '\t' || c == '\0' || c == '%'; }
bool name_skip(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// The name on a "read" line (columns 5 to 80); empty when there is none.
std::string read_target(const std::string& line) {
  size_t p = 4;
  while (p < line.size() && name_skip(line[p])) ++p;
  size_t end = p;
  while (end < line.size() && !name_end(line[end])) ++end;
  return line.substr(p, end - p);
}

// A line as the table keeps it: tabs after the word become blanks, and NULs blanks too.
std::string cleaned(std::string line) {
  for (size_t i = 4; i < line.size(); ++i)
    if (line[i] == '\t') line[i] = ' ';
  std::replace(line.begin(), line.end(), '\0', ' ');
  return line;
}

}  // namespace

int32_t RDCMDS(std::string& filename) {
  RhoPlusState& st = rhoplus_state();
  st.cmd.NCMD = 0;
  st.cmd.USES[0] = kMaxCommands;
  const int32_t first = modelling::open_text_input(filename);
  if (first < 0) return -1012;
  CommandReader reader(first);
  for (int32_t count = 0; count < kMaxCommands; ++count) {
    const std::string line = reader.next();
    if (line.empty()) {
      modelling::write_line(st.unit.LUOUT, kEndedByUser);
      return -1011;
    }
    const std::string word = line.substr(0, 4);
    if (word == "read") {
      const std::string name = read_target(line);
      if (name.empty()) return -1010;
      filename = name;
      reader.close();
      const int32_t unit = modelling::open_text_input(filename);
      if (unit < 0) return -1012;
      reader.switch_to(unit);
      continue;
    }
    if (word == "cont" || word == "exec") return 0;
    if (line[0] == '?' || word == "help" || line[0] == ' ') continue;
    if (line[0] == 'q') {
      modelling::write_line(st.unit.LUOUT, kEndedByUser);
      return -1011;
    }
    add_command_line(cleaned(line));
  }
  return 0;
}

int32_t GETWORD(std::string_view word, std::string& value) {
  const std::string* line = take_command_line(word);
  if (line == nullptr) return -99;
  const std::string args = command_arguments(*line);
  const size_t start = args.find_first_not_of(' ');
  if (start == std::string::npos) return 0;
  std::string text = args.substr(start);
  text.resize(value.size(), ' ');
  value = std::move(text);
  return 1;
}

std::string root_file_name(std::string_view extension) {
  std::string root(70, ' ');
  if (GETWORD("root", root) != 1) return "rplus" + std::string(extension);
  return root.substr(0, root.find(' ')) + std::string(extension);
}

int32_t GETNUM1(std::string_view word, double& value) {
  std::array<double, 1> v{};
  const int32_t found = GETNUMS(word, v);
  if (found == 1) value = v[0];
  return found;
}

void PRTMAT(std::string_view title, int32_t lda, int32_t m, int32_t n, const double* a) {
  const int32_t out = rhoplus_state().unit.LUOUT;
  modelling::write_free_form(out, std::vector<modelling::RecordValue>{std::string(title)});
  auto write_values = [&](std::vector<modelling::RecordValue> values) {
    modelling::write_formatted(out, "(1P,6G12.4)", values);
  };
  if (n == 1) {
    write_values(std::vector<modelling::RecordValue>(a, a + std::max(m, 0)));
    return;
  }
  for (int32_t i = 0; i < m; ++i) {
    if (m > 1)
      modelling::write_formatted(
          out, "(A,I4)", std::vector<modelling::RecordValue>{std::string("Row"), int64_t{i + 1}});
    std::vector<modelling::RecordValue> row;
    for (int32_t j = 0; j < n; ++j) row.emplace_back(a[i + static_cast<size_t>(j) * lda]);
    write_values(std::move(row));
  }
}

}  // namespace qel::rhoplus
