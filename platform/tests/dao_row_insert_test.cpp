// Rows stored through one prepared statement (RowInsert, PreparedWrite): they join the
// bulk scope or transaction the caller holds, keep the types a recordset would store,
// and take the counter numbers AddNew would give them.
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <optional>

#include "dao_test_support.h"

namespace {

using dao_test::error_number;
using dao_test::flat;
using dao_test::SurveyFixture;
using kestrine::dao::Value;

// The number the table's counter gives the next row, as AddNew gives it.
long next_number(kestrine::dao::Database& db) {
  kestrine::dao::Recordset rs = db.OpenRecordset("Readings Data Table");
  rs.AddNew();
  const long n = rs.Fields("ReadingID").value().as_long();
  rs.CancelUpdate();
  return n;
}

class DaoRowInsert : public SurveyFixture {
 protected:
  // The fixture's survey made again, as new.
  void fresh_survey() {
    TearDown();
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(path_.string() + end);
    SetUp();
  }
};

// What another program sees in the file: only committed rows.
class Reader {
 public:
  explicit Reader(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    db_.reset(db);
  }
  // The stored values of one column as "type:value", in rowid order: by default those
  // of the rows after the fixture's four.
  std::string column(const char* name, const char* rows = "ReadingID > 4") const {
    const std::string sql = std::string("SELECT typeof([") + name + "]), [" + name +
                            "] FROM [Readings Data Table] WHERE " + rows + " ORDER BY ReadingID";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &s, nullptr);
    std::string out;
    while (sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* v = sqlite3_column_text(s, 1);
      out += (out.empty() ? "" : ";") +
             std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + ":" +
             (v ? reinterpret_cast<const char*>(v) : "");
    }
    sqlite3_finalize(s);
    return out;
  }
  long count() const {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_.get(), "SELECT count(*) FROM [Readings Data Table]", -1, &s, nullptr);
    sqlite3_step(s);
    const long n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return n;
  }

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  std::unique_ptr<sqlite3, Close> db_;
};

// In a bulk scope and in a transaction alike, the rows are stored only when the scope
// commits, each with the next counter number and the type its column stores.
TEST_F(DaoRowInsert, RowsJoinTheScopeTheCallerHoldsAndKeepTheirStoredTypes) {
  struct Scope {
    const char* what;
    std::function<std::function<void()>(kestrine::dao::Database&)> open;  // returns the commit
  };
  const Scope scopes[] = {
      {"a bulk scope",
       [](auto& db) {
         auto scope = std::make_shared<kestrine::dao::BulkWrite>(db);
         return std::function<void()>([scope] { scope->Commit(); });
       }},
      {"a transaction",
       [](auto& db) {
         auto t = std::make_shared<kestrine::dao::Transaction>(db);
         return std::function<void()>([t] { t->commit(); });
       }},
  };
  for (const Scope& scope : scopes) {
    SCOPED_TRACE(scope.what);
    fresh_survey();
    const Reader reader(path_);
    {
      const std::function<void()> commit = scope.open(db_);
      kestrine::dao::RowInsert rows(db_, "Readings Data Table",
                                    {"TxLine", "C1", "Owner", "Gain", "UseReading"});
      std::vector<std::int64_t> numbers;
      // Values of the column's own kind, values converted as a field converts them, and
      // columns left unset (Null, whatever the row before held).
      rows.set(0, std::string_view("Line 100N"));
      rows.set(1, 12.5);
      rows.set(2, Value(7));
      rows.set(3, Value(0.1));  // a Single column stores it rounded to 32 bits
      rows.set(4, Value(true));
      numbers.push_back(rows.insert());
      numbers.push_back(rows.insert());
      rows.set(0, Value(250.0));
      rows.set(1, Value("3.25"));
      rows.set(2, Value(8.5));  // rounded half to even
      rows.set_null(3);
      rows.set(4, Value(false));
      numbers.push_back(rows.insert());
      EXPECT_EQ(numbers, (std::vector<std::int64_t>{5, 6, 7}));
      EXPECT_EQ(reader.count(), 4) << "nothing is committed before the scope commits";
      commit();
    }
    EXPECT_EQ(reader.column("ReadingID"), "integer:5;integer:6;integer:7");
    EXPECT_EQ(reader.column("TxLine"), "text:Line 100N;null:;text:250");
    EXPECT_EQ(reader.column("C1"), "real:12.5;null:;real:3.25");
    EXPECT_EQ(reader.column("Owner"), "integer:7;null:;integer:8");
    EXPECT_EQ(reader.column("UseReading"), "integer:-1;null:;integer:0");
    EXPECT_EQ(reader.column("Gain"), "real:0.100000001490116;null:;null:");
    // A recordset numbers on after them.
    EXPECT_EQ(next_number(db_), 8);
  }
}

TEST_F(DaoRowInsert, ARolledBackTransactionKeepsNoneOfItsRowsAndGivesTheirNumbersAgain) {
  const Reader reader(path_);
  {
    kestrine::dao::Transaction t(db_);
    kestrine::dao::RowInsert rows(db_, "Readings Data Table", {"TxLine"});
    for (const char* line : {"gone 1", "gone 2", "gone 3"}) {
      rows.set(0, std::string_view(line));
      rows.insert();
    }
  }  // rolled back
  EXPECT_EQ(reader.count(), 4);
  kestrine::dao::RowInsert rows(db_, "Readings Data Table", {"TxLine"});
  rows.set(0, std::string_view("kept"));
  EXPECT_EQ(rows.insert(), 5);  // outside any scope: committed by itself
  EXPECT_EQ(reader.column("TxLine"), "text:kept");
}

TEST_F(DaoRowInsert, RefusedValuesAndNamesRaiseTheFieldsErrors) {
  kestrine::dao::RowInsert rows(db_, "Readings Data Table", {"TxLine", "Owner"});
  // 32 characters in 34 bytes fit; 33 do not.
  const std::string fits = std::string(30, 'x') + "\xC2\xB0\xC2\xB1";
  rows.set(0, std::string_view(fits));
  EXPECT_EQ(error_number([&] { rows.set(0, Value("x" + fits)); }), 3163);
  EXPECT_EQ(error_number([&] { rows.set(1, Value(static_cast<std::int64_t>(1) << 40)); }), 6);
  EXPECT_EQ(rows.insert(), 5);
  EXPECT_EQ(flat(db_, "SELECT TxLine, Owner FROM [Readings Data Table] WHERE ReadingID = 5"),
            fits + ",Null");
  struct Case {
    const char* what;
    std::function<void()> make;
    int error;
  };
  const Case cases[] = {
      {"no such table", [&] { kestrine::dao::RowInsert(db_, "No Table", {"TxLine"}); }, 3078},
      {"no such column",
       [&] {
         kestrine::dao::RowInsert(db_, "Readings Data Table", {"TxLine", "Nothing"});
       },
       3265},
      {"the counter", [&] { kestrine::dao::RowInsert(db_, "Readings Data Table", {"ReadingID"}); },
       3164},
  };
  for (const Case& c : cases) EXPECT_EQ(error_number(c.make), c.error) << c.what;
}

// Rows added several to a statement are stored as rows inserted one at a time are: the
// same numbers, values and types, in the order added, whatever part of a statement's
// rows is left when they are flushed.
TEST_F(DaoRowInsert, RowsAddedSeveralAtOnceAreStoredAsRowsInsertedOneByOne) {
  const auto fill = [&](int rows, int rows_at_once, bool one_by_one) {
    kestrine::dao::BulkWrite scope(db_, 4);
    kestrine::dao::RowInsert insert(db_, "Readings Data Table", {"TxLine", "C1", "Owner"},
                                    rows_at_once);
    for (int i = 0; i < rows; ++i) {
      if (i % 3 != 2) insert.set(0, std::string_view("Line " + std::to_string(i)));
      insert.set(1, Value(i + 0.5));
      if (i % 2 == 0) insert.set(2, Value(std::to_string(i)));  // a text converted
      if (one_by_one)
        insert.insert();
      else
        insert.add();
    }
    insert.flush();
    scope.Commit();
  };
  const auto stored = [&] {
    const Reader reader(path_);
    return reader.column("ReadingID") + "|" + reader.column("TxLine") + "|" + reader.column("C1") +
           "|" + reader.column("Owner");
  };
  for (const int rows : {0, 1, 2, 3, 4, 7, 9}) {
    SCOPED_TRACE("rows " + std::to_string(rows));
    std::string expected;
    for (const int rows_at_once : {1, 3}) {
      for (const bool one_by_one : {true, false}) {
        fresh_survey();
        fill(rows, rows_at_once, one_by_one);
        if (expected.empty())
          expected = stored();
        else
          EXPECT_EQ(stored(), expected) << rows_at_once << " at once, one by one " << one_by_one;
      }
    }
    EXPECT_EQ(Reader(path_).count(), 4 + rows);
  }
}

TEST_F(DaoRowInsert, RowsAddedSeveralAtOnceFailTogetherAndAreNotKeptPastTheirEnd) {
  db_.Execute("CREATE UNIQUE INDEX [Once] ON [Readings Data Table](C1)");
  const Reader reader(path_);
  {
    kestrine::dao::RowInsert rows(db_, "Readings Data Table", {"TxLine", "C1"}, 3);
    const auto add = [&](const char* line, double c1) {
      rows.set(0, std::string_view(line));
      rows.set(1, c1);
      rows.add();
    };
    add("a", 1000);
    add("b", 1001);
    add("c", 1002);  // the third: stored with the two before
    EXPECT_EQ(reader.column("TxLine"), "text:a;text:b;text:c");
    // A value refused is raised as it is set and keeps no row.
    EXPECT_EQ(error_number([&] { rows.set(0, Value(std::string(33, 'x'))); }), 3163);
    add("d", 1003);
    add("e", 1000);  // already stored: the statement of d, e and f fails as a whole
    EXPECT_EQ(error_number([&] { add("f", 1005); }), 3022);
    EXPECT_EQ(rows.rows_kept(), 0);
    add("g", 1006);
    // A row inserted on its own comes after the rows added before it.
    rows.set(0, std::string_view("h"));
    rows.set(1, 1007.0);
    const std::int64_t h = rows.insert();
    EXPECT_EQ(reader.column("TxLine"), "text:a;text:b;text:c;text:g;text:h");
    // d, e and f had 8, 9 and 10.
    EXPECT_EQ(reader.column("ReadingID"), "integer:5;integer:6;integer:7;integer:11;integer:12");
    EXPECT_EQ(h, 12);
    add("i", 1008);  // left kept at the end: not stored
    EXPECT_EQ(rows.rows_kept(), 1);
  }
  EXPECT_EQ(reader.column("TxLine"), "text:a;text:b;text:c;text:g;text:h");
  // The numbers of the failed rows stay spent, as a failed insert's do.
  EXPECT_EQ(next_number(db_), 13);
}

// A row inserted on its own after rows added is stored after them, in a statement of its
// own: its failure keeps them, theirs drops it.
TEST_F(DaoRowInsert, ARowInsertedAfterRowsAddedFailsAlone) {
  struct Case {
    const char* what;
    double kept_c1, inserted_c1;
    int error;
    const char* stored;
  };
  const Case cases[] = {
      {"the row inserted fails", 1001, 100, 3022, "text:kept"},
      {"a row kept fails", 100, 1002, 3022, ""},
      {"nothing fails", 1001, 1002, 0, "text:kept;text:inserted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_survey();
    db_.Execute("CREATE UNIQUE INDEX [Once] ON [Readings Data Table](C1)");  // 100 is stored
    const Reader reader(path_);
    kestrine::dao::RowInsert rows(db_, "Readings Data Table", {"TxLine", "C1"}, 3);
    rows.set(0, std::string_view("kept"));
    rows.set(1, c.kept_c1);
    rows.add();
    rows.set(0, std::string_view("inserted"));
    rows.set(1, c.inserted_c1);
    EXPECT_EQ(error_number([&] { rows.insert(); }), c.error);
    EXPECT_EQ(rows.rows_kept(), 0);
    EXPECT_EQ(reader.column("TxLine"), c.stored);
    // The next row starts with every column Null.
    rows.set(1, 2000.0);
    rows.insert();
    EXPECT_EQ(reader.column("TxLine", "C1 = 2000"), "null:");
  }
}

using DaoPreparedWrite = SurveyFixture;

TEST_F(DaoPreparedWrite, RunsJoinTheScopeTheCallerHoldsAndRollBackWithIt) {
  const Reader reader(path_);
  kestrine::dao::PreparedWrite update(
      db_, "UPDATE [Readings Data Table] SET C1 = ?, TxLine = ? WHERE ReadingID = ? AND C1 < 400");
  {
    kestrine::dao::BulkWrite scope(db_);
    EXPECT_EQ(update.run({Value(1.5), Value("one"), Value(1)}), 1);
    EXPECT_EQ(update.run({Value(9.0), Value("four"), Value(4)}), 0);  // C1 is 500
    EXPECT_EQ(reader.column("C1", "ReadingID = 1"), "real:100.0") << "not committed yet";
    EXPECT_EQ(flat(db_, "SELECT C1, TxLine FROM [Readings Data Table] WHERE ReadingID = 1"),
              "1.5,one");
  }
  EXPECT_EQ(reader.column("C1", "ReadingID IN (1, 4)"), "real:1.5;real:500.0");
  {
    kestrine::dao::Transaction t(db_);
    EXPECT_EQ(update.run({Value(2.5), Value("two"), Value(2)}), 1);
  }
  EXPECT_EQ(flat(db_, "SELECT C1, TxLine FROM [Readings Data Table] WHERE ReadingID = 2"),
            "150,LINE A");
  // Texts too long for the column fail as a statement's would.
  EXPECT_EQ(error_number([&] {
              update.run({Value(1.0), Value(std::string(33, 'x')), Value(1)});
            }),
            3163);
  EXPECT_EQ(error_number([&] { update.run({Value(1.0)}); }), 3061);
  EXPECT_EQ(error_number(
                [&] { kestrine::dao::PreparedWrite(db_, "SELECT * FROM [Readings Data Table]"); }),
            3065);
}

// A value set into a column of a number type: what the column holds, as coerce_to_column
// makes it and as coerce_into converts it in place (into a value that held a number or a
// text before), to the bit, or the error both raise.
struct ColumnNumberCase {
  const char* what;
  Value value;
  kestrine::dao::JetType type;
  kestrine::dao::ValueKind kind;  // of the value stored
  std::int64_t i;                 // its whole number (Boolean and Long)
  double d;                       // its real number (Single, Double and Date)
  int error;                      // the error raised instead, or 0
};

TEST(DaoColumnNumbers, ANumberSetIntoANumberColumnIsConvertedAsTheColumnStoresIt) {
  using kestrine::dao::JetType;
  using kestrine::dao::ValueKind;
  const double single_third = static_cast<double>(1.0f / 3.0f);
  const ColumnNumberCase cases[] = {
      {"double into Single", Value(1.0 / 3.0), JetType::Single, ValueKind::Single, 0, single_third,
       0},
      {"double beyond a single", Value(1e39), JetType::Single, ValueKind::Null, 0, 0, 6},
      {"infinity into Single", Value(HUGE_VAL), JetType::Single, ValueKind::Single, 0, HUGE_VAL, 0},
      {"Long into Single", Value(7), JetType::Single, ValueKind::Single, 0, 7.0, 0},
      {"half into Long, to even", Value(2.5), JetType::Long, ValueKind::Long, 2, 0, 0},
      {"half into Long, up to even", Value(3.5), JetType::Long, ValueKind::Long, 4, 0, 0},
      {"single into Long", Value(-1.5f), JetType::Long, ValueKind::Long, -2, 0, 0},
      {"beyond a Long", Value(3e9), JetType::Long, ValueKind::Null, 0, 0, 6},
      {"int into Integer", Value(-32768), JetType::Integer, ValueKind::Long, -32768, 0, 0},
      {"beyond an Integer", Value(32768), JetType::Integer, ValueKind::Null, 0, 0, 6},
      {"double into Byte", Value(254.6), JetType::Byte, ValueKind::Long, 255, 0, 0},
      {"below a Byte", Value(-1), JetType::Byte, ValueKind::Null, 0, 0, 6},
      {"int into Boolean", Value(5), JetType::Boolean, ValueKind::Boolean, -1, 0, 0},
      {"zero into Boolean", Value(0.0), JetType::Boolean, ValueKind::Boolean, 0, 0, 0},
      {"Boolean into Double", Value(true), JetType::Double, ValueKind::Double, 0, -1.0, 0},
      {"single into Double", Value(0.1f), JetType::Double, ValueKind::Double, 0,
       static_cast<double>(0.1f), 0},
      {"date into Double", Value::date(45000.25), JetType::Double, ValueKind::Double, 0, 45000.25,
       0},
      {"Long into Currency", Value(12), JetType::Currency, ValueKind::Double, 0, 12.0, 0},
      {"double into Date", Value(45000.5), JetType::Date, ValueKind::Date, 0, 45000.5, 0},
      {"Boolean into Date", Value(false), JetType::Date, ValueKind::Date, 0, 0.0, 0},
      {"date text into Date", Value("12/16/2024"), JetType::Date, ValueKind::Date, 0,
       kestrine::dao::date_serial(2024, 12, 16), 0},
      {"number text into Date", Value("12.5"), JetType::Date, ValueKind::Date, 0, 12.5, 0},
      {"other text into Date", Value("soon"), JetType::Date, ValueKind::Null, 0, 0, 13},
      {"number text into Single", Value("0.5"), JetType::Single, ValueKind::Single, 0, 0.5, 0},
  };
  const auto check = [](const ColumnNumberCase& c, const Value& stored) {
    EXPECT_EQ(stored.kind(), c.kind);
    EXPECT_EQ(stored.integer_unchecked(), c.i);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(stored.real_unchecked()),
              std::bit_cast<std::uint64_t>(c.d));
    EXPECT_EQ(stored.text_ptr(), nullptr);
  };
  for (const ColumnNumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    Value made;
    EXPECT_EQ(
        error_number([&] { made = kestrine::dao::coerce_to_column(c.value, c.type, 0, "X"); }),
        c.error);
    if (c.error == 0) check(c, made);
    for (const Value& before : {Value(99), Value(std::string(40, 'a'))}) {
      Value converted = before;
      EXPECT_EQ(
          error_number([&] { kestrine::dao::coerce_into(converted, c.value, c.type, 0, "X"); }),
          c.error);
      if (c.error == 0) check(c, converted);
    }
  }
}

// A date written as text takes the literal forms of the statements: the year of two digits
// is of this century or the last, and only the year's own field is read as one.
TEST(DaoDateLiterals, EachFormGivesItsDayAndATwoDigitYearIsTheYearsOwnField) {
  using kestrine::dao::date_serial;
  const struct {
    const char* text;
    std::optional<double> day;
  } cases[] = {
      {"2024-12-16", date_serial(2024, 12, 16)},
      {"2024-12-5", date_serial(2024, 12, 5)},
      {"2003-05-02 13:45", date_serial(2003, 5, 2, 13, 45)},
      {"12/16/2024", date_serial(2024, 12, 16)},
      {"12/16/24", date_serial(2024, 12, 16)},
      {"5/2/99", date_serial(1999, 5, 2)},
      {"16-Dec-2024", date_serial(2024, 12, 16)},
      {"02-May-03", date_serial(2003, 5, 2)},
      {"Dec-16-2024", date_serial(2024, 12, 16)},
      {"2024-13-16", std::nullopt},
      {"soon", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kestrine::dao::parse_date_literal(c.text), c.day);
  }
}

}  // namespace
