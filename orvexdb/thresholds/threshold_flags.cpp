#include "thresholds/threshold_flags.h"

#include "thresholds/user_condition.h"

namespace orvex::thresholds {

namespace dao = kestrine::dao;

namespace {
bool is_mask(std::string_view flag) { return flag == "DataMask"; }
}  // namespace

void require_threshold_flag(std::string_view flag) {
  if (!is_threshold_flag(flag))
    dao::raise(dao::err::InvalidArgument,
               "\"" + std::string(flag) + "\" is not a flag that can be turned off");
}

std::string flag_on_test(std::string_view flag) {
  return std::string(flag) + (is_mask(flag) ? " = 0" : " = Yes");
}

std::string flag_off_assignment(std::string_view flag) {
  return std::string(flag) + (is_mask(flag) ? " = 1" : " = No");
}

void turn_flag_off(dao::Recordset& rs, std::string_view flag) {
  rs.Edit();
  rs.Fields(flag) = is_mask(flag) ? dao::Value(1) : dao::Value(false);
  rs.Update();
}

bool reading_flag_on(const db::ReadingValues& r, std::string_view flag) {
  if (is_mask(flag)) return r.DataMask != 1;
  if (flag == "UseReading") return r.UseReading != 0;
  if (flag == "UseRes") return r.UseRes != 0;
  return r.UseIP != 0;
}

void turn_reading_flag_off(db::ReadingValues& r, std::string_view flag) {
  if (is_mask(flag))
    r.DataMask = 1;
  else if (flag == "UseReading")
    r.UseReading = 0;
  else if (flag == "UseRes")
    r.UseRes = 0;
  else
    r.UseIP = 0;
}

}  // namespace orvex::thresholds
