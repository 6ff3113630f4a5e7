#include "settings/registry.h"

#include "settings/settings_files.h"

#include <algorithm>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <map>
#include <optional>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace kestrine::settings {

namespace {

// One file of the tree: the part of a hive below `prefix`.
struct Mount {
  HKey hive;
  std::vector<std::string> prefix;
  const char* file;
  const char* heading;
};

const std::array<Mount, 9>& mounts() {
  static const std::array<Mount, 9> list{{
      {HKEY_CURRENT_USER,
       {"Software", "VB and VBA Program Settings"},
       "vb-program-settings.ini",
       "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings"},
      {HKEY_CURRENT_USER, {"Software"}, "software.ini", "HKEY_CURRENT_USER\\Software"},
      {HKEY_CURRENT_USER, {}, "hkcu.ini", "HKEY_CURRENT_USER"},
      {HKEY_LOCAL_MACHINE, {}, "hklm.ini", "HKEY_LOCAL_MACHINE"},
      {HKEY_CLASSES_ROOT, {}, "hkcr.ini", "HKEY_CLASSES_ROOT"},
      {HKEY_USERS, {}, "hkus.ini", "HKEY_USERS"},
      {HKEY_PERFORMANCE_DATA, {}, "hkpd.ini", "HKEY_PERFORMANCE_DATA"},
      {HKEY_DYN_DATA, {}, "hkdd.ini", "HKEY_DYN_DATA"},
      {HKEY_CURRENT_CONFIG, {}, "hkcc.ini", "HKEY_CURRENT_CONFIG"},
  }};
  return list;
}

bool is_hive(HKey key) {
  for (const auto& m : mounts())
    if (m.hive == key) return true;
  return false;
}

// A loaded file, re-read whenever the file on disk changed since.
struct RootFile {
  std::unique_ptr<KeyNode> tree;
  bool loaded = false;
  bool existed = false;
  fs::file_time_type stamp{};
  std::uintmax_t size = 0;
};

struct OpenKey {
  HKey hive = 0;
  std::vector<std::string> path;
};

struct Registry {
  std::map<std::string, RootFile> files;
  std::map<HKey, OpenKey> open;
  HKey next_handle = 0x100;
};

Registry& registry() {
  static Registry r;
  return r;
}

bool has_prefix(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
  if (prefix.size() > path.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (!same_name(path[i], prefix[i])) return false;
  return true;
}

const Mount& mount_of(HKey hive, const std::vector<std::string>& path) {
  const Mount* best = nullptr;
  for (const auto& m : mounts())
    if (m.hive == hive && has_prefix(path, m.prefix) &&
        (!best || m.prefix.size() > best->prefix.size()))
      best = &m;
  // Every known hive has a mount with an empty prefix; only a stray hive value finds none.
  if (best == nullptr) throw std::invalid_argument("unknown settings hive");
  return *best;
}

fs::path file_of(const Mount& m) { return settings_folder() / m.file; }

RootFile& load(const Mount& m) {
  const fs::path path = file_of(m);
  RootFile& root = registry().files[path.string()];
  std::error_code ec;
  const bool exists = fs::is_regular_file(path, ec);
  const auto stamp = exists ? fs::last_write_time(path, ec) : fs::file_time_type{};
  const auto size = exists ? fs::file_size(path, ec) : 0;
  if (root.loaded && root.existed == exists && root.stamp == stamp && root.size == size)
    return root;
  std::string text;
  if (exists) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    text = whole.str();
  }
  root.tree = read_settings_text(text);
  root.loaded = true;
  root.existed = exists;
  root.stamp = stamp;
  root.size = size;
  return root;
}

// Writes the tree to a new file beside the old one and puts it in place, so a failed
// write leaves the old file whole.
std::int32_t save(const Mount& m, RootFile& root) {
  const fs::path path = file_of(m);
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::string tmpl = (path.parent_path() / (std::string(".") + m.file + ".XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    root.loaded = false;  // memory must not claim what the disk lacks
    return ERROR_ACCESS_DENIED;
  }
  const std::string text = write_settings_text(*root.tree, m.heading);
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const auto n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(tmpl.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmpl.c_str());
    root.loaded = false;
    return ERROR_WRITE_FAULT;
  }
  root.existed = true;
  root.stamp = fs::last_write_time(path, ec);
  root.size = fs::file_size(path, ec);
  return ERROR_SUCCESS;
}

bool changes_anything(std::uint32_t access) {
  return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK)) != 0;
}

bool writable(const Mount& m) {
  const fs::path path = file_of(m);
  std::error_code ec;
  if (fs::exists(path, ec)) return ::access(path.c_str(), W_OK) == 0;
  return true;
}

struct Located {
  const Mount* mount = nullptr;
  RootFile* root = nullptr;
  KeyNode* node = nullptr;
};

Located locate(HKey hive, const std::vector<std::string>& path) {
  Located at;
  const Mount& mount = mount_of(hive, path);
  at.mount = &mount;
  at.root = &load(mount);
  KeyNode* node = at.root->tree.get();
  for (std::size_t i = mount.prefix.size(); node && i < path.size(); ++i)
    node = node->child(path[i]);
  at.node = node;
  return at;
}

std::optional<OpenKey> key_of(HKey key) {
  if (is_hive(key)) return OpenKey{key, {}};
  const auto it = registry().open.find(key);
  if (it == registry().open.end()) return std::nullopt;
  return it->second;
}

bool valid_name(std::string_view name) {
  return !name.empty() && name.size() <= 255 &&
         name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The names of a key's sub-keys, including the files mounted just below it.
std::vector<std::string> sub_key_names(HKey hive, const std::vector<std::string>& path,
                                       const KeyNode& node) {
  KeyNode merged;
  for (const auto& c : node.children) merged.add_child(c->name);
  for (const auto& m : mounts())
    if (m.hive == hive && m.prefix.size() == path.size() + 1 && has_prefix(m.prefix, path))
      merged.add_child(m.prefix.back());
  std::vector<std::string> names;
  for (const auto& c : merged.children) names.push_back(c->name);
  return names;
}

// A text is delivered with an end mark; the mark counts in its size.
std::string delivered(const StoredValue& v) {
  std::string data = v.data;
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && (data.empty() || data.back() != '\0'))
    data += '\0';
  return data;
}

std::int32_t open_or_create(HKey parent, std::string_view sub_key, std::uint32_t access,
                            HKey& result, bool create) {
  result = 0;
  const auto base = key_of(parent);
  if (!base) return ERROR_INVALID_HANDLE;
  if (sub_key.starts_with('\\')) return ERROR_BAD_PATHNAME;
  OpenKey key = *base;
  for (auto& name : split_key_path(sub_key)) {
    if (!valid_name(name)) return ERROR_INVALID_PARAMETER;
    key.path.push_back(std::move(name));
  }
  Located at = locate(key.hive, key.path);
  if (changes_anything(access) && !writable(*at.mount)) return ERROR_ACCESS_DENIED;
  if (!at.node) {
    if (!create) return ERROR_FILE_NOT_FOUND;
    if (!writable(*at.mount)) return ERROR_ACCESS_DENIED;
    KeyNode* node = at.root->tree.get();
    for (std::size_t i = at.mount->prefix.size(); i < key.path.size(); ++i)
      node = &node->add_child(key.path[i]);
    if (const auto rc = save(*at.mount, *at.root); rc != ERROR_SUCCESS) return rc;
  }
  Registry& r = registry();
  do {
    ++r.next_handle;
    if (r.next_handle <= 0) r.next_handle = 0x100;
  } while (r.open.count(r.next_handle));
  r.open[r.next_handle] = std::move(key);
  result = r.next_handle;
  return ERROR_SUCCESS;
}

// The node of an open key as the files hold it now.
std::int32_t node_of(HKey key, Located& at, OpenKey& open) {
  const auto k = key_of(key);
  if (!k) return ERROR_INVALID_HANDLE;
  open = *k;
  at = locate(open.hive, open.path);
  return at.node ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

}  // namespace

std::int32_t reg_open_key(HKey parent, std::string_view sub_key, std::uint32_t access,
                          HKey& result) {
  return open_or_create(parent, sub_key, access, result, false);
}

std::int32_t reg_create_key(HKey parent, std::string_view sub_key, std::uint32_t access,
                            HKey& result) {
  return open_or_create(parent, sub_key, access, result, true);
}

std::int32_t reg_close_key(HKey key) {
  if (is_hive(key)) return ERROR_SUCCESS;
  return registry().open.erase(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

std::int32_t reg_query_value(HKey key, std::string_view name, std::uint32_t* type,
                             std::string* buffer, std::uint32_t& size) {
  Located at;
  OpenKey open;
  if (const auto rc = node_of(key, at, open); rc != ERROR_SUCCESS) return rc;
  const StoredValue* v = at.node->value(name);
  if (!v) return ERROR_FILE_NOT_FOUND;
  const std::string data = delivered(*v);
  const auto needed = static_cast<std::uint32_t>(data.size());
  if (type) *type = v->type;
  if (!buffer) {
    size = needed;
    return ERROR_SUCCESS;
  }
  if (size < needed) {
    size = needed;
    return ERROR_MORE_DATA;
  }
  if (buffer->size() < size) buffer->resize(size, '\0');
  buffer->replace(0, data.size(), data);
  size = needed;
  return ERROR_SUCCESS;
}

std::int32_t reg_set_value(HKey key, std::string_view name, std::uint32_t type,
                           std::string_view data) {
  Located at;
  OpenKey open;
  if (const auto rc = node_of(key, at, open); rc != ERROR_SUCCESS) return rc;
  if (!writable(*at.mount)) return ERROR_ACCESS_DENIED;
  if (StoredValue* v = at.node->value(name)) {
    // The tree mirrors the file (it is read again whenever the file changed), so a value
    // set to what it holds changes nothing on disk: a press that saves its window's
    // choices does not rewrite the whole file for each of them.
    if (v->type == type && v->data == data) return ERROR_SUCCESS;
    v->type = type;
    v->data = std::string(data);
  } else {
    at.node->values.push_back({std::string(name), type, std::string(data)});
  }
  return save(*at.mount, *at.root);
}

std::int32_t reg_delete_value(HKey key, std::string_view name) {
  Located at;
  OpenKey open;
  if (const auto rc = node_of(key, at, open); rc != ERROR_SUCCESS) return rc;
  auto& values = at.node->values;
  const auto found = std::find_if(values.begin(), values.end(),
                                  [&](const StoredValue& v) { return same_name(v.name, name); });
  if (found == values.end()) return ERROR_FILE_NOT_FOUND;
  if (!writable(*at.mount)) return ERROR_ACCESS_DENIED;
  values.erase(found);
  return save(*at.mount, *at.root);
}

std::int32_t reg_enum_key(HKey key, std::uint32_t index, std::uint32_t buffer_chars,
                          std::string& name) {
  Located at;
  OpenKey open;
  if (const auto rc = node_of(key, at, open); rc != ERROR_SUCCESS) return rc;
  const auto names = sub_key_names(open.hive, open.path, *at.node);
  if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
  if (names[index].size() + 1 > buffer_chars) return ERROR_MORE_DATA;
  name = names[index];
  return ERROR_SUCCESS;
}

std::int32_t reg_enum_value(HKey key, std::uint32_t index, std::string& name,
                            std::uint32_t& name_chars, std::uint32_t* type, std::string& data,
                            std::uint32_t& data_size) {
  Located at;
  OpenKey open;
  if (const auto rc = node_of(key, at, open); rc != ERROR_SUCCESS) return rc;
  if (index >= at.node->values.size()) return ERROR_NO_MORE_ITEMS;
  const StoredValue& v = at.node->values[index];
  if (v.name.size() + 1 > name_chars) return ERROR_MORE_DATA;
  name = v.name;
  name_chars = static_cast<std::uint32_t>(v.name.size());
  if (type) *type = v.type;
  const std::string bytes = delivered(v);
  const auto needed = static_cast<std::uint32_t>(bytes.size());
  if (needed > data_size) {
    data_size = needed;
    return ERROR_MORE_DATA;
  }
  if (data.size() < data_size) data.resize(data_size, '\0');
  data.replace(0, bytes.size(), bytes);
  data_size = needed;
  return ERROR_SUCCESS;
}

std::int32_t reg_query_info_key(HKey key, KeyInfo& info) {
  Located at;
  OpenKey open;
  if (const auto rc = node_of(key, at, open); rc != ERROR_SUCCESS) return rc;
  info = {};
  const auto names = sub_key_names(open.hive, open.path, *at.node);
  info.sub_keys = static_cast<std::uint32_t>(names.size());
  for (const auto& n : names)
    info.max_sub_key_len =
        std::max<std::uint32_t>(info.max_sub_key_len, static_cast<std::uint32_t>(n.size()));
  info.values = static_cast<std::uint32_t>(at.node->values.size());
  for (const auto& v : at.node->values) {
    info.max_value_name_len =
        std::max<std::uint32_t>(info.max_value_name_len, static_cast<std::uint32_t>(v.name.size()));
    info.max_value_len =
        std::max<std::uint32_t>(info.max_value_len, static_cast<std::uint32_t>(v.data.size()));
  }
  return ERROR_SUCCESS;
}

void reset_registry() { registry() = Registry{}; }

std::size_t open_key_count() { return registry().open.size(); }

}  // namespace kestrine::settings
