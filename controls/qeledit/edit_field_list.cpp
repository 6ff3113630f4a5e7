#include "qeledit/edit_field_list.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qel {

namespace {

// Blanks only, as the fields' rules say; tabs and line ends are content.
QString trim_blanks(const QString& s) {
  qsizetype first = 0;
  qsizetype last = s.size();
  while (first < last && s[first] == u' ') ++first;
  while (last > first && s[last - 1] == u' ') --last;
  return s.mid(first, last - first);
}

bool is_colour(float value) { return value >= 0 && value <= static_cast<float>(kLargestColour); }

}  // namespace

FieldKind field_kind(int32_t field_type) {
  switch (field_type) {
    case kTextField:
    case kChoiceField:
    case kYesNoField:
    case kColourField:
      return static_cast<FieldKind>(field_type);
    default:
      return kNumberField;
  }
}

ChoiceList parse_choice_list(const QString& text, float value) {
  ChoiceList list;
  int starred = -1;
  QString rest = text;
  while (!rest.isEmpty() && rest != u"&") {
    const qsizetype amp = rest.indexOf(u'&');
    QString item = amp < 0 ? rest : rest.left(amp);
    rest = amp < 0 ? QString() : trim_blanks(rest.mid(amp + 1));
    if (item.startsWith(u'*')) {
      item.remove(0, 1);
      starred = static_cast<int>(list.items.size());
    }
    list.items << item;
  }
  if (starred >= 0) {
    list.selected = starred;
  } else if (value >= 0) {
    const double index = std::nearbyint(static_cast<double>(value));
    if (index < static_cast<double>(list.items.size())) list.selected = static_cast<int>(index);
  }
  return list;
}

QString number_field_text(float value) {
  if (value == 0) value = 0;  // no "-0"
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::general, 7);
  const QString number = QString::fromLatin1(buffer, result.ptr - buffer);
  return std::signbit(value) ? number : u' ' + number;
}

std::optional<float> parse_number_field(const QString& text) {
  const std::string t = text.trimmed().toStdString();
  std::size_t start = 0;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) start = 1;
  // from_chars takes no '+' and the sign is ours: refuse a second one.
  if (start >= t.size() || t[start] == '+' || t[start] == '-') return std::nullopt;
  double magnitude = 0;
  const char* end = t.data() + t.size();
  const auto result = std::from_chars(t.data() + start, end, magnitude, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(magnitude))
    return std::nullopt;
  if (magnitude > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  const auto single = static_cast<float>(magnitude);
  return t[0] == '-' ? -single : single;
}

int EditFieldList::add(int32_t type, float value, const QString& text, const QString& label,
                       const QString& info, float min, float max, bool allow_blank) {
  if (count_ >= kMaxFields) return -1;
  EditField& f = fields_[static_cast<std::size_t>(count_)];
  f = EditField{type, value, text, label, info, min, max, allow_blank, {}, -1};
  return ++count_;
}

ShownValue EditFieldList::prepare_display(int number) {
  EditField& f = entry(number);
  switch (field_kind(f.field_type)) {
    case kColourField:
      if (!is_colour(f.field_value)) f.field_value = 0;
      break;
    case kChoiceField: {
      const ChoiceList list = parse_choice_list(f.field_text, f.field_value);
      f.choice_items = list.items;
      f.choice_selected = list.selected;
      // Validation fills the text again with the chosen one.
      f.field_text.clear();
      break;
    }
    default:
      break;
  }
  return shown_value(number);
}

ShownValue EditFieldList::shown_value(int number) const {
  const EditField& f = entry(number);
  ShownValue shown;
  switch (field_kind(f.field_type)) {
    case kTextField:
      shown.text = f.field_text;
      break;
    case kChoiceField: {
      if (f.choice_selected >= 0 && f.choice_selected < f.choice_items.size()) {
        shown.list_index = f.choice_selected;
        shown.text = f.choice_items[f.choice_selected];
      } else {
        shown.text = f.field_text;
      }
      break;
    }
    case kYesNoField:
      shown.checked = f.field_value != 0;
      break;
    case kColourField:
      shown.colour = is_colour(f.field_value) ? static_cast<uint32_t>(f.field_value) : 0;
      break;
    case kNumberField:
      shown.text = number_field_text(f.field_value);
      break;
  }
  return shown;
}

bool EditFieldList::take_back(const std::vector<ShownValue>& shown, QString& errmsg) {
  errmsg.clear();
  for (int k = 1; k <= count_; ++k) {
    EditField& f = entry(k);
    const auto index = static_cast<std::size_t>(k - 1);
    const ShownValue s = index < shown.size() ? shown[index] : shown_value(k);
    switch (field_kind(f.field_type)) {
      case kTextField: {
        const QString t = trim_blanks(s.text);
        if (t.isEmpty() && !f.field_allow_blank) {
          errmsg = f.field_label + " cannot be blank";
          return false;
        }
        f.field_text = t;
        break;
      }
      case kChoiceField:
        if (s.text.isEmpty() && !f.field_allow_blank) {
          errmsg = f.field_label + " cannot be blank";
          return false;
        }
        f.field_text = s.text;
        f.field_value = static_cast<float>(s.list_index);
        break;
      case kYesNoField:
        f.field_value = s.checked ? 1.0f : 0.0f;
        break;
      case kColourField:
        f.field_value = static_cast<float>(s.colour);
        break;
      case kNumberField: {
        const auto number = parse_number_field(s.text);
        if (!number) {
          errmsg = f.field_label + " is not a valid number";
          return false;
        }
        if ((f.field_min != kNoLimit && *number < f.field_min) ||
            (f.field_max != kNoLimit && *number > f.field_max)) {
          errmsg = f.field_label + " is not within the specified range";
          return false;
        }
        f.field_value = *number;
        break;
      }
    }
  }
  return true;
}

void EditFieldList::take_back_report(const QString& report) {
  if (count_ >= 1) entry(1).field_text = report.left(kReportLimit);
}

}  // namespace qel
