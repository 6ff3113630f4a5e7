#include "modelling/rhoplus/command_lookup.h"

#include <optional>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "gridio/text/unit_io.h"
#include "modelling/rhoplus/rhoplus_state.h"

namespace qel::rhoplus {
namespace {

constexpr size_t kMaxToken = 40;

// The first four characters, blank-padded as fixed-length texts compare.
std::string first_four(std::string_view s) {
  std::string key(s.substr(0, 4));
  key.resize(4, ' ');
  return key;
}

bool may_start_number(char c) {
  return c == '\t' || c == 'E' || c == 'e' || c == '+' || c == '-' || c == '.' ||
         (c >= '0' && c <= '9');
}

// A token read as a whole number or real, as fixed-point input without a decimal
// shift reads it; blanks and tabs inside the field are ignored.
std::optional<double> read_number_field(std::string_view token) {
  std::string packed;
  for (char c : token)
    if (c != ' ' && c != '\t') packed.push_back(c);
  return kestrine::base::parse_free_form_real(packed);
}

}  // namespace

int32_t find_command_line(std::string_view word) {
  const RPCMD& cmd = rhoplus_state().cmd;
  const std::string key = first_four(word);
  for (int32_t k = cmd.NCMD; k >= 1; --k) {
    const std::string& line = cmd.LINES[static_cast<size_t>(k - 1)];
    if (first_four(line) == key && cmd.USES[static_cast<size_t>(k)] <= cmd.USES[0]) return k;
  }
  return 0;
}

std::string command_arguments(std::string_view line) {
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {};
  std::string_view rest = line.substr(blank + 1);
  const size_t comment = rest.find('%');
  if (comment != std::string_view::npos) rest = rest.substr(0, comment);
  return std::string(rest);
}

bool add_command_line(std::string_view line) {
  RPCMD& cmd = rhoplus_state().cmd;
  if (cmd.NCMD >= kMaxCommands) return false;
  std::string stored(line.substr(0, kCommandWidth));
  stored.resize(kCommandWidth, ' ');
  cmd.LINES[static_cast<size_t>(cmd.NCMD)] = std::move(stored);
  ++cmd.NCMD;
  cmd.USES[static_cast<size_t>(cmd.NCMD)] = 0;
  return true;
}

const std::string* take_command_line(std::string_view word) {
  RhoPlusState& st = rhoplus_state();
  const int32_t k = find_command_line(word);
  if (k == 0) return nullptr;
  const std::string& line = st.cmd.LINES[static_cast<size_t>(k - 1)];
  if (st.cmd.ECHO > 0) {
    modelling::write_line(st.unit.LUOUT, " ");
    modelling::write_line(st.unit.LUOUT, "==> " + line);
  }
  ++st.cmd.USES[static_cast<size_t>(k)];
  return &line;
}

int32_t GETNUMS(std::string_view word, std::span<double> values) {
  const std::string* line = take_command_line(word);
  if (line == nullptr) return -99;
  const int32_t out = rhoplus_state().unit.LUOUT;
  const std::string args = command_arguments(*line);
  size_t p = 0;
  const int32_t nmax = static_cast<int32_t>(values.size());
  for (int32_t j = 1; j <= nmax; ++j) {
    while (p < args.size() && args[p] == ' ') ++p;
    if (p >= args.size()) return j - 1;
    size_t end = args.find_first_of(" ,", p);
    if (end == std::string::npos) end = args.size();
    const std::string_view token = std::string_view(args).substr(p, end - p);
    if (token.empty() || !may_start_number(token[0])) return j - 1;
    if (token.size() > kMaxToken) {
      modelling::write_line(out, " ");
      modelling::write_line(out, ">>> Program can not read a number of more than 40 characters:");
      modelling::write_line(out, token);
      return 1 - j;
    }
    const std::optional<double> v = read_number_field(token);
    if (!v) return j - 1;
    values[static_cast<size_t>(j - 1)] = *v;
    p = end + 1;
  }
  return nmax;
}

}  // namespace qel::rhoplus
