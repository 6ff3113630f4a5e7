#include "qelgrid/projections/epsg_dataset/epsg_dataset_reader.h"

namespace qelgrid::projections {

namespace {
// Whole numbers without separators, whatever the user's locale.
std::string code_text(int32_t code) { return std::to_string(code); }
}  // namespace

EpsgSearch crs_code_search(int32_t crs_code) {
  return {"COORD_REF_SYS_CODE = " + code_text(crs_code), "COORD_REF_SYS_CODE = ?", {crs_code}};
}

EpsgSearch operation_search(int32_t op_code, int32_t method_code) {
  return {"COORD_OP_CODE = " + code_text(op_code) +
              " AND COORD_OP_METHOD_CODE = " + code_text(method_code),
          "COORD_OP_CODE = ? AND COORD_OP_METHOD_CODE = ?",
          {op_code, method_code}};
}

EpsgSearch operation_code_search(int32_t op_code) {
  return {"COORD_OP_CODE = " + code_text(op_code), "COORD_OP_CODE = ?", {op_code}};
}

kestrine::dao::Recordset EpsgDatasetReader::open(const std::string& sql) {
  statement_ = sql;
  return database_.OpenRecordset(sql);
}

kestrine::dao::Recordset EpsgDatasetReader::open_table(const std::string& sql, int32_t& rows) {
  kestrine::dao::Recordset rs = open(sql);
  rows = 0;
  if (!rs.IsEOF()) {
    rs.MoveLast();
    rows = static_cast<int32_t>(rs.RecordCount());
  }
  if (rows < 1) throw EpsgDatasetEmptyQuery("no rows: " + sql);
  rs.MoveFirst();
  return rs;
}

bool EpsgDatasetReader::find_first(kestrine::dao::Recordset& rs, const EpsgSearch& search) {
  statement_ = search.text;
  rs.FindFirst(search.bound, search.params);
  return !rs.NoMatch();
}

bool EpsgDatasetReader::find_next(kestrine::dao::Recordset& rs, const EpsgSearch& search) {
  statement_ = search.text;
  rs.FindNext(search.bound, search.params);
  return !rs.NoMatch();
}

}  // namespace qelgrid::projections
