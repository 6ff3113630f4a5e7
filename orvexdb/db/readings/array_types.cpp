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

int32_t array_type_code(std::string_view name) {
  const std::string s = kestrine::text::trim_api_string(name);
  // The order matters: the first group that accepts the text decides.
  if (is_one_of(s,
                {"Dipole-Dipole", "DPDP", "D-D", "Dipole Dipole", "DIPOLE_DIPOLE", "Wenner VES"}))
    return code(SurveyType::DipoleDipole);
  if (s == "TEM") return code(SurveyType::Tem);
  // Only these three spellings are accepted in any letter case.
  const std::string upper = kestrine::base::ascii_upper(s);
  if (is_one_of(s, {"Gradient Array", "GRAD"}) ||
      is_one_of(upper, {"GRD", "GRADIENT", "GRADIENT_ARRAY"}))
    return code(SurveyType::GradientArray);
  if (is_one_of(s, {"Pole-Dipole", "PLDP", "DPPL", "P-D", "Pole Dipole", "POLE_DIPOLE"}))
    return code(SurveyType::PoleDipole);
  if (is_one_of(s, {"Pole-Pole", "PLPL", "P-P", "Pole Pole", "POLE_POLE"}))
    return code(SurveyType::PolePole);
  if (s == "MMR") return code(SurveyType::Mmr);
  if (s == "Downhole Pole-Pole") return code(SurveyType::DownholePolePole);
  if (is_one_of(s, {"Dipole-Pole", "D-P"})) return code(SurveyType::DipolePole);
  if (s == "RIP") return code(SurveyType::Rip);
  if (is_one_of(s, {"CSEM", "VULCAN"})) return code(SurveyType::Csem);
  if (s == "SCHL") return code(SurveyType::Schlumberger);
  return code(SurveyType::DipoleDipole);
}

std::string array_type_name(int32_t code) {
  if (code < 1 || code > static_cast<int32_t>(kCanonicalNames.size()))
    return std::string(kCanonicalNames[0]);
  return std::string(kCanonicalNames[static_cast<std::size_t>(code - 1)]);
}

}  // namespace orvex::db
