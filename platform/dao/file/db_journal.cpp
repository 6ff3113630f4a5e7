// How the connection journals its writes: the write-ahead journal where it can work,
// the rollback journal elsewhere, and a file left whole and alone when it closes.
#include <sys/statfs.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "base/background_work.h"
#include "dao/dao_error.h"
#include "dao/db_core.h"
#include "dao/recordset/row_prefetch.h"

namespace kestrine::dao::detail {

namespace {

// Shared memory of the write-ahead journal does not work across machines: files on
// network mounts keep the rollback journal.
bool on_network_mount(const std::filesystem::path& file) {
  struct statfs fs {};
  if (statfs(file.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE (sshfs and the like)
    case 0x564C: {      // NCP
      return true;
    }
    default:
      return false;
  }
}

// The write-ahead journal needs its side files beside the database.
bool folder_writable(const std::filesystem::path& file) {
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  return access(dir.c_str(), W_OK) == 0;
}

// A passive checkpoint of the file on a connection of its own. It waits for nobody: what a
// reader still reads, or what another checkpoint is copying, is left for the next one.
int checkpoint_on_side(const std::filesystem::path& path, const FileIdentity& identity) {
  // A file put at the name since is not the one whose journal is due.
  const Connection side = open_prefetch_connection(path, identity, SQLITE_OPEN_READWRITE);
  if (!side) return SQLITE_OK;
  return sqlite3_wal_checkpoint_v2(side.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                   nullptr);
}

}  // namespace

void DbCore::choose_journal() {
  if (read_only_) {
    journal_mode_ = pragma_text(db_, "PRAGMA journal_mode");
    return;
  }
  const bool wal_can_work = folder_writable(path_) && !on_network_mount(path_);
  journal_mode_ =
      pragma_text(db_, wal_can_work ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE");
  // With the write-ahead journal a commit need not wait for the disk: a program crash
  // loses no committed row, a power cut at most the last commits, and the file is never
  // left corrupt. The rollback journal keeps the full sync it needs for that.
  if (journal_mode_ == "wal") exec("PRAGMA synchronous = NORMAL");
}

void DbCore::checkpoint() {
  let_side_checkpoint_end();
  sync_peers();
  flush();
  if (journal_mode_ != "wal") return;
  int rc = sqlite3_wal_checkpoint_v2(db(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) fail(rc);
  checkpoint_due_ = false;
}

void DbCore::hold_checkpoint() {
  if (checkpoint_holds_++ > 0 || journal_mode_ != "wal" || read_only_) return;
  // Where the engine does not say, its default.
  held_autocheckpoint_ = static_cast<int>(pragma_number(db(), "PRAGMA wal_autocheckpoint", 1000));
  sqlite3_wal_autocheckpoint(db_, 0);
}

void DbCore::release_checkpoint_hold() {
  if (checkpoint_holds_ == 0 || --checkpoint_holds_ > 0) return;
  if (journal_mode_ != "wal" || read_only_ || !db_) return;
  // Set back at once: the next commit, whoever makes it, checkpoints as it did before,
  // so the journal stays within what the held commits wrote and the engine's usual
  // bound.
  sqlite3_wal_autocheckpoint(db_, held_autocheckpoint_);
  checkpoint_due_ = true;
}

bool DbCore::checkpoint_if_due() {
  if (!side_checkpoint_done(false)) return false;
  if (!checkpoint_due_ || !db_ || checkpoint_holds_ > 0) return false;
  if (!sqlite3_get_autocommit(db_)) return false;  // a transaction or a batch is open
  if (sqlite3_threadsafe() != 0 && file_identity_.known()) {
    checkpoint_due_ = false;
    side_checkpoint_ = base::start_in_background(
        [path = path_, identity = file_identity_] { return checkpoint_on_side(path, identity); });
    return true;
  }
  // Passive: it waits for no reader or writer, and what it cannot copy now the next
  // commit's own checkpoint or the close copies.
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc == SQLITE_BUSY) return false;
  checkpoint_due_ = false;
  if (rc != SQLITE_OK) fail(rc);
  return true;
}

bool DbCore::side_checkpoint_done(bool wait) {
  if (!side_checkpoint_.valid()) return true;
  if (!wait && side_checkpoint_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
    return false;
  base::Background<int> done = std::move(side_checkpoint_);
  const int rc = done.get();
  // Another checkpoint held the journal: this one is still to be made.
  if (rc == SQLITE_BUSY)
    checkpoint_due_ = true;
  else if (rc != SQLITE_OK)
    raise_engine_error(nullptr, rc, path_);
  return true;
}

void DbCore::let_side_checkpoint_end() noexcept {
  if (!side_checkpoint_.valid()) return;
  try {
    side_checkpoint_done(true);
  } catch (const std::exception&) {
    // What follows writes the journal back itself.
  }
}

void DbCore::leave_journal() {
  if (journal_mode_ != "wal" || read_only_) return;
  // The last connection to close writes everything back and turns the file into a
  // plain one again, side files removed, so that a copy of the file alone is whole and
  // any reader can open it. While another connection still has the file open this
  // fails at once and that connection does it when it closes.
  sqlite3_busy_timeout(db_, 0);
  sqlite3_exec(db_, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
}

}  // namespace kestrine::dao::detail
