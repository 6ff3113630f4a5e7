// The import's access to the open dataset: each query and search keeps its statement
// text, which the import's error message quotes. Searches bind their codes; the text
// shows them as the dataset's criteria read.
#pragma once

#include "dao/database.h"
#include "dao/recordset/recordset.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace qelgrid::projections {

// A table query that gave no rows: the import ends without a message.
class EpsgDatasetEmptyQuery : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EpsgSearch {
  std::string text;   // as shown in messages
  std::string bound;  // with placeholders
  std::vector<kestrine::dao::Value> params;
};

// "COORD_REF_SYS_CODE = code".
EpsgSearch crs_code_search(int32_t crs_code);
// "COORD_OP_CODE = code AND COORD_OP_METHOD_CODE = method".
EpsgSearch operation_search(int32_t op_code, int32_t method_code);
// "COORD_OP_CODE = code".
EpsgSearch operation_code_search(int32_t op_code);

class EpsgDatasetReader {
 public:
  explicit EpsgDatasetReader(kestrine::dao::Database& database) : database_(database) {}

  // A recordset on the text, searched later.
  kestrine::dao::Recordset open(const std::string& sql);
  // A table read row by row: opened, counted into rows (EpsgDatasetEmptyQuery when
  // there are none) and at its first row.
  kestrine::dao::Recordset open_table(const std::string& sql, int32_t& rows);
  // Whether a row matches, which is then current.
  bool find_first(kestrine::dao::Recordset& rs, const EpsgSearch& search);
  bool find_next(kestrine::dao::Recordset& rs, const EpsgSearch& search);

  const std::string& statement() const { return statement_; }

 private:
  kestrine::dao::Database& database_;
  std::string statement_;
};

}  // namespace qelgrid::projections
