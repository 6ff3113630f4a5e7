#include "export/res3d_old/old_res3d_error_write_back.h"

#include "export/res3d_old/old_res3d_reading_table.h"

#include "dao/prepared_write.h"
#include "dao/transaction.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "util/util_state.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace orvex::output {

namespace {

using kestrine::dao::Value;

struct OldErrorEdit {
  int32_t reading_id = 0;
  const char* column = nullptr;
  double value = 0;
};

}  // namespace

int32_t write_back_old_res3d_errors(OldRes3dReadingTable& table, bool ignore_stored) {
  kestrine::dao::Database& db = db::survey_database().database;
  std::vector<std::vector<const OldRes3dLoadedReading*>> readings_of(
      static_cast<std::size_t>(table.slot_count()) + 1);
  for (const OldRes3dLoadedReading& l : table.loaded)
    readings_of.at(static_cast<std::size_t>(l.slot)).push_back(&l);

  std::vector<OldErrorEdit> edits;
  for (int32_t p = 1; p <= table.slot_count(); ++p) {
    const int32_t k = table.slot_at(p);
    const OldRes3dSlot& slot = table.slot(k);
    bool res_on = slot.res_write_back, mx_on = slot.mx_write_back;
    for (const OldRes3dLoadedReading* l : readings_of[static_cast<std::size_t>(k)]) {
      if (!res_on && !mx_on) break;
      const struct {
        bool& on;
        bool stored;
        const char* column;
        double value;
      } parts[] = {{res_on, l->resistivity_error_stored, "ApparentResistivityError",
                    slot.reading.ApparentResistivityError},
                   {mx_on, l->mx_error_stored, "MxError", slot.reading.MxError}};
      for (const auto& part : parts) {
        if (!part.on) continue;
        if (!part.stored) {
          edits.push_back({l->reading_id, part.column, part.value});
        } else if (!ignore_stored) {
          part.on = false;
        }
      }
    }
  }
  if (edits.empty()) return 0;
  // In key order, a reading's edits still together: the slots' order scatters the rows
  // over the table, and rewritten in it each would take a page the engine's cache has let
  // go of. Each row is edited once, so the order changes nothing stored.
  std::stable_sort(edits.begin(), edits.end(), [](const OldErrorEdit& a, const OldErrorEdit& b) {
    return a.reading_id < b.reading_id;
  });

  kestrine::dao::Transaction transaction(db);
  int32_t edited = 0;
  // Each set of columns has its statement, prepared at its first reading.
  std::map<std::string, kestrine::dao::PreparedWrite> statements;
  std::vector<Value> params;
  // A reading's edits follow one another; both errors go in one statement, which
  // rewrites the wide row once.
  for (std::size_t i = 0; i < edits.size();) {
    const int32_t id = edits[i].reading_id;
    std::string columns;
    params.clear();
    for (; i < edits.size() && edits[i].reading_id == id; ++i) {
      columns += (columns.empty() ? "" : ", ") + std::string(edits[i].column) + " = ?";
      params.emplace_back(edits[i].value);
    }
    params.emplace_back(id);
    auto at = statements.find(columns);
    if (at == statements.end())
      at = statements
               .try_emplace(columns, db,
                            "UPDATE [Readings Data Table] SET " + columns + " WHERE ReadingID = ?")
               .first;
    at->second.run(params);
    ++edited;
  }
  db::append_audit_record("Readings Data Table", util::util_state().user_name,
                          "Default data errors stored for the Res3dinv output of " +
                              std::to_string(edited) + " readings without errors");
  transaction.commit();
  return edited;
}

}  // namespace orvex::output
