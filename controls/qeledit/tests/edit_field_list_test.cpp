// The edit control's field rules without widgets: adding, choice lists, number texts
// and the checks that take the shown values back.
#include "qeledit/edit_field_list.h"

#include <gtest/gtest.h>

#include <limits>

namespace qel {
namespace {

TEST(EditFieldList, HoldsSixteenEntriesAndRefusesTheSeventeenth) {
  EditFieldList list;
  for (int k = 1; k <= 16; ++k)
    EXPECT_EQ(list.add(kTextField, 0, "t", QString("L%1").arg(k), "", kNoLimit, kNoLimit, true), k);
  EXPECT_EQ(list.add(kTextField, 5, "extra", "L17", "", 0, 1, false), -1);
  EXPECT_EQ(list.count(), 16);
  EXPECT_EQ(list.entry(16).field_label, "L16");
  list.clear();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.add(kYesNoField, 1, "", "again", "", 0, 0, false), 1);
  EXPECT_EQ(list.entry(1).field_type, kYesNoField);
  EXPECT_EQ(list.entry(1).field_text, "");
}

TEST(EditFieldList, ChoiceListsSelectTheDefaultOrTheValue) {
  struct Case {
    const char* text;
    float value;
    QStringList items;
    int selected;
  };
  const Case cases[] = {
      {"*Tx and Rx&Tx Only&Rx Only", 2, {"Tx and Rx", "Tx Only", "Rx Only"}, 0},
      {"a&b&c", 2, {"a", "b", "c"}, 2},
      {"a&b&c", -1, {"a", "b", "c"}, -1},
      {"a&*b&c", 0, {"a", "b", "c"}, 1},
      {"a&*b&c", -1, {"a", "b", "c"}, 1},
      {"*a&b&*c", 1, {"a", "b", "c"}, 2},   // the last default wins
      {"a&b&c", 1.5f, {"a", "b", "c"}, 2},  // rounded to even
      {"a&b&c", 0.5f, {"a", "b", "c"}, 0},
      {"a&b&c", 3, {"a", "b", "c"}, -1},        // no such item
      {"a & b &  c", 0, {"a ", "b ", "c"}, 0},  // what follows a "&" is trimmed
      {"a&&b", 0, {"a", "", "b"}, 0},
      {"a& &", 0, {"a"}, 0},  // a rest of "&" ends the list
      {"single", 0, {"single"}, 0},
      {"", 0, {}, -1},
  };
  for (const Case& c : cases) {
    const ChoiceList list = parse_choice_list(c.text, c.value);
    EXPECT_EQ(list.items, c.items) << c.text << " " << c.value;
    EXPECT_EQ(list.selected, c.selected) << c.text << " " << c.value;
  }
}

TEST(EditFieldList, NumbersShowAndReadIndependentlyOfTheLocale) {
  struct Shown {
    float value;
    const char* text;
  };
  for (const Shown& c :
       {Shown{0, " 0"}, Shown{-0.0f, " 0"}, Shown{1.5f, " 1.5"}, Shown{-2.25f, "-2.25"},
        Shown{0.1f, " 0.1"}, Shown{1234567, " 1234567"}, Shown{1e20f, " 1e+20"}})
    EXPECT_EQ(number_field_text(c.value), c.text) << c.value;

  struct Read {
    const char* text;
    std::optional<float> value;
  };
  const Read reads[] = {
      {"10", 10.0f},
      {" 10.5 ", 10.5f},
      {"+3", 3.0f},
      {"-.5", -0.5f},
      {"1e3", 1000.0f},
      {"2.5E-1", 0.25f},
      {"a", std::nullopt},
      {"", std::nullopt},
      {"1,5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e39", std::nullopt},  // beyond what a
                               // single holds
      {"- 1", std::nullopt},
  };
  for (const Read& c : reads) EXPECT_EQ(parse_number_field(c.text), c.value) << c.text;
}

// What the user left in each widget, checked in order: the messages name the field.
TEST(EditFieldList, ValidationReportsTheFirstFailingField) {
  struct Case {
    int32_t type;
    float min, max;
    bool allow_blank;
    ShownValue shown;
    bool valid;
    const char* message;
  };
  const Case cases[] = {
      {kNumberField, 0, 10, false, {"10"}, true, ""},
      {kNumberField, 0, 10, false, {"0"}, true, ""},
      {kNumberField, 0, 10, false, {"10.5"}, false, "Size is not within the specified range"},
      {kNumberField, 0, 10, false, {"-0.001"}, false, "Size is not within the specified range"},
      {kNumberField, 0, 10, false, {"a"}, false, "Size is not a valid number"},
      {kNumberField, 0, 10, true, {""}, false, "Size is not a valid number"},
      {kNumberField, kNoLimit, kNoLimit, false, {"-123456"}, true, ""},
      {kNumberField, kNoLimit, 5, false, {"-1e30"}, true, ""},
      {kNumberField, kNoLimit, 5, false, {"6"}, false, "Size is not within the specified range"},
      // Compared as singles: 0.100000002 is above the double 0.1f but rounds to it.
      {kNumberField, 0, 0.1f, false, {"0.1"}, true, ""},
      {kNumberField, 0, 0.1f, false, {"0.100000002"}, true, ""},
      {kNumberField,
       0,
       0.1f,
       false,
       {"0.10000001"},
       false,
       "Size is not within the specified range"},
      {kTextField, 0, 0, false, {"   "}, false, "Size cannot be blank"},
      {kTextField, 0, 0, true, {"   "}, true, ""},
      {kChoiceField, 0, 0, false, {"", -1}, false, "Size cannot be blank"},
      {kChoiceField, 0, 0, true, {"", -1}, true, ""},
      {kYesNoField, 0, 0, false, {}, true, ""},
      {kColourField, 0, 0, false, {}, true, ""},
  };
  for (const Case& c : cases) {
    EditFieldList list;
    list.add(c.type, 0, "", "Size", "", c.min, c.max, c.allow_blank);
    QString errmsg = "left over";
    EXPECT_EQ(list.take_back({c.shown}, errmsg), c.valid)
        << c.type << " " << c.shown.text.toStdString();
    EXPECT_EQ(errmsg, c.message) << c.type << " " << c.shown.text.toStdString();
  }
}

TEST(EditFieldList, ValuesBeforeTheFailureAreTakenBack) {
  EditFieldList list;
  list.add(kTextField, 0, "old", "Name", "", kNoLimit, kNoLimit, false);
  list.add(kChoiceField, 0, "a&b", "Kind", "", kNoLimit, kNoLimit, false);
  list.add(kYesNoField, 0, "", "Use", "", kNoLimit, kNoLimit, false);
  list.add(kColourField, 0, "", "Colour", "", kNoLimit, kNoLimit, false);
  list.add(kNumberField, 7, "", "Count", "", 0, 10, false);
  list.add(kTextField, 0, "kept", "Notes", "", kNoLimit, kNoLimit, false);
  for (int k = 1; k <= list.count(); ++k) list.prepare_display(k);
  EXPECT_EQ(list.entry(2).field_text, "");  // emptied until validation fills it

  QString errmsg;
  const std::vector<ShownValue> shown = {{"  new name "},           {"typed", -1}, {"", -1, true},
                                         {"", -1, false, 0x00FF00}, {"11"},        {""}};
  EXPECT_FALSE(list.take_back(shown, errmsg));
  EXPECT_EQ(errmsg, "Count is not within the specified range");
  EXPECT_EQ(list.entry(1).field_text, "new name");
  EXPECT_EQ(list.entry(2).field_text, "typed");
  EXPECT_EQ(list.entry(2).field_value, -1);
  EXPECT_EQ(list.entry(3).field_value, 1);
  EXPECT_EQ(list.entry(4).field_value, 0x00FF00);
  EXPECT_EQ(list.entry(5).field_value, 7);  // the failing field keeps its value
  EXPECT_EQ(list.entry(6).field_text, "kept");

  const std::vector<ShownValue> fixed = {{"n"},    {"b", 1}, {"", -1, false}, {"", -1, false, 5},
                                         {" 4.5"}, {""}};
  EXPECT_FALSE(list.take_back(fixed, errmsg));
  EXPECT_EQ(errmsg, "Notes cannot be blank");
  EXPECT_EQ(list.entry(2).field_text, "b");
  EXPECT_EQ(list.entry(2).field_value, 1);
  EXPECT_EQ(list.entry(3).field_value, 0);
  EXPECT_EQ(list.entry(5).field_value, 4.5f);
}

TEST(EditFieldList, DisplayPreparesColoursAndChoices) {
  EditFieldList list;
  list.add(kColourField, 16777216, "", "Too big", "", kNoLimit, kNoLimit, false);
  list.add(kColourField, -5, "", "Negative", "", kNoLimit, kNoLimit, false);
  list.add(kColourField, 255, "", "Red", "", kNoLimit, kNoLimit, false);
  list.add(kChoiceField, 2, "a&b&c", "Pick", "", kNoLimit, kNoLimit, false);
  list.add(kNumberField, -3.5f, "", "N", "", kNoLimit, kNoLimit, false);
  EXPECT_EQ(list.prepare_display(1).colour, 0u);
  EXPECT_EQ(list.entry(1).field_value, 0);
  EXPECT_EQ(list.prepare_display(2).colour, 0u);
  EXPECT_EQ(list.prepare_display(3).colour, 255u);
  const ShownValue choice = list.prepare_display(4);
  EXPECT_EQ(choice.list_index, 2);
  EXPECT_EQ(choice.text, "c");
  EXPECT_EQ(list.entry(4).field_value, 2);
  EXPECT_EQ(list.prepare_display(5).text, "-3.5");
}

TEST(EditFieldList, ReportKeepsTheFirst64000Characters) {
  EditFieldList list;
  list.take_back_report("nothing to hold it");  // no entry: nothing happens
  list.add(kTextField, 0, "", "", "", kNoLimit, kNoLimit, true);
  const QString report = QString(63990, u'x') + QString(20, u'y');
  list.take_back_report(report);
  EXPECT_EQ(list.entry(1).field_text.size(), 64000);
  EXPECT_EQ(list.entry(1).field_text, report.left(64000));
  list.take_back_report("short");
  EXPECT_EQ(list.entry(1).field_text, "short");
}

}  // namespace
}  // namespace qel
