// Names a transform run derives from its output name and work base: the log, the
// power-spectrum prefix, the base of extra outputs and the reusable work files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qel::transforms {

// The name up to its last "_QZtmp." or, failing that, its last ".", both looked for in
// the file-name part only (after the last "/" or "\"), so a dot in a folder name never
// moves a file into another folder. Without either the whole trimmed name.
std::string output_base_name(std::string_view name);

// The name up to the last "." of its file-name part; the whole trimmed name without one.
std::string name_before_last_dot(std::string_view name);

struct LogNames {
  std::string log;              // the transform log
  std::string spectrum_prefix;  // of the power-spectrum file
};

// The output name is the base unless it holds "~" (a scratch output): then the work base.
// A blank base gives "trs_filter_NNN.log" and the prefix "power".
LogNames transform_log_names(std::string_view output, std::string_view work_base,
                             int32_t filter_index);

struct ReuseNames {
  std::string padded;  // the padded grid kept between runs; empty with a blank base
  std::string fft;     // the forward transform kept between runs; empty likewise
};

// From the work base cut at the last "." of its file-name part, a tag for the extension
// mode and detrend option, and the padding width in three digits. The transform file is
// named only in the FFT modes (`transform_mode` not 0).
ReuseNames reuse_names(std::string_view work_base, int32_t option_digits, int32_t padding,
                       int32_t transform_mode);

// Digits of `option_digits`: units the extension mode, tens the detrend option.
inline int32_t extension_mode_of(int32_t option_digits) { return option_digits % 10; }
inline int32_t detrend_option_of(int32_t option_digits) { return option_digits / 10 % 10; }

}  // namespace qel::transforms
