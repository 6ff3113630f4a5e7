// The edit control's list of up to 16 field descriptions: what each field shows, how
// its value is checked and what is taken back. No widgets: the control reads what its
// widgets show into `ShownValue`s and hands them to `take_back`.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qel {

// `field_type` codes; any code not listed is a number field (0 by convention).
enum FieldKind : int32_t {
  kNumberField = 0,
  kTextField = 1,
  kChoiceField = 2,
  kYesNoField = 3,
  kColourField = 4,
};

// A range limit with this value is no limit.
inline constexpr float kNoLimit = -99999.0f;
// Colours run from 0 to this (0x00BBGGRR).
inline constexpr uint32_t kLargestColour = 16777215;
// The report text taken back keeps at most this many characters.
inline constexpr int kReportLimit = 64000;

struct EditField {
  int32_t field_type = kNumberField;
  float field_value = 0;
  QString field_text;
  QString field_label;
  QString field_info;
  float field_min = kNoLimit;
  float field_max = kNoLimit;
  bool field_allow_blank = false;
  // A choice field's items as last displayed (its `field_text` is emptied then).
  QStringList choice_items;
  int choice_selected = -1;
};

// The kind a field code stands for.
FieldKind field_kind(int32_t field_type);

// A choice field's items and the item selected at display (-1 for none).
struct ChoiceList {
  QStringList items;
  int selected = -1;
};
// Items separated by "&"; a leading "*" marks the default (the last one wins) and is
// not shown. The default is selected; without one the value (rounded) selects, a
// negative or out-of-range value selects nothing.
ChoiceList parse_choice_list(const QString& text, float value);

// A number as a number field shows it: general form, 7 significant digits, a leading
// blank unless negative.
QString number_field_text(float value);
// A number as the user typed it: surrounding blanks allowed, "." as the decimal point
// whatever the locale, an optional exponent. Nothing when it is not a number a single
// can hold.
std::optional<float> parse_number_field(const QString& text);

// What a field's widget shows.
struct ShownValue {
  QString text;          // number, text and choice fields
  int list_index = -1;   // choice fields: the selected item, -1 for typed text
  bool checked = false;  // yes/no fields
  uint32_t colour = 0;   // colour fields
};

class EditFieldList {
 public:
  static constexpr int kMaxFields = 16;

  void clear() { count_ = 0; }
  // The new entry's number (1 to 16), or -1 when all 16 are in use (nothing stored).
  int add(int32_t type, float value, const QString& text, const QString& label, const QString& info,
          float min, float max, bool allow_blank);
  int count() const { return count_; }
  // Entry 1 to count().
  const EditField& entry(int number) const { return fields_[static_cast<std::size_t>(number - 1)]; }
  EditField& entry(int number) { return fields_[static_cast<std::size_t>(number - 1)]; }

  // Prepares entry `number` for display and returns what its widget starts with: a
  // colour out of range becomes black, a choice field's items are parsed and its text
  // emptied.
  ShownValue prepare_display(int number);
  // What entry `number`'s widget would show for the entry as it stands.
  ShownValue shown_value(int number) const;

  // Checks the entries in order and takes each one's shown value back as soon as it
  // passes; stops at the first failure with `errmsg` = label + reason. `shown` holds
  // one value per entry.
  bool take_back(const std::vector<ShownValue>& shown, QString& errmsg);
  // Report mode: entry 1's text becomes the first 64000 characters of the report.
  void take_back_report(const QString& report);

 private:
  std::array<EditField, kMaxFields> fields_{};
  int count_ = 0;
};

}  // namespace qel
