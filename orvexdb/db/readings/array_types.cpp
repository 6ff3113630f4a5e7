#include "db/readings/array_types.h"

#include "base/text.h"
#include "db/readings/survey_types.h"
#include "text/null_text.h"

#include <array>
#include <initializer_list>

namespace orvex::db {
namespace {

bool is_one_of(const std::string& text, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (text == n) return true;
  return false;
}

constexpr std::array<std::string_view, 11> kCanonicalNames = {
    "Dipole-Dipole", "Pole-Dipole",        "Gradient Array", "TEM", "Pole-Pole",
    "MMR",           "Downhole Pole-Pole", "Dipole-Pole",    "RIP", "CSEM",
    "SCHL"};

}  // namespace

namespace {

// The code of a trimmed name; with `any_case` every name is compared without regard to
// letter case (the names of different codes never differ by case alone).
int32_t code_of(const std::string& s, bool any_case) {
  const std::string upper = kestrine::base::ascii_upper(s);
  const std::string& text = any_case ? upper : s;
  const auto one_of = [&](std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
      if (any_case ? upper == kestrine::base::ascii_upper(n) : text == n) return true;
    return false;
  };
  // The order matters: the first group that accepts the text decides.
  if (one_of({"Dipole-Dipole", "DPDP", "D-D", "Dipole Dipole", "DIPOLE_DIPOLE", "Wenner VES"}))
    return code(SurveyType::DipoleDipole);
  if (one_of({"TEM"})) return code(SurveyType::Tem);
  // Only these three spellings are accepted in any letter case.
  if (one_of({"Gradient Array", "GRAD"}) || is_one_of(upper, {"GRD", "GRADIENT", "GRADIENT_ARRAY"}))
    return code(SurveyType::GradientArray);
  if (one_of({"Pole-Dipole", "PLDP", "DPPL", "P-D", "Pole Dipole", "POLE_DIPOLE"}))
    return code(SurveyType::PoleDipole);
  if (one_of({"Pole-Pole", "PLPL", "P-P", "Pole Pole", "POLE_POLE"}))
    return code(SurveyType::PolePole);
  if (one_of({"MMR"})) return code(SurveyType::Mmr);
  if (one_of({"Downhole Pole-Pole"})) return code(SurveyType::DownholePolePole);
  if (one_of({"Dipole-Pole", "D-P"})) return code(SurveyType::DipolePole);
  if (one_of({"RIP"})) return code(SurveyType::Rip);
  if (one_of({"CSEM", "VULCAN"})) return code(SurveyType::Csem);
  if (one_of({"SCHL"})) return code(SurveyType::Schlumberger);
  return code(SurveyType::DipoleDipole);
}

}  // namespace

int32_t array_type_code(std::string_view name) {
  return code_of(kestrine::text::trim_api_string(name), false);
}

int32_t array_type_code_any_case(std::string_view name) {
  return code_of(kestrine::text::trim_api_string(name), true);
}

std::string array_type_name(int32_t code) {
  if (code < 1 || code > static_cast<int32_t>(kCanonicalNames.size()))
    return std::string(kCanonicalNames[0]);
  return std::string(kCanonicalNames[static_cast<std::size_t>(code - 1)]);
}

}  // namespace orvex::db
