#include "dao/jet_sql/jet_translate.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "dao/dao_error.h"

namespace kestrine::dao::jet {

namespace {

[[noreturn]] void syntax(const std::string& what) {
  raise(err::SyntaxError, "Syntax error in SQL statement: " + what);
}

const std::unordered_set<std::string>& keywords() {
  static const std::unordered_set<std::string> k = {
      "SELECT", "DISTINCT", "ALL",     "FROM",       "WHERE",   "AND",        "OR",     "NOT",
      "XOR",    "IN",       "IS",      "NULL",       "LIKE",    "BETWEEN",    "AS",     "ORDER",
      "BY",     "GROUP",    "HAVING",  "ASC",        "DESC",    "UNION",      "INNER",  "LEFT",
      "RIGHT",  "OUTER",    "JOIN",    "ON",         "INSERT",  "INTO",       "VALUES", "UPDATE",
      "SET",    "DELETE",   "CREATE",  "TABLE",      "INDEX",   "UNIQUE",     "DROP",   "ALTER",
      "ADD",    "COLUMN",   "PRIMARY", "KEY",        "WITH",    "EXISTS",     "CASE",   "WHEN",
      "THEN",   "ELSE",     "END",     "CONSTRAINT", "COLLATE", "NOCASE",     "CROSS",  "ESCAPE",
      "LIMIT",  "DISALLOW", "IGNORE",  "REFERENCES", "FOREIGN", "DEFAULT",    "TOP",    "PERCENT",
      "ANY",    "SOME",     "EXCEPT",  "INTERSECT",  "MOD",     "DISTINCTROW"};
  return k;
}

bool is_keyword(const Token& t) {
  return t.kind == Tok::Word && keywords().count(upper(t.text)) > 0;
}

// Jet functions that live under names of their own in the engine.
const std::unordered_map<std::string, std::string>& function_names() {
  static const std::unordered_map<std::string, std::string> f = {
      {"CLNG", "jet_clng"},   {"CINT", "jet_cint"},     {"CSNG", "jet_csng"},
      {"CDBL", "jet_cdbl"},   {"CSTR", "jet_cstr"},     {"CBOOL", "jet_cbool"},
      {"CDATE", "jet_cdbl"},  {"FORMAT", "jet_format"}, {"VAL", "jet_val"},
      {"LEFT", "jet_left"},   {"RIGHT", "jet_right"},   {"MID", "jet_mid"},
      {"LEN", "jet_len"},     {"INSTR", "jet_instr"},   {"UCASE", "jet_ucase"},
      {"LCASE", "jet_lcase"}, {"TRIM", "jet_trim"},     {"LTRIM", "jet_ltrim"},
      {"RTRIM", "jet_rtrim"}, {"INT", "jet_int"},       {"FIX", "jet_fix"},
      {"SGN", "jet_sgn"},     {"SQR", "jet_sqr"},       {"ROUND", "jet_round"},
      {"EXP", "jet_exp"},     {"LOG", "jet_log"},       {"SIN", "jet_sin"},
      {"COS", "jet_cos"},     {"TAN", "jet_tan"},       {"ATN", "jet_atn"},
      {"NOW", "jet_now"},     {"DATE", "jet_date"},     {"ABS", "jet_abs"},
      {"STR", "jet_str"},     {"SPACE", "jet_space"},
  };
  return f;
}

bool is_function_at(const Tokens& t, size_t k) {
  return t[k].kind == Tok::Word && k + 1 < t.size() && t[k + 1].is_op("(") &&
         (!is_keyword(t[k]) || function_names().count(upper(t[k].text)));
}

size_t match_close(const Tokens& t, size_t open) {
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i].is_op("("))
      ++depth;
    else if (t[i].is_op(")") && --depth == 0)
      return i;
  }
  syntax("missing ')'");
}

size_t match_open(const Tokens& t, size_t close) {
  int depth = 0;
  for (size_t i = close + 1; i-- > 0;) {
    if (t[i].is_op(")"))
      ++depth;
    else if (t[i].is_op("(") && --depth == 0)
      return i;
  }
  syntax("missing '('");
}

// Top-level positions of a keyword within [b, e).
size_t find_top(const Tokens& t, size_t b, size_t e, std::string_view word) {
  int depth = 0;
  for (size_t i = b; i < e; ++i) {
    if (t[i].is_op("("))
      ++depth;
    else if (t[i].is_op(")"))
      --depth;
    else if (depth == 0 && t[i].is_word(word))
      return i;
  }
  return e;
}

std::vector<std::pair<size_t, size_t>> split_top(const Tokens& t, size_t b, size_t e) {
  std::vector<std::pair<size_t, size_t>> parts;
  int depth = 0;
  size_t start = b;
  for (size_t i = b; i < e; ++i) {
    if (t[i].is_op("("))
      ++depth;
    else if (t[i].is_op(")"))
      --depth;
    else if (depth == 0 && t[i].is_op(",")) {
      parts.emplace_back(start, i);
      start = i + 1;
    }
  }
  if (start < e || !parts.empty()) parts.emplace_back(start, e);
  return parts;
}

Token op(std::string s) { return Token{Tok::Op, std::move(s), true}; }
Token word(std::string s) { return Token{Tok::Word, std::move(s), true}; }

// ---- expression rewrites -------------------------------------------------------------

void rewrite_literals(Tokens& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    Token& x = t[i];
    if (x.kind == Tok::Date) {
      auto serial = parse_date_literal(x.text);
      if (!serial) syntax("invalid date literal #" + x.text + "#");
      x.kind = Tok::Number;
      x.text = format_number(*serial);
      if (*serial < 0) {
        x.text = "(" + x.text + ")";
        x.kind = Tok::Raw;
      }
    } else if (x.kind == Tok::Word) {
      bool after_dot = i > 0 && (t[i - 1].is_op(".") || t[i - 1].is_op("!"));
      bool after_as = i > 0 && t[i - 1].is_word("AS");
      bool call = i + 1 < t.size() && t[i + 1].is_op("(");
      if (after_dot || after_as || call) continue;
      if (x.is_word("Yes") || x.is_word("True")) {
        x.kind = Tok::Number;
        x.text = "-1";
      } else if (x.is_word("No") || x.is_word("False")) {
        x.kind = Tok::Number;
        x.text = "0";
      }
    } else if (x.is_op("!")) {
      x.text = ".";  // Table!Field
    }
  }
}

Tokens slice(const Tokens& t, size_t b, size_t e) { return Tokens(t.begin() + b, t.begin() + e); }

void append(Tokens& out, const Tokens& in) { out.insert(out.end(), in.begin(), in.end()); }

void rewrite_special_functions(Tokens& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (!(t[i].kind == Tok::Word && i + 1 < t.size() && t[i + 1].is_op("("))) continue;
    std::string name = upper(t[i].text);
    if (name != "ISNULL" && name != "IIF" && name != "NZ") continue;
    size_t close = match_close(t, i + 1);
    auto args = split_top(t, i + 2, close);
    Tokens rep;
    if (name == "ISNULL") {
      if (args.size() != 1) syntax("IsNull takes one argument");
      rep.push_back(op("("));
      rep.push_back(op("("));
      append(rep, slice(t, args[0].first, args[0].second));
      rep.push_back(op(")"));
      rep.push_back(word("IS"));
      rep.push_back(word("NULL"));
      rep.push_back(op(")"));
    } else if (name == "IIF") {
      if (args.size() != 3) syntax("IIf takes three arguments");
      rep.push_back(op("("));
      rep.push_back(word("CASE"));
      rep.push_back(word("WHEN"));
      const char* sep[] = {"THEN", "ELSE", "END"};
      for (size_t a = 0; a < 3; ++a) {
        rep.push_back(op("("));
        append(rep, slice(t, args[a].first, args[a].second));
        rep.push_back(op(")"));
        rep.push_back(word(sep[a]));
      }
      rep.push_back(op(")"));
    } else {  // Nz
      if (args.empty() || args.size() > 2) syntax("Nz takes one or two arguments");
      rep.push_back(word("coalesce"));
      rep.push_back(op("("));
      append(rep, slice(t, args[0].first, args[0].second));
      rep.push_back(op(","));
      if (args.size() == 2)
        append(rep, slice(t, args[1].first, args[1].second));
      else
        rep.push_back(Token{Tok::String, "", true});
      rep.push_back(op(")"));
    }
    t.erase(t.begin() + i, t.begin() + close + 1);
    t.insert(t.begin() + i, rep.begin(), rep.end());
  }
}

// Binding strength of an operator token; -1 for operands, 0 for tokens that end an
// operand (keywords, commas, comparisons are below every rewritten operator).
int prec(const Tokens& t, size_t k) {
  const Token& x = t[k];
  if (x.kind == Tok::Op) {
    static const std::unordered_map<std::string, int> p = {
        {".", 9},  {"^", 8}, {"*", 7},  {"/", 7},  {"\\", 6}, {"+", 4}, {"-", 4},  {"&", 3},
        {"||", 3}, {"=", 2}, {"<>", 2}, {"!=", 2}, {"<", 2},  {">", 2}, {"<=", 2}, {">=", 2}};
    auto it = p.find(x.text);
    return it == p.end() ? 0 : it->second;
  }
  if (x.kind == Tok::Word) {
    if (x.is_word("MOD")) return 5;
    if (is_keyword(x) && !is_function_at(t, k)) return 0;
  }
  return -1;
}

bool operand_ends_at(const Tokens& t, size_t k) {
  const Token& x = t[k];
  if (x.is_op(")")) return true;
  if (x.kind == Tok::Op) return false;
  if (x.kind == Tok::Word && is_keyword(x) && !x.is_word("NULL")) return false;
  return true;
}

bool unary_at(const Tokens& t, size_t k) {
  return (t[k].is_op("-") || t[k].is_op("+")) && (k == 0 || !operand_ends_at(t, k - 1));
}

size_t left_start(const Tokens& t, size_t opi, int p) {
  size_t j = opi;
  while (j > 0) {
    size_t k = j - 1;
    if (t[k].is_op(")")) {
      j = match_open(t, k);
      if (j > 0 && is_function_at(t, j - 1)) --j;
      continue;
    }
    if (t[k].is_op("(") || t[k].is_op(",")) break;
    int q = prec(t, k);
    if (q == -1) {
      --j;
      continue;
    }
    if (q == 0) break;
    if (unary_at(t, k) && p != 8) {
      --j;
      continue;
    }
    if (q > p) {
      --j;
      continue;
    }
    break;
  }
  if (j == opi) syntax("missing operand before '" + t[opi].text + "'");
  return j;
}

size_t right_end(const Tokens& t, size_t opi, int p) {
  size_t j = opi + 1;
  bool expect = true;
  while (j < t.size()) {
    if (t[j].is_op("(")) {
      j = match_close(t, j) + 1;
      expect = false;
      continue;
    }
    if (t[j].is_op(")") || t[j].is_op(",")) break;
    int q = prec(t, j);
    if (q == -1) {
      ++j;
      expect = false;
      continue;
    }
    if (q == 0) break;
    if (expect && (t[j].is_op("-") || t[j].is_op("+"))) {
      ++j;
      continue;
    }
    if (q > p && !expect) {
      ++j;
      expect = true;
      continue;
    }
    break;
  }
  if (j == opi + 1) syntax("missing operand after '" + t[opi].text + "'");
  return j;
}

// Operators whose meaning differs from the engine's become calls of our functions.
void rewrite_operators(Tokens& t) {
  for (;;) {
    size_t found = t.size();
    std::string fn;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i].is_op("&"))
        fn = "jet_concat";
      else if (t[i].is_op("\\"))
        fn = "jet_idiv";
      else if (t[i].is_word("MOD"))
        fn = "jet_mod";
      else if (t[i].is_op("^"))
        fn = "jet_pow";
      else
        continue;
      found = i;
      break;
    }
    if (found == t.size()) return;
    int p = prec(t, found);
    size_t b = left_start(t, found, p);
    size_t e = right_end(t, found, p);
    Tokens rep;
    rep.push_back(word(fn));
    rep.push_back(op("("));
    append(rep, slice(t, b, found));
    rep.push_back(op(","));
    append(rep, slice(t, found + 1, e));
    rep.push_back(op(")"));
    t.erase(t.begin() + b, t.begin() + e);
    t.insert(t.begin() + b, rep.begin(), rep.end());
  }
}

// "/" always divides as reals; multiplying the left side by 1.0 keeps the precedence.
void rewrite_division(Tokens& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (!t[i].is_op("/")) continue;
    t.insert(t.begin() + i, {op("*"), Token{Tok::Number, "1.0", true}});
    i += 2;
  }
}

// Jet's wildcards in LIKE patterns written as literals.
void rewrite_like(Tokens& t) {
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!t[i].is_word("LIKE") || t[i + 1].kind != Tok::String) continue;
    std::string out;
    for (char c : t[i + 1].text) {
      if (c == '*')
        out += '%';
      else if (c == '?')
        out += '_';
      else
        out += c;
    }
    t[i + 1].text = out;
  }
}

void rewrite_expression(Tokens& t) {
  rewrite_literals(t);
  rewrite_special_functions(t);
  rewrite_operators(t);
  rewrite_division(t);
  rewrite_like(t);
}

std::string emit(const Tokens& t, size_t b, size_t e) {
  std::string out;
  for (size_t i = b; i < e; ++i) {
    const Token& x = t[i];
    std::string piece;
    switch (x.kind) {
      case Tok::Word: {
        std::string up = upper(x.text);
        bool call = i + 1 < e && t[i + 1].is_op("(");
        auto f = function_names().find(up);
        if (call && f != function_names().end())
          piece = f->second;
        else if (keywords().count(up))
          piece = up;
        else if (call)
          piece = x.text;
        else
          piece = quote_identifier(x.text);
        break;
      }
      case Tok::Name:
        piece = quote_identifier(x.text);
        break;
      case Tok::String:
        piece = quote_string(x.text);
        break;
      case Tok::Number:
      case Tok::Raw:
      case Tok::Op:
      case Tok::Param:
        piece = x.text;
        break;
      case Tok::Date:
        syntax("invalid date literal #" + x.text + "#");
    }
    bool tight = x.is_op(".") || (i > b && t[i - 1].is_op("."));
    if (!out.empty() && !tight) out += ' ';
    out += piece;
  }
  return out;
}

std::string emit(const Tokens& t) { return emit(t, 0, t.size()); }

bool is_name_token(const Token& x) {
  return x.kind == Tok::Name || (x.kind == Tok::Word && !is_keyword(x));
}

std::string name_of(const Tokens& t, size_t k, const char* what) {
  if (k >= t.size() || !is_name_token(t[k])) syntax(std::string("expected ") + what);
  return t[k].text;
}

// ---- single-precision comparisons -------------------------------------------------------
// A SINGLE column holds a float32 value. Jet compares it with a number at single
// precision, so "TxFreq = 0.3" finds the rows stored from 0.3; both sides of "=" and "<>"
// between such a column and a number are rounded to float32.

bool ends_operand_before(const Token& x) {
  return x.is_op("(") || x.is_op(",") || (x.kind == Tok::Word && is_keyword(x));
}

bool ends_operand_after(const Token& x) {
  return x.is_op(")") || x.is_op(",") || x.is_op(";") || (x.kind == Tok::Word && is_keyword(x));
}

// End of a column reference that starts at k ("Name", "[Name]", "T.Name"), or k when none.
size_t column_ref_end(const Tokens& t, size_t k) {
  if (k >= t.size() || !is_name_token(t[k])) return k;
  if (k + 2 < t.size() && t[k + 1].is_op(".") && is_name_token(t[k + 2])) return k + 3;
  return k + 1;
}

bool names_single(const Tokens& t, size_t b, size_t e, const std::vector<ColumnDef>& singles) {
  if (e == b) return false;
  for (const auto& c : singles)
    if (iequals(c.name, t[e - 1].text)) return true;
  return false;
}

// End of a numeric operand starting at k: a number or bound value, with an optional sign.
size_t number_end(const Tokens& t, size_t k) {
  size_t n = k;
  if (n < t.size() && (t[n].is_op("-") || t[n].is_op("+"))) ++n;
  if (n < t.size() && (t[n].kind == Tok::Number || t[n].kind == Tok::Param)) return n + 1;
  return k;
}

void wrap_single(Tokens& t, size_t b, size_t e) {
  t.insert(t.begin() + e, op(")"));
  t.insert(t.begin() + b, {word("CSNG"), op("(")});
}

void rewrite_single_comparisons(Tokens& t, const std::vector<ColumnDef>& singles) {
  if (singles.empty()) return;
  for (size_t i = 1; i + 1 < t.size(); ++i) {
    if (!(t[i].is_op("=") || t[i].is_op("<>"))) continue;
    // Left operand: the tokens back to the previous operand boundary.
    size_t lb = i;
    while (lb > 0 && !ends_operand_before(t[lb - 1]) && !t[lb - 1].is_op("=") &&
           !t[lb - 1].is_op("<>"))
      --lb;
    size_t re = i + 1;
    while (re < t.size() && !ends_operand_after(t[re])) ++re;
    bool left_column = column_ref_end(t, lb) == i && names_single(t, lb, i, singles);
    bool right_column = column_ref_end(t, i + 1) == re && names_single(t, i + 1, re, singles);
    bool left_number = number_end(t, lb) == i;
    bool right_number = number_end(t, i + 1) == re;
    if ((left_column && right_number) || (left_number && right_column)) {
      wrap_single(t, i + 1, re);
      wrap_single(t, lb, i);
      i += 3;
    }
  }
}

// The SINGLE columns of the tables a statement reads (after FROM and JOIN).
std::vector<ColumnDef> single_columns_read(const Tokens& t, SchemaLookup* schema) {
  std::vector<ColumnDef> singles;
  if (!schema) return singles;
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (!(t[i].is_word("FROM") || t[i].is_word("JOIN") || t[i].is_word("UPDATE"))) continue;
    if (!is_name_token(t[i + 1])) continue;
    for (auto& c : schema->table_columns(t[i + 1].text))
      if (c.type == JetType::Single) singles.push_back(std::move(c));
  }
  return singles;
}

// ---- statements -----------------------------------------------------------------------

void strip_semicolons(Tokens& t) {
  while (!t.empty() && t.back().is_op(";")) t.pop_back();
  for (const Token& x : t)
    if (x.is_op(";")) syntax("characters found after end of SQL statement");
}

// UNION (SELECT ...) → UNION SELECT ...; also a parenthesised first member.
void unwrap_union_members(Tokens& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (!t[i].is_op("(") || i + 1 >= t.size() || !t[i + 1].is_word("SELECT")) continue;
    size_t close = match_close(t, i);
    bool after_union = i > 0 && (t[i - 1].is_word("UNION") ||
                                 (t[i - 1].is_word("ALL") && i > 1 && t[i - 2].is_word("UNION")));
    bool before_union = close + 1 < t.size() && t[close + 1].is_word("UNION") && i == 0;
    if (!after_union && !before_union) continue;
    t.erase(t.begin() + close);
    t.erase(t.begin() + i);
    --i;
  }
}

bool is_counter_word(const std::string& up) { return up == "COUNTER" || up == "AUTOINCREMENT"; }

JetType type_from_word(const std::string& up, bool has_size) {
  if (is_counter_word(up)) return JetType::Long;
  static const std::unordered_map<std::string, JetType> m = {{"LONG", JetType::Long},
                                                             {"INTEGER", JetType::Long},
                                                             {"INT", JetType::Long},
                                                             {"INTEGER4", JetType::Long},
                                                             {"SHORT", JetType::Integer},
                                                             {"SMALLINT", JetType::Integer},
                                                             {"INTEGER2", JetType::Integer},
                                                             {"BYTE", JetType::Byte},
                                                             {"TINYINT", JetType::Byte},
                                                             {"SINGLE", JetType::Single},
                                                             {"REAL", JetType::Single},
                                                             {"FLOAT4", JetType::Single},
                                                             {"IEEESINGLE", JetType::Single},
                                                             {"DOUBLE", JetType::Double},
                                                             {"FLOAT", JetType::Double},
                                                             {"FLOAT8", JetType::Double},
                                                             {"NUMBER", JetType::Double},
                                                             {"NUMERIC", JetType::Double},
                                                             {"IEEEDOUBLE", JetType::Double},
                                                             {"CURRENCY", JetType::Currency},
                                                             {"MONEY", JetType::Currency},
                                                             {"BIT", JetType::Boolean},
                                                             {"YESNO", JetType::Boolean},
                                                             {"LOGICAL", JetType::Boolean},
                                                             {"BOOLEAN", JetType::Boolean},
                                                             {"LOGICAL1", JetType::Boolean},
                                                             {"DATETIME", JetType::Date},
                                                             {"DATE", JetType::Date},
                                                             {"TIME", JetType::Date},
                                                             {"TIMESTAMP", JetType::Date},
                                                             {"CHAR", JetType::Text},
                                                             {"VARCHAR", JetType::Text},
                                                             {"ALPHANUMERIC", JetType::Text},
                                                             {"STRING", JetType::Text},
                                                             {"MEMO", JetType::Memo},
                                                             {"LONGTEXT", JetType::Memo},
                                                             {"LONGCHAR", JetType::Memo},
                                                             {"NOTE", JetType::Memo},
                                                             {"LONGBINARY", JetType::LongBinary},
                                                             {"OLEOBJECT", JetType::LongBinary},
                                                             {"GENERAL", JetType::LongBinary},
                                                             {"IMAGE", JetType::LongBinary},
                                                             {"BINARY", JetType::Binary},
                                                             {"VARBINARY", JetType::Binary}};
  if (up == "TEXT") return has_size ? JetType::Text : JetType::Memo;
  auto it = m.find(up);
  if (it == m.end()) syntax("unknown field type '" + up + "'");
  return it->second;
}

}  // namespace

ColumnDef parse_column_type(std::string_view name, std::string_view type_word, int size) {
  ColumnDef c;
  c.name = std::string(name);
  const std::string up = upper(type_word);
  c.type = type_from_word(up, size > 0);
  c.counter = is_counter_word(up);
  c.size = c.type == JetType::Text ? (size > 0 ? size : 255) : 0;
  if (c.type == JetType::Text && c.size > 255) syntax("size of a text field above 255");
  return c;
}

namespace {

// Column definition at t[b..e): name type [(n)] [NOT NULL] ...
ColumnDef parse_column(const Tokens& t, size_t b, size_t e) {
  std::string name = name_of(t, b, "a field name");
  if (b + 1 >= e || t[b + 1].kind != Tok::Word)
    syntax("expected a field type after '" + name + "'");
  int size = 0;
  if (b + 2 < e && t[b + 2].is_op("(")) {
    if (b + 3 >= e || t[b + 3].kind != Tok::Number) syntax("expected a field size");
    size = std::stoi(t[b + 3].text);
    if (size <= 0) syntax("field size must be positive");
  }
  return parse_column_type(name, t[b + 1].text, size);
}

std::string store_wrapper(const ColumnDef& c, const std::string& expr) {
  switch (c.type) {
    case JetType::Single:
      return "jet_store_single(" + expr + ")";
    case JetType::Long:
      return "jet_store_int(" + expr + ",-2147483648,2147483647)";
    case JetType::Integer:
      return "jet_store_int(" + expr + ",-32768,32767)";
    case JetType::Byte:
      return "jet_store_int(" + expr + ",0,255)";
    case JetType::Boolean:
      return "jet_store_bool(" + expr + ")";
    case JetType::Text:
      return "jet_store_text(" + expr + "," + std::to_string(c.size) + "," + quote_string(c.name) +
             ")";
    default:
      return expr;
  }
}

const ColumnDef* find_column(const std::vector<ColumnDef>& cols, std::string_view name) {
  for (const auto& c : cols)
    if (iequals(c.name, name)) return &c;
  return nullptr;
}

// The terms of the ORDER BY at t[order] when each is a column of `table`, bare or
// qualified by the table's name, with ASC or DESC or neither; empty when any is not.
std::vector<SelectShape::OrderTerm> plain_order(const Tokens& t, size_t order,
                                                const std::string& table) {
  std::vector<SelectShape::OrderTerm> terms;
  if (order + 1 >= t.size() || !t[order + 1].is_word("BY")) return terms;
  for (auto [b, e] : split_top(t, order + 2, t.size())) {
    size_t k = b;
    if (e - b >= 3 && t[b + 1].is_op(".")) {
      if (!is_name_token(t[b]) || !iequals(t[b].text, table)) return {};
      k = b + 2;
    }
    if (k >= e || !is_name_token(t[k])) return {};
    SelectShape::OrderTerm term{t[k].text, false};
    if (k + 1 < e) {
      if (k + 2 != e || !(t[k + 1].is_word("ASC") || t[k + 1].is_word("DESC"))) return {};
      term.descending = t[k + 1].is_word("DESC");
    }
    terms.push_back(std::move(term));
  }
  return terms;
}

SelectShape select_shape(const Tokens& t) {
  SelectShape s;
  size_t from = find_top(t, 0, t.size(), "FROM");
  if (from == t.size()) return s;
  s.from_clause = emit(t, from, t.size());
  const size_t order = find_top(t, from, t.size(), "ORDER");
  s.ordered = order != t.size();
  s.filter_clause = emit(t, from, order);
  for (const char* w : {"DISTINCT", "GROUP", "HAVING", "UNION", "JOIN", "TOP", "INTO"})
    if (find_top(t, 0, t.size(), w) != t.size()) return s;
  const size_t where = std::min(find_top(t, from, t.size(), "WHERE"), order);
  if (where != from + 2 || !is_name_token(t[from + 1])) return s;
  s.table = t[from + 1].text;
  if (where < order) s.condition = emit(t, where + 1, order);
  s.order = plain_order(t, order, s.table);
  // Select list: *, T.*, or plain column names with optional aliases.
  auto items = split_top(t, 1, from);
  if (items.size() == 1 && items[0].second - items[0].first == 1 && t[items[0].first].is_op("*")) {
    s.updatable = true;
    return s;
  }
  for (auto [b, e] : items) {
    size_t k = b;
    if (e - b >= 3 && t[b + 1].is_op(".")) {
      if (!is_name_token(t[b]) || !iequals(t[b].text, s.table)) return s;
      k = b + 2;
      if (t[k].is_op("*") && e - b == 3 && items.size() == 1) {
        s.updatable = true;
        s.columns.clear();
        return s;
      }
    }
    if (!is_name_token(t[k])) return s;
    std::string alias = t[k].text;
    if (k + 1 != e) {
      if (!(k + 3 == e && t[k + 1].is_word("AS") && is_name_token(t[k + 2]))) return s;
      alias = t[k + 2].text;
    }
    s.columns.push_back(t[k].text);
    s.names.push_back(alias);
  }
  s.updatable = true;
  return s;
}

Translation translate_select(Tokens& t, SchemaLookup* schema) {
  Translation r;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].is_word("DISTINCTROW")) t.erase(t.begin() + i--);
  unwrap_union_members(t);
  // SELECT ... INTO target FROM ...
  size_t into = find_top(t, 0, t.size(), "INTO");
  if (into != t.size()) {
    r.kind = StatementKind::SelectInto;
    r.table = name_of(t, into + 1, "a table name after INTO");
    t.erase(t.begin() + into, t.begin() + into + 2);
  }
  // SELECT [DISTINCT] TOP n ... → LIMIT n
  std::string limit;
  for (size_t i = 1; i < t.size() && i < 3; ++i) {
    if (t[i].is_word("TOP") && i + 1 < t.size() && t[i + 1].kind == Tok::Number) {
      limit = t[i + 1].text;
      t.erase(t.begin() + i, t.begin() + i + 2);
      break;
    }
  }
  rewrite_single_comparisons(t, single_columns_read(t, schema));
  rewrite_expression(t);
  if (r.kind == StatementKind::Select || r.kind == StatementKind::SelectInto) {
    r.shape = select_shape(t);
    r.shape.limit = limit;
  }
  r.sql = emit(t);
  if (!limit.empty()) r.sql += " LIMIT " + limit;
  return r;
}

// INSERT INTO T [(cols)] {SELECT ... | VALUES (...)}
Translation translate_insert(Tokens& t, SchemaLookup* schema) {
  Translation r;
  r.kind = StatementKind::Insert;
  if (t.size() < 4 || !t[1].is_word("INTO")) syntax("expected INTO after INSERT");
  r.table = name_of(t, 2, "a table name");
  std::vector<ColumnDef> cols = schema ? schema->table_columns(r.table) : std::vector<ColumnDef>{};
  size_t k = 3;
  std::vector<std::string> targets;
  if (k < t.size() && t[k].is_op("(")) {
    size_t close = match_close(t, k);
    for (auto [b, e] : split_top(t, k + 1, close)) {
      size_t n = e - b == 3 && t[b + 1].is_op(".") ? b + 2 : b;
      targets.push_back(name_of(t, n, "a field name"));
    }
    k = close + 1;
  }
  if (k >= t.size()) syntax("expected SELECT or VALUES");
  std::string head = "INSERT INTO " + quote_identifier(r.table);
  auto column_list = [&](const std::vector<std::string>& names) {
    std::string s = " (";
    for (size_t i = 0; i < names.size(); ++i) s += (i ? "," : "") + quote_identifier(names[i]);
    return s + ")";
  };
  if (t[k].is_word("VALUES")) {
    if (k + 1 >= t.size() || !t[k + 1].is_op("(")) syntax("expected '(' after VALUES");
    size_t close = match_close(t, k + 1);
    if (close + 1 != t.size()) syntax("characters found after VALUES list");
    auto vals = split_top(t, k + 2, close);
    if (targets.empty())
      for (const auto& c : cols) targets.push_back(c.name);
    if (!cols.empty() && vals.size() != targets.size())
      syntax("number of query values and destination fields are not the same");
    std::string values;
    for (size_t i = 0; i < vals.size(); ++i) {
      Tokens v = slice(t, vals[i].first, vals[i].second);
      rewrite_expression(v);
      std::string e = emit(v);
      if (const ColumnDef* c = i < targets.size() ? find_column(cols, targets[i]) : nullptr)
        e = store_wrapper(*c, e);
      values += (i ? "," : "") + e;
    }
    r.sql = head + (targets.empty() ? "" : column_list(targets)) + " VALUES (" + values + ")";
    return r;
  }
  Tokens sel = slice(t, k, t.size());
  Translation s = translate_select(sel, schema);
  std::string select_sql = s.sql;
  // SELECT * FROM (... ORDER BY x): keep the order the rows are inserted in, so
  // that counters follow it.
  if (sel.size() > 4 && sel[0].is_word("SELECT") && sel[1].is_op("*") && sel[2].is_word("FROM") &&
      sel[3].is_op("(") && match_close(sel, 3) == sel.size() - 1) {
    size_t order = find_top(sel, 4, sel.size() - 1, "ORDER");
    if (order != sel.size() - 1) select_sql += " " + emit(sel, order, sel.size() - 1);
  }
  if (targets.empty() && schema && !cols.empty()) {
    // Rows go to the fields of the same name where every result name is a field.
    std::vector<std::string> names = schema->result_columns(s.sql);
    bool all = !names.empty();
    for (size_t i = 0; i < names.size() && all; ++i) {
      if (!find_column(cols, names[i])) all = false;
      for (size_t j = 0; j < i && all; ++j)
        if (iequals(names[i], names[j])) all = false;
    }
    if (all) targets = names;
  }
  r.sql = head + (targets.empty() ? "" : column_list(targets)) + " " + select_sql;
  return r;
}

struct SetItem {
  std::string qualifier;
  std::string column;
  Tokens value;
};

std::vector<SetItem> parse_set_list(const Tokens& t, size_t b, size_t e) {
  std::vector<SetItem> items;
  for (auto [ib, ie] : split_top(t, b, e)) {
    SetItem it;
    size_t k = ib;
    if (ie - ib >= 3 && t[ib + 1].is_op(".")) {
      it.qualifier = name_of(t, ib, "a table name");
      k = ib + 2;
    }
    it.column = name_of(t, k, "a field name in SET");
    if (k + 1 >= ie || !t[k + 1].is_op("=")) syntax("expected '=' in SET");
    it.value = slice(t, k + 2, ie);
    if (it.value.empty()) syntax("missing value in SET");
    rewrite_expression(it.value);
    items.push_back(std::move(it));
  }
  return items;
}

Translation translate_update(Tokens& t, SchemaLookup* schema) {
  Translation r;
  r.kind = StatementKind::Update;
  if (t.size() < 4) syntax("incomplete UPDATE");
  if (t[1].is_op("(")) {
    // UPDATE (SELECT * FROM A INNER JOIN B ON cond) SET ... [WHERE w]
    size_t close = match_close(t, 1);
    size_t from = find_top(t, 3, close, "FROM");
    size_t join = find_top(t, 3, close, "JOIN");
    size_t on = find_top(t, 3, close, "ON");
    if (!t[2].is_word("SELECT") || from == close || join == close || on == close)
      syntax("UPDATE of a query needs SELECT ... FROM A INNER JOIN B ON ...");
    std::string a = name_of(t, from + 1, "a table name");
    std::string b = name_of(t, join + 1, "a table name");
    if (join + 2 != on) syntax("unexpected text after the joined table");
    Tokens cond = slice(t, on + 1, close);
    rewrite_expression(cond);
    if (close + 1 >= t.size() || !t[close + 1].is_word("SET")) syntax("expected SET");
    size_t where = find_top(t, close + 2, t.size(), "WHERE");
    auto items = parse_set_list(t, close + 2, where);
    std::vector<ColumnDef> ca = schema ? schema->table_columns(a) : std::vector<ColumnDef>{};
    std::vector<ColumnDef> cb = schema ? schema->table_columns(b) : std::vector<ColumnDef>{};
    std::string target;
    for (const auto& it : items) {
      std::string owner;
      if (!it.qualifier.empty()) {
        if (iequals(it.qualifier, a))
          owner = a;
        else if (iequals(it.qualifier, b))
          owner = b;
        else
          syntax("unknown table '" + it.qualifier + "' in SET");
      } else if (find_column(ca, it.column)) {
        owner = a;
      } else if (find_column(cb, it.column)) {
        owner = b;
      } else {
        raise(err::InvalidArgument, "Unknown field '" + it.column + "' in SET");
      }
      if (target.empty())
        target = owner;
      else if (!iequals(target, owner))
        raise(err::InvalidArgument, "SET changes fields of two tables");
    }
    const auto& tcols = iequals(target, a) ? ca : cb;
    std::string other = iequals(target, a) ? b : a;
    std::string sql = "UPDATE " + quote_identifier(target) + " SET ";
    for (size_t i = 0; i < items.size(); ++i) {
      std::string v = emit(items[i].value);
      if (const ColumnDef* c = find_column(tcols, items[i].column)) v = store_wrapper(*c, v);
      sql += (i ? ", " : "") + quote_identifier(items[i].column) + " = " + v;
    }
    sql += " FROM " + quote_identifier(other) + " WHERE (" + emit(cond) + ")";
    if (where != t.size()) {
      Tokens w = slice(t, where + 1, t.size());
      rewrite_expression(w);
      sql += " AND (" + emit(w) + ")";
    }
    r.table = target;
    r.sql = sql;
    return r;
  }
  r.table = name_of(t, 1, "a table name");
  if (!t[2].is_word("SET")) syntax("expected SET");
  size_t where = find_top(t, 3, t.size(), "WHERE");
  auto items = parse_set_list(t, 3, where);
  std::vector<ColumnDef> cols = schema ? schema->table_columns(r.table) : std::vector<ColumnDef>{};
  std::string sql = "UPDATE " + quote_identifier(r.table) + " SET ";
  for (size_t i = 0; i < items.size(); ++i) {
    std::string v = emit(items[i].value);
    if (const ColumnDef* c = find_column(cols, items[i].column)) v = store_wrapper(*c, v);
    sql += (i ? ", " : "") + quote_identifier(items[i].column) + " = " + v;
  }
  if (where != t.size()) {
    Tokens w = slice(t, where + 1, t.size());
    std::vector<ColumnDef> singles;
    for (const auto& c : cols)
      if (c.type == JetType::Single) singles.push_back(c);
    rewrite_single_comparisons(w, singles);
    rewrite_expression(w);
    sql += " WHERE " + emit(w);
  }
  r.sql = sql;
  return r;
}

Translation translate_delete(Tokens& t, SchemaLookup* schema) {
  Translation r;
  r.kind = StatementKind::Delete;
  size_t from = find_top(t, 0, t.size(), "FROM");
  if (from == t.size()) syntax("expected FROM after DELETE");
  t.erase(t.begin() + 1, t.begin() + from);  // DELETE * FROM / DELETE T.* FROM
  r.table = name_of(t, 2, "a table name");
  rewrite_single_comparisons(t, single_columns_read(t, schema));
  rewrite_expression(t);
  r.sql = emit(t);
  return r;
}

Translation translate_create(Tokens& t) {
  Translation r;
  if (t.size() > 2 && t[1].is_word("TABLE")) {
    r.kind = StatementKind::CreateTable;
    r.table = name_of(t, 2, "a table name");
    if (t.size() < 5 || !t[3].is_op("(")) syntax("expected '(' after the table name");
    size_t close = match_close(t, 3);
    if (close + 1 != t.size()) syntax("characters found after the field list");
    for (auto [b, e] : split_top(t, 4, close)) {
      if (e > b && t[b].is_word("CONSTRAINT")) continue;  // keys are made by CREATE INDEX
      r.columns.push_back(parse_column(t, b, e));
    }
    if (r.columns.empty()) syntax("a table needs at least one field");
    return r;
  }
  size_t k = 1;
  bool unique = false;
  if (k < t.size() && t[k].is_word("UNIQUE")) {
    unique = true;
    ++k;
  }
  if (k >= t.size() || !t[k].is_word("INDEX")) syntax("expected TABLE or INDEX after CREATE");
  r.kind = StatementKind::CreateIndex;
  std::string index = name_of(t, k + 1, "an index name");
  if (k + 2 >= t.size() || !t[k + 2].is_word("ON")) syntax("expected ON");
  r.table = name_of(t, k + 3, "a table name");
  if (k + 4 >= t.size() || !t[k + 4].is_op("(")) syntax("expected '(' after the table name");
  size_t close = match_close(t, k + 4);
  // Anything after the field list (WITH PRIMARY, DISALLOW NULL, IGNORE NULL) is an
  // option of the index kind; the unique index itself carries what the callers rely on.
  if (close + 1 < t.size() && !t[close + 1].is_word("WITH"))
    syntax("unexpected text after the index fields");
  std::string sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
                    quote_identifier(index) + " ON " + quote_identifier(r.table) + " (";
  bool first = true;
  for (auto [b, e] : split_top(t, k + 5, close)) {
    sql += (first ? "" : ", ") + quote_identifier(name_of(t, b, "an index field"));
    if (b + 1 < e) {
      if (t[b + 1].is_word("DESC"))
        sql += " DESC";
      else if (!t[b + 1].is_word("ASC"))
        syntax("unexpected text in the index fields");
    }
    first = false;
  }
  r.sql = sql + ")";
  return r;
}

Translation translate_drop(Tokens& t) {
  Translation r;
  if (t.size() >= 3 && t[1].is_word("TABLE")) {
    r.kind = StatementKind::DropTable;
    r.table = name_of(t, 2, "a table name");
    if (t.size() != 3) syntax("characters found after the table name");
    r.sql = "DROP TABLE " + quote_identifier(r.table);
    return r;
  }
  if (t.size() >= 3 && t[1].is_word("INDEX")) {
    r.kind = StatementKind::DropIndex;
    std::string index = name_of(t, 2, "an index name");
    if (t.size() > 3) {
      if (t.size() != 5 || !t[3].is_word("ON")) syntax("expected ON after the index name");
      r.table = name_of(t, 4, "a table name");
    }
    r.sql = "DROP INDEX " + quote_identifier(index);
    return r;
  }
  syntax("expected TABLE or INDEX after DROP");
}

Translation translate_alter(Tokens& t) {
  Translation r;
  if (t.size() < 5 || !t[1].is_word("TABLE")) syntax("expected TABLE after ALTER");
  r.table = name_of(t, 2, "a table name");
  size_t k = 4;
  if (k < t.size() && t[k].is_word("COLUMN")) ++k;
  if (t[3].is_word("ADD")) {
    r.kind = StatementKind::AlterAddColumn;
    if (k >= t.size()) syntax("expected a field definition");
    for (auto [b, e] : split_top(t, k, t.size())) r.columns.push_back(parse_column(t, b, e));
    return r;
  }
  if (t[3].is_word("DROP")) {
    r.kind = StatementKind::AlterDropColumn;
    r.column = name_of(t, k, "a field name");
    if (k + 1 != t.size()) syntax("characters found after the field name");
    return r;
  }
  syntax("expected ADD or DROP after the table name");
}

}  // namespace

Translation translate(std::string_view jet_sql, SchemaLookup* schema) {
  Tokens t = tokenize(jet_sql);
  strip_semicolons(t);
  if (t.empty()) syntax("empty statement");
  // A statement may stand in parentheses as a whole when it is a UNION.
  const Token& first = t[0].is_op("(") && t.size() > 1 ? t[1] : t[0];
  if (first.is_word("SELECT")) return translate_select(t, schema);
  if (first.is_word("INSERT")) return translate_insert(t, schema);
  if (first.is_word("UPDATE")) return translate_update(t, schema);
  if (first.is_word("DELETE")) return translate_delete(t, schema);
  if (first.is_word("CREATE")) return translate_create(t);
  if (first.is_word("DROP")) return translate_drop(t);
  if (first.is_word("ALTER")) return translate_alter(t);
  syntax("expected SELECT, INSERT, UPDATE, DELETE, CREATE, DROP or ALTER");
}

std::string translate_expression(std::string_view jet_expr, const std::vector<ColumnDef>& columns) {
  Tokens t = tokenize(jet_expr);
  strip_semicolons(t);
  if (t.empty()) syntax("empty criteria");
  std::vector<ColumnDef> singles;
  for (const auto& c : columns)
    if (c.type == JetType::Single) singles.push_back(c);
  rewrite_single_comparisons(t, singles);
  rewrite_expression(t);
  return emit(t);
}

}  // namespace kestrine::dao::jet
