#include "import/readers/elrec/elrec_binary_header.h"

#include "db/readings/array_types.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_binary_stream.h"
#include "import/readers/elrec/elrec_record_215.h"
#include "import/readers/elrec/elrec_record_220_layout.h"
#include "import/readers/dump/reading_listing.h"
#include "processing/processing_state.h"
#include "text/text_basics.h"
#include "util/numbers/locale_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace orvex::import {

namespace {

// A header that cannot be used; what() is the message.
struct HeaderFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr int64_t kMovedHeader = 768000;  // type 213 keeps its header this far on
constexpr int32_t kFixedIntegration = 1260;

struct HeaderValues {
  int32_t on_time = 0;
  int32_t integration = kFixedIntegration;
  int32_t delay = 0;
  int32_t array_code = 0;
};

void list(const std::string& label, double value) {
  add_to_listing(label + message_number(value) + "\r\n");
}

void list_text(const std::string& label, const std::string& value) {
  add_to_listing(label + value + "\r\n");
}

int32_t whole(float value) {
  // 2^31 itself is out of range; as a float the largest Long would round up to it.
  if (!std::isfinite(value) || std::fabs(static_cast<double>(value)) >= 2147483647.5)
    throw HeaderFailure("The header holds a value that is not a number: " + message_number(value));
  return static_cast<int32_t>(util::round_half_even(value));
}

template <typename T>
T value_at(ElrecBinaryStream& in, int64_t position) {
  in.seek(position - 1);
  return in.value<T>();
}

std::string header_text(ElrecBinaryStream& in, int64_t position, int64_t n) {
  in.seek(position - 1);
  std::string text = in.text(n);
  std::replace(text.begin(), text.end(), '\0', ' ');
  return std::string(kestrine::text::trim(text));
}

// The twenty windows of a type-205 file replace whatever set the user chose.
void set_205_windows(const std::vector<int16_t>& widths, int32_t delay) {
  constexpr int32_t n = 20;
  for (int32_t i = 1; i < n; ++i) {
    const int32_t sum = int32_t{widths[i - 1]} + widths[i];
    // The instrument adds the widths as 16-bit numbers.
    if (sum > std::numeric_limits<int16_t>::max() || sum < std::numeric_limits<int16_t>::min())
      throw std::overflow_error("Overflow");
  }
  processing::TimeWindowSet& set = processing::current_window_set();
  set.NumWindows = n;
  set.FirstDelay = static_cast<float>(delay);
  set.Widths.assign(widths.begin(), widths.end());
  processing::apply_centre_rule(set);
  import_state().window_range_first = 1;
  import_state().window_range_last = n;
  db::ReadingWithTexts& r = db::current_reading();
  r.NumSamples = n;
  r.ReadingData.resize(n);
  for (int32_t w = 1; w <= n; ++w) {
    r.ReadingData.at(1, w) = set.Windows[static_cast<std::size_t>(w - 1)];
    r.ReadingData.at(2, w) = set.Widths[static_cast<std::size_t>(w - 1)];
  }
}

HeaderValues read_205(ElrecBinaryStream& in) {
  HeaderValues h;
  list("RxSerial ", value_at<int16_t>(in, 1));
  list_text("Operator Name ", header_text(in, 3, 21));
  list_text("Job Number ", header_text(in, 24, 41));
  ElrecFileState& e = dump_reader_state().elrec;
  e.elrec_channel_count = value_at<int16_t>(in, 106);
  list("number of data channels ", e.elrec_channel_count);
  const int16_t trigger = value_at<int16_t>(in, 110);
  list("trigger number ", trigger);
  e.elrec_transmitter_id = std::to_string(trigger);
  h.array_code = value_at<uint8_t>(in, 131);
  h.on_time = value_at<int16_t>(in, 132);
  db::current_reading().OnTime = static_cast<float>(h.on_time);
  list("on time ", h.on_time);
  h.integration = value_at<int16_t>(in, 134);
  list("vDelay ", h.integration);
  h.delay = value_at<int16_t>(in, 136);
  list("mDelay ", h.delay);
  std::vector<int16_t> widths(20);
  in.seek(137);
  for (int16_t& w : widths) w = in.value<int16_t>();
  set_205_windows(widths, h.delay);
  return h;
}

// The records must follow one another from the first to the end of the file, each as
// long as its version and layout code make it: a header of the wrong length or a wrong
// record size would shift every record after it. A last record cut short is left to
// the record reader, which reports it.
void check_220_records(ElrecBinaryStream& in, int64_t first_record, int32_t version) {
  int64_t position = first_record;
  for (int32_t record = 1; position + 4 <= in.length(); ++record) {
    const int16_t layout = value_at<int16_t>(in, position + 3);
    const int32_t size = elrec_220_record_size(version, layout);
    if (size == 0)
      throw HeaderFailure("The records of the file do not follow one another: record " +
                          std::to_string(record) + " at byte " + std::to_string(position + 1) +
                          " has the layout code " + std::to_string(layout));
    position += size;
  }
}

HeaderValues read_220(ElrecBinaryStream& in) {
  ElrecFileState& e = dump_reader_state().elrec;
  in.seek(0);
  in.skip(4 + 2 + 1023);
  const int32_t version = e.elrec_file_version;
  if (version == 3) in.seek(1561);
  // The public reader of these files skips 64000 entries of 12 bytes.
  if (version == 2) in.skip(kMovedHeader);
  if (version == 4) {
    in.skip(260);
    const int16_t count = in.value<int16_t>();
    for (int16_t i = 0; i < count; ++i) in.skip(in.value<int16_t>());
  }
  const int64_t first_record = in.position();
  if (in.at_end()) throw HeaderFailure("The file contains no readings");
  check_220_records(in, first_record, version);
  in.seek(first_record);
  const Elrec220Record first = read_elrec_220_record(in, version);
  in.seek(first_record);
  e.elrec_transmitter_id = "1";
  e.elrec_array_code = first.array_code;
  e.elrec_record_layout = first.layout;
  e.elrec_record_head = first.block;
  if (first.has_group) {
    e.elrec_channel_byte = first.channel_byte;
    e.elrec_repeat_count = first.repeat_count;
    e.elrec_contact_resistance = first.contact_resistance;
  }
  HeaderValues h;
  h.array_code = first.array_code;
  h.on_time = whole(first.on_time());
  db::current_reading().OnTime = static_cast<float>(h.on_time);
  list("on time ", h.on_time);
  h.delay = whole(first.delay());
  list("mDelay ", h.delay);
  return h;
}

HeaderValues read_208_to_214(ElrecBinaryStream& in, int32_t code) {
  const int64_t base = code == 213 ? kMovedHeader : 0;
  ElrecFileState& e = dump_reader_state().elrec;
  const int64_t channels_at = code == 211 || code == 212 ? 1042 : base + 1032;
  e.elrec_channel_count = value_at<int16_t>(in, channels_at);
  list("number of data channels ", e.elrec_channel_count);
  e.elrec_transmitter_id = "1";
  HeaderValues h;
  h.array_code = value_at<uint8_t>(in, base + 1030);
  h.on_time = whole(value_at<float>(in, base + 1034));
  db::current_reading().OnTime = static_cast<float>(h.on_time);
  list("on time ", h.on_time);
  h.delay = whole(value_at<float>(in, base + 1038));
  list("mDelay ", h.delay);
  in.seek(base + 1030 - 1);
  return h;
}

HeaderValues read_206(ElrecBinaryStream& in) {
  ElrecFileState& e = dump_reader_state().elrec;
  e.elrec_channel_count = 1;
  list("number of data channels ", 1);
  e.elrec_transmitter_id = "1";
  HeaderValues h;
  h.on_time = value_at<int16_t>(in, 1092);
  db::current_reading().OnTime = static_cast<float>(h.on_time);
  list("on time ", h.on_time);
  h.integration = value_at<int16_t>(in, 1094);
  list("integration time ", h.integration);
  h.delay = value_at<int16_t>(in, 1096);
  list("mDelay ", h.delay);
  h.array_code = value_at<int16_t>(in, 1123);
  in.seek(1032 - 1);
  return h;
}

// A 32-bit length and that many bytes of text, read past.
void skip_counted_text(ElrecBinaryStream& in) {
  const int32_t n = in.value<int32_t>();
  if (n > 0) in.skip(n);
}

void read_215(ElrecBinaryStream& in, std::string& message) {
  in.seek(0);
  in.skip(4 + 1 + 1 + 3 * 2);
  skip_counted_text(in);
  skip_counted_text(in);
  for (int pass = 0; pass < 2; ++pass) {
    const int32_t count = in.value<int32_t>();
    // Each entry takes at least its 4-byte length.
    if (count < 0 || int64_t{count} * 4 > in.bytes_left())
      throw HeaderFailure("The header holds a text count that the file cannot hold: " +
                          std::to_string(count));
    for (int32_t i = 0; i < count; ++i) skip_counted_text(in);
  }
  ElrecFileState& e = dump_reader_state().elrec;
  e.elrec_record_count = in.value<int32_t>();
  const int64_t first = in.position();
  if (e.elrec_record_count <= 0) message = "The file contains no readings";
  e.elrec_records_passed = e.elrec_records_read = e.elrec_incomplete_record = 0;
  if (e.elrec_record_size == 0) {
    const Elrec215Layout layout = find_elrec_215_layout(in, first, e.elrec_record_count);
    e.elrec_record_size = static_cast<int32_t>(layout.size);
    e.elrec_record_version = layout.version;
    if (e.elrec_record_size == 0 && message.empty())
      message = "The record size of the file cannot be found";
  }
  in.seek(first);
}

struct ArrayEntry {
  db::SurveyType survey_type;
  const char* name;
};

std::optional<ArrayEntry> array_entry(int32_t code) {
  switch (code) {
    case 0:
    case 10:
    case 13:
      return ArrayEntry{db::SurveyType::DipoleDipole, "Dipole-Dipole"};
    case 1:
    case 9:
      return ArrayEntry{db::SurveyType::PoleDipole, "Pole-Dipole"};
    case 3:
      return ArrayEntry{db::SurveyType::GradientArray, "Gradient Array"};
    case 2:
      return ArrayEntry{db::SurveyType::PolePole, "Pole-Pole"};
    default:
      return std::nullopt;
  }
}

void set_array_type(int32_t code) {
  ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  const int32_t chosen = o.import_survey_type;
  if (chosen == 0) {
    const std::optional<ArrayEntry> entry = array_entry(code);
    if (!entry) throw HeaderFailure("Array type " + message_number(code) + " is not supported ");
    r.SurveyType = db::code(entry->survey_type);
    r.ArrayTypeName = entry->name;
    list_text("ArrayType ", r.ArrayTypeName);
    o.import_array_name = r.ArrayTypeName;
    return;
  }
  if (o.import_ignore_other_arrays != 0) {
    std::optional<ArrayEntry> entry;
    if (code == 3 && chosen == db::SurveyType::GradientArray)
      entry = ArrayEntry{db::SurveyType::GradientArray, "Gradient Array"};
    else if (code == 1 && chosen == db::SurveyType::PoleDipole)
      entry = ArrayEntry{db::SurveyType::PoleDipole, "Pole-Dipole"};
    else if (code == 2 && chosen == db::SurveyType::PolePole)
      entry = ArrayEntry{db::SurveyType::PolePole, "Pole-Pole"};
    else if (chosen == db::SurveyType::DipoleDipole)
      entry = ArrayEntry{db::SurveyType::DipoleDipole, "Dipole-Dipole"};
    if (entry) {
      r.SurveyType = db::code(entry->survey_type);
      r.ArrayTypeName = entry->name;
    }
    return;
  }
  r.SurveyType = chosen;
  r.ArrayTypeName = db::array_type_name(chosen);
  o.import_array_name = r.ArrayTypeName;
}

void check_and_apply(HeaderValues h) {
  set_array_type(h.array_code);
  if (h.on_time < 1) h.on_time = 0;
  db::ReadingWithTexts& r = db::current_reading();
  r.OnTime = static_cast<float>(h.on_time);
  if (h.on_time > 0) {
    if (h.integration < 0)
      throw HeaderFailure("Chargeability integration time is invalid " +
                          message_number(h.integration));
    if (h.delay < 0) throw HeaderFailure("Offset time value is invalid " + message_number(h.delay));
  }
  processing::TimeWindowSet& set = processing::current_window_set();
  set.FirstDelay = static_cast<float>(h.delay);
  set.MxStart = static_cast<float>(h.delay);
  r.MxStart = static_cast<float>(h.delay + 100);
  r.MxEnd = r.MxStart + static_cast<float>(h.integration);
}

}  // namespace

int32_t decode_elrec_binary_header(std::istream& file, std::string& message) {
  DumpReaderState& s = dump_reader_state();
  s.import_listing_text.clear();
  ++s.import_block_number;
  const int32_t code = import_state().import_file_type;
  try {
    ElrecBinaryStream in(file);
    HeaderValues h;
    if (code == 205) {
      h = read_205(in);
    } else if (code == 220) {
      h = read_220(in);
    } else if (code == 215) {
      read_215(in, message);
      return message.empty() ? 0 : -2;
    } else if (code == 206) {
      h = read_206(in);
    } else if (code == 208 || code == 209 || (code >= 211 && code <= 214)) {
      h = read_208_to_214(in, code);
    } else {
      throw HeaderFailure("Unrecognised format");
    }
    check_and_apply(h);
    return 0;
  } catch (const HeaderFailure& e) {
    message = e.what();
  } catch (const std::exception& e) {
    message = std::string("An error occurred decoding the Elrec binary header: ") + e.what();
  }
  return -2;
}

}  // namespace orvex::import
