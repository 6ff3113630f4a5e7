#include "import/readers/geosoft/gdb_channel_metadata.h"

#include "import/import_options.h"
#include "processing/processing_state.h"

#include "base/numbers.h"
#include "debuglog/ignore_failure.h"
#include "gx/gx_api.h"
#include "text/null_text.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::import {

namespace {

namespace gx = kestrine::gx;

constexpr std::string_view kIpClass = "ITEM:/geosoft/data/database/channels/IP";
constexpr std::string_view kWindowCount = "ATTRIB:/geosoft/data/database/channels/NWINDOWS";
constexpr std::string_view kDelay = "ATTRIB:/geosoft/data/database/channels/DELAY";
constexpr std::string_view kWidthPrefix = "ATTRIB:/geosoft/data/database/channels/IPT";

// The metadata object of one read, released on every way out.
class MetadataObject {
 public:
  MetadataObject(gx::GxApi& api, int32_t session) : api_(api), session_(session) {
    handle_ = api_.Std_Create_META(session_);
  }
  ~MetadataObject() {
    if (handle_ <= 0) return;
    kestrine::debuglog::ignore_failure("the session's end releases what is left",
                                       [&] { api_.Std_Destroy_META(session_, handle_); });
  }
  MetadataObject(const MetadataObject&) = delete;
  MetadataObject& operator=(const MetadataObject&) = delete;
  int32_t handle() const { return handle_; }

 private:
  gx::GxApi& api_;
  int32_t session_;
  int32_t handle_ = 0;
};

class MetadataReader {
 public:
  MetadataReader(gx::GxApi& api, int32_t session, const MetadataObject& meta, int32_t ip_class)
      : api_(api), session_(session), meta_(meta.handle()), class_(ip_class) {}

  int32_t token(std::string_view name) { return api_.Std_ResolveUMN_META(session_, meta_, name); }
  // The attribute's value as text; none when the read does not return 0.
  std::optional<std::string> text(int32_t attribute) {
    std::string buffer(256, ' ');
    if (api_.Std_IGetAttribString_META(session_, meta_, class_, attribute, buffer, 256) != 0)
      return std::nullopt;
    return kestrine::text::text_before_null(buffer);
  }
  // The attribute's value when it is present, reads and is a number.
  std::optional<double> number(int32_t attribute) {
    if (attribute <= 0) return std::nullopt;
    const std::optional<std::string> value = text(attribute);
    if (!value) return std::nullopt;
    return kestrine::base::parse_free_form_real(*value);
  }
  // The value of a named attribute when it is a number above 0, else 0.
  float positive(std::string_view name) {
    const std::optional<double> v = number(token(name));
    return v && *v > 0 ? static_cast<float>(*v) : 0.0f;
  }

 private:
  gx::GxApi& api_;
  int32_t session_;
  int32_t meta_;
  int32_t class_;
};

// The set the metadata gives: n windows from the delay, contiguous.
void take_metadata_windows(MetadataReader& reader, int32_t n) {
  processing::TimeWindowSet read = processing::current_window_set();
  read.NumWindows = n;
  read.Windows.assign(static_cast<std::size_t>(n), 0.0f);
  read.Widths.assign(static_cast<std::size_t>(n), 0.0f);
  if (const float delay = reader.positive(kDelay); delay > 0) read.FirstDelay = delay;
  for (int32_t k = 1; k <= n; ++k)
    read.Widths[static_cast<std::size_t>(k - 1)] =
        reader.positive(std::string(kWidthPrefix) + std::to_string(k - 1));
  // Single precision throughout, each centre from the one before.
  read.Windows[0] = read.Widths[0] / 2 + read.FirstDelay;
  for (std::size_t k = 1; k < static_cast<std::size_t>(n); ++k)
    read.Windows[k] = read.Windows[k - 1] + (read.Widths[k - 1] + read.Widths[k]) / 2;
  // Only a set read to its end replaces the current one.
  processing::current_window_set() = std::move(read);
}

// The set chosen in the import window, back in place of whatever changed it since. The
// list's first entry ("NA", position 0) chooses none.
void restore_chosen_windows() {
  const ImportOptions& o = import_options();
  if (o.import_window_set_index < 1) return;
  processing::TimeWindowSet& set = processing::current_window_set();
  const std::size_t n = set.NumWindows > 0 ? static_cast<std::size_t>(set.NumWindows) : 0;
  if (o.import_window_centres.size() < n || o.import_window_widths.size() < n)
    throw std::out_of_range("The chosen window set holds fewer windows than the current one");
  set.Windows.resize(std::max(set.Windows.size(), n), 0.0f);
  set.Widths.resize(std::max(set.Widths.size(), n), 0.0f);
  for (std::size_t k = 0; k < n; ++k) {
    set.Windows[k] = o.import_window_centres[k];
    set.Widths[k] = o.import_window_widths[k];
  }
}

void read_windows(gx::GxApi& api, int32_t session, int32_t database) {
  MetadataObject meta(api, session);
  api.Std_GetMETA_DB(session, database, meta.handle());
  const int32_t ip_class = api.Std_ResolveUMN_META(session, meta.handle(), kIpClass);
  MetadataReader reader(api, session, meta, ip_class);
  const int32_t count = reader.token(kWindowCount);
  if (count <= 0) {
    restore_chosen_windows();
    return;
  }
  const std::optional<double> value = reader.number(count);
  if (!value) return;
  const double n = kestrine::base::round_half_even(*value);
  if (!(n > 0)) return;
  if (n > kMaxGdbWindows) throw std::out_of_range("The database gives more than 128 windows");
  take_metadata_windows(reader, static_cast<int32_t>(n));
}

}  // namespace

void read_gdb_channel_metadata(int32_t& status) {
  status = 0;
  const gx::GxSessionState& s = gx::gx_state();
  try {
    read_windows(gx::current_gx(), s.gx_session, s.gx_database);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception&) {
    // The caller learns of it by the status alone.
    status = -1;
  }
}

}  // namespace orvex::import
