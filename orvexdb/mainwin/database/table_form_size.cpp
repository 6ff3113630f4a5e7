#include "mainwin/database/table_form_size.h"

#include "util/numbers/entry_number.h"
#include "util/parsing/text_tokens.h"

#include "base/numbers.h"
#include "dao/dao_value.h"
#include "settings/application_keys.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

namespace orvex::mainwin {

namespace {

constexpr const char* kNoValue = "<no value>";
// Kept directly under the program's key of the company application.
constexpr const char* kSection = "Orvexbase";
constexpr const char* kValueName = "TableFormSize";

// Margins of the layout, in twips.
constexpr int kGridLeft = 30;
constexpr int kGridTop = 30;
constexpr int kGridWidthLess = 60;
constexpr int kGridHeightLess = 1125;
constexpr int kButtonsAboveBottom = 960;
constexpr int kAllowEditLeftOfRight = 3860;
constexpr int kDoneLeftOfRight = 1550;

double token_number(std::string& text) {
  return util::entry_number(util::next_token(text)).value_or(0.0);
}

}  // namespace

std::optional<TwipsSize> stored_table_form_size(TwipsSize design) {
  std::string stored = kestrine::settings::GetSetting(
      kestrine::settings::settings_choice().settings_use_vba,
      kestrine::settings::company_application, kSection, kValueName, kNoValue);
  if (stored == kNoValue || stored.empty()) return std::nullopt;
  TwipsSize size;
  size.width = token_number(stored);
  size.height = token_number(stored);
  if (size.width > design.width && size.height > design.height) return size;
  return std::nullopt;
}

std::string table_form_size_text(TwipsSize size) {
  return kestrine::dao::format_number(size.width, true) + ";" +
         kestrine::dao::format_number(size.height, true);
}

void save_table_form_size(TwipsSize size) {
  int32_t status = 0;
  // A size that cannot be kept costs only the size at the next opening.
  (void)kestrine::settings::SaveSetting(kestrine::settings::settings_choice().settings_use_vba,
                                        kestrine::settings::company_application, kSection,
                                        kValueName, table_form_size_text(size), status);
}

std::optional<TwipsSize> table_form_spring_back(TwipsSize size, TwipsSize minimum) {
  if (size.height < minimum.height || size.width < minimum.width) return minimum;
  return std::nullopt;
}

TableFormLayout table_form_layout(TwipsSize size) {
  const int width = kestrine::base::round_half_even_to_int32(size.width);
  const int height = kestrine::base::round_half_even_to_int32(size.height);
  TableFormLayout l;
  l.grid = {kGridLeft, kGridTop, width - kGridWidthLess, height - kGridHeightLess};
  l.buttons_top = height - kButtonsAboveBottom;
  l.allow_edit_left = width - kAllowEditLeftOfRight;
  l.done_left = width - kDoneLeftOfRight;
  return l;
}

}  // namespace orvex::mainwin
