#pragma once
// Translation of the system's SQL (as the stored programs write it) into the engine's
// dialect. Works on tokens; names are quoted, literals re-quoted, so text from a
// statement never changes what the translated statement does.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dao/dao_value.h"
#include "dao/jet_sql/jet_tokens.h"

namespace kestrine::dao::jet {

struct ColumnDef {
  std::string name;
  JetType type = JetType::Double;
  int size = 0;          // characters of a Text column, 0 otherwise
  bool counter = false;  // a Long numbered by the layer
};

enum class StatementKind {
  Select,
  SelectInto,
  Insert,
  Update,
  Delete,
  CreateTable,
  CreateIndex,
  DropTable,
  DropIndex,
  AlterAddColumn,
  AlterDropColumn,
};

// What a simple one-table SELECT reads, so that a dynaset can fetch its rows by key.
struct SelectShape {
  bool updatable = false;            // one table, plain columns, no DISTINCT/GROUP/UNION/join
  std::string table;                 // the table read
  std::vector<std::string> columns;  // the selected columns of the table; empty for *
  std::vector<std::string> names;    // the names the fields take (aliases)
  std::string from_clause;           // engine text from FROM to the end
  bool ordered = false;              // has an ORDER BY
  // The engine text from FROM to the ORDER BY (to the end when there is none), and the
  // ORDER BY's terms where each is a plain column of the table (empty otherwise).
  std::string filter_clause;
  // For one table read plainly: the engine text of its WHERE condition (empty without one).
  std::string condition;
  struct OrderTerm {
    std::string column;
    bool descending = false;
  };
  std::vector<OrderTerm> order;
  std::string limit;  // the rows kept at most (TOP n), empty for all
};

struct Translation {
  StatementKind kind = StatementKind::Select;
  std::string sql;                 // engine text (the SELECT part for SelectInto)
  std::string table;               // target or subject table
  std::vector<ColumnDef> columns;  // CreateTable, AlterAddColumn
  std::string column;              // AlterDropColumn
  SelectShape shape;               // Select, SelectInto
};

// What the translator needs to know of the schema.
class SchemaLookup {
 public:
  virtual ~SchemaLookup() = default;
  // The columns of a table in order, empty when there is no such table.
  virtual std::vector<ColumnDef> table_columns(std::string_view table) = 0;
  // The result column names of an engine SELECT text.
  virtual std::vector<std::string> result_columns(const std::string& engine_select) = 0;
};

Translation translate(std::string_view jet_sql, SchemaLookup* schema);
// A criteria or other stand-alone expression over the given columns (their SINGLE
// columns compare with numbers at single precision).
std::string translate_expression(std::string_view jet_expr,
                                 const std::vector<ColumnDef>& columns = {});
// Column type as written in a statement ("TEXT(32)", "Counter", "BIT", ...).
ColumnDef parse_column_type(std::string_view name, std::string_view type_word, int size);

}  // namespace kestrine::dao::jet
