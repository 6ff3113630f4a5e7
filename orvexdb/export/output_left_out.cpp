#include "export/output_left_out.h"

#include <cstddef>
#include <utility>

namespace orvex::output {

std::string counted_items(LeftOutItems items, int32_t n) {
  // Each kind's word for one and for more, in the order of LeftOutItems.
  static constexpr std::pair<const char*, const char*> kNouns[] = {{" datum ", " data "},
                                                                   {" DC datum ", " DC data "},
                                                                   {" IP datum ", " IP data "},
                                                                   {" reading ", " readings "}};
  const auto& [one, more] = kNouns[static_cast<std::size_t>(items)];
  return std::to_string(n) + (n == 1 ? one : more);
}

void LeftOutTally::count(std::vector<Entry>& entries, LeftOutItems items, std::string_view reason,
                         int32_t n) {
  if (n <= 0) return;
  for (Entry& e : entries)
    if (e.items == items && e.reason == reason) {
      e.count += n;
      return;
    }
  entries.push_back({items, std::string(reason), n});
}

void LeftOutTally::chosen(int32_t readings) { chosen_ += readings; }

void LeftOutTally::left_out_of_selection(std::string_view reason, int32_t n) {
  count(selection_, LeftOutItems::Readings, reason, n);
}

void LeftOutTally::taken(int32_t readings, int32_t data) {
  taken_readings_ += readings;
  taken_data_ += data;
}

int32_t LeftOutTally::left_out_readings() const {
  int32_t n = 0;
  for (const std::vector<Entry>* entries : {&selection_, &left_out_})
    for (const Entry& e : *entries) n += e.items == LeftOutItems::Readings ? e.count : 0;
  return n;
}

void LeftOutTally::left_out(LeftOutItems items, std::string_view reason, int32_t n) {
  count(left_out_, items, reason, n);
}

void LeftOutTally::written_missing(LeftOutItems items, std::string_view reason, int32_t n) {
  count(missing_, items, reason, n);
}

void LeftOutTally::add(const LeftOutTally& other) {
  chosen_ += other.chosen_;
  taken_readings_ += other.taken_readings_;
  taken_data_ += other.taken_data_;
  for (const Entry& e : other.selection_) count(selection_, e.items, e.reason, e.count);
  for (const Entry& e : other.left_out_) count(left_out_, e.items, e.reason, e.count);
  for (const Entry& e : other.missing_) count(missing_, e.items, e.reason, e.count);
}

std::string LeftOutTally::text(bool several_files) const {
  std::string text;
  const auto section = [&text](const std::vector<Entry>& entries, std::string_view heading) {
    if (entries.empty()) return;
    text += "\n\n";
    text += heading;
    for (const Entry& e : entries) text += "\n" + counted_items(e.items, e.count) + e.reason;
  };
  // Where readings were left out, the figures add up: every reading chosen gave data or
  // is counted under its reason.
  if (chosen_ > 0 && left_out_readings() > 0) {
    std::string data = counted_items(LeftOutItems::Data, taken_data_);
    data.pop_back();
    text += "\n\nOf the " + counted_items(LeftOutItems::Readings, chosen_) + "chosen, " +
            std::to_string(taken_readings_) + " gave " + data + ".";
  }
  section(selection_, "Left out of the selection:");
  section(left_out_, several_files ? "Left out of the files:" : "Left out of the file:");
  section(missing_, "Written as missing:");
  return text;
}

std::string_view missing_ip_reason(bool positive_mx_only, int32_t ip_count, double mx,
                                   bool reading_not_positive) {
  const bool not_positive = positive_mx_only && ((ip_count > 0 && mx <= 0 && mx > -999) ||
                                                 (ip_count == 0 && reading_not_positive));
  return not_positive ? kLeftMxNotPositive : kLeftWithoutChargeability;
}

std::string stored_default_errors_text(int32_t readings) {
  if (readings <= 0) return {};
  return "\n\nDefault errors were stored in " + counted_items(LeftOutItems::Readings, readings) +
         "without errors of their own.";
}

}  // namespace orvex::output
