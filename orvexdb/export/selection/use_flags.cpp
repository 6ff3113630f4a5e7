#include "export/selection/use_flags.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"

#include <unordered_set>

namespace orvex::output {

namespace {

// A node's flag clears only when it is stored false; an empty one keeps the flags.
bool node_flag_on(kestrine::dao::Recordset& rs, const char* column) {
  const kestrine::dao::Value& v = rs.Fields(column).value_ref();
  return v.is_null() || v.as_bool();
}

int16_t yes_no(bool on) { return on ? int16_t{-1} : int16_t{0}; }

}  // namespace

NodeUseFlags::NodeUseFlags(kestrine::dao::Database& db) {
  auto rs = db::open_kept(db, "SELECT ID, Owner, UseData, UseRes, UseIP FROM [Survey Structure]");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const kestrine::dao::Value owner = rs.Fields("Owner").value();
    nodes_[rs.Fields("ID").value().as_long()] = Node{
        owner.is_null() ? 0 : owner.as_long(),
        Flags{node_flag_on(rs, "UseData"), node_flag_on(rs, "UseRes"), node_flag_on(rs, "UseIP")}};
  }
}

NodeUseFlags::Flags NodeUseFlags::climb(int32_t owner) {
  if (const auto known = climbed_.find(owner); known != climbed_.end()) return known->second;
  Flags result;
  std::unordered_set<int32_t> visited;
  for (int32_t id = owner; id > 0 && visited.insert(id).second;) {
    const auto node = nodes_.find(id);
    if (node == nodes_.end()) break;
    result.data = result.data && node->second.flags.data;
    result.res = result.res && node->second.flags.res;
    result.ip = result.ip && node->second.flags.ip;
    id = node->second.owner;
  }
  climbed_[owner] = result;
  return result;
}

void set_use_flags(const ReadingColumns& readings, const OutputOptions& o, int16_t& UseData,
                   int16_t& UseRes, int16_t& UseIP, NodeUseFlags& tree) {
  if (o.ignore_use_flags) {
    UseData = UseRes = UseIP = -1;
    return;
  }
  bool data = readings.flag_on(ReadingColumn::UseReading);
  bool res = readings.flag_on(ReadingColumn::UseRes);
  bool ip = readings.flag_on(ReadingColumn::UseIP);
  if (o.apply_data_mask) {
    double mask = 0;
    if (readings.read(ReadingColumn::DataMask, mask) && mask > 0) data = res = ip = false;
  }
  std::int32_t owner = 0;
  readings.read(ReadingColumn::Owner, owner);
  const NodeUseFlags::Flags above = tree.climb(owner);
  UseData = yes_no(data && above.data);
  UseRes = yes_no(res && above.res);
  UseIP = yes_no(ip && above.ip);
}

}  // namespace orvex::output
