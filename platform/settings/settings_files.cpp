#include "settings/settings_files.h"

#include "settings/registry.h"

#include "base/text.h"

#include <algorithm>
#include <cstdlib>

namespace kestrine::settings {

namespace {

using kestrine::base::ascii_upper;

bool name_less(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return ascii_upper(x) < ascii_upper(y);
  });
}

const char* hex_digits = "0123456789abcdef";

std::string quote_bytes(std::string_view bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\0':
        out += "\\0";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += hex_digits[c >> 4];
          out += hex_digits[c & 15];
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = ascii_upper(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at `pos` (at the opening quote); advances past it.
std::optional<std::string> unquote(std::string_view line, std::size_t& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::string out;
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++pos >= line.size()) return std::nullopt;
    switch (line[pos]) {
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case '0':
        out += '\0';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        if (pos + 2 >= line.size()) return std::nullopt;
        const int h = hex_value(line[pos + 1]), l = hex_value(line[pos + 2]);
        if (h < 0 || l < 0) return std::nullopt;
        out += static_cast<char>(h * 16 + l);
        pos += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

void write_node(std::string& out, const KeyNode& node, const std::string& path) {
  out += "[" + path + "]\n";
  for (const auto& v : node.values) {
    out += v.name.empty() ? std::string("@") : quote_bytes(v.name);
    if (v.type == REG_SZ) {
      out += "=sz:" + quote_bytes(v.data) + "\n";
    } else {
      out += "=hex(" + std::to_string(v.type) + "):";
      for (std::size_t i = 0; i < v.data.size(); ++i) {
        const auto c = static_cast<unsigned char>(v.data[i]);
        if (i) out += ',';
        out += hex_digits[c >> 4];
        out += hex_digits[c & 15];
      }
      out += "\n";
    }
  }
  for (const auto& child : node.children)
    write_node(out, *child, path.empty() ? child->name : path + "\\" + child->name);
}

std::optional<StoredValue> parse_value_line(std::string_view line) {
  StoredValue v;
  std::size_t pos = 0;
  if (line.starts_with("@")) {
    pos = 1;
  } else {
    auto name = unquote(line, pos);
    if (!name) return std::nullopt;
    v.name = *name;
  }
  if (pos >= line.size() || line[pos] != '=') return std::nullopt;
  ++pos;
  const std::string_view rest = line.substr(pos);
  if (rest.starts_with("sz:")) {
    std::size_t p = 3;
    auto data = unquote(rest, p);
    if (!data) return std::nullopt;
    v.type = REG_SZ;
    v.data = *data;
    return v;
  }
  if (!rest.starts_with("hex(")) return std::nullopt;
  const auto close = rest.find("):");
  if (close == std::string_view::npos) return std::nullopt;
  v.type = static_cast<std::uint32_t>(
      std::strtoul(std::string(rest.substr(4, close - 4)).c_str(), nullptr, 10));
  std::string_view bytes = rest.substr(close + 2);
  while (bytes.size() >= 2) {
    const int h = hex_value(bytes[0]), l = hex_value(bytes[1]);
    if (h < 0 || l < 0) return std::nullopt;
    v.data += static_cast<char>(h * 16 + l);
    bytes.remove_prefix(bytes.size() > 2 && bytes[2] == ',' ? 3 : 2);
  }
  if (!bytes.empty()) return std::nullopt;
  return v;
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  return kestrine::base::equal_ignoring_ascii_case(a, b);
}

KeyNode* KeyNode::child(std::string_view child_name) const {
  for (const auto& c : children)
    if (same_name(c->name, child_name)) return c.get();
  return nullptr;
}

KeyNode& KeyNode::add_child(std::string_view child_name) {
  if (KeyNode* existing = child(child_name)) return *existing;
  auto node = std::make_unique<KeyNode>();
  node->name = std::string(child_name);
  auto at =
      std::upper_bound(children.begin(), children.end(), node,
                       [](const auto& a, const auto& b) { return name_less(a->name, b->name); });
  return **children.insert(at, std::move(node));
}

StoredValue* KeyNode::value(std::string_view value_name) {
  for (auto& v : values)
    if (same_name(v.name, value_name)) return &v;
  return nullptr;
}

std::filesystem::path settings_folder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid by its own rules and is ignored.
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "kestrine";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/") / ".config" / "kestrine";
}

std::vector<std::string> split_key_path(std::string_view path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto bs = path.find('\\', start);
    const auto end = bs == std::string_view::npos ? path.size() : bs;
    if (end > start) names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::string write_settings_text(const KeyNode& root, std::string_view heading) {
  std::string out = "; Kestrine settings: ";
  out += heading;
  out += "\n";
  write_node(out, root, "");
  return out;
}

std::unique_ptr<KeyNode> read_settings_text(std::string_view text) {
  auto root = std::make_unique<KeyNode>();
  KeyNode* current = root.get();
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const auto close = line.rfind(']');
      if (close == std::string_view::npos) {
        current = nullptr;
        continue;
      }
      current = root.get();
      for (const auto& name : split_key_path(line.substr(1, close - 1)))
        current = &current->add_child(name);
      continue;
    }
    if (!current) continue;
    if (auto v = parse_value_line(line)) {
      if (StoredValue* existing = current->value(v->name))
        *existing = std::move(*v);
      else
        current->values.push_back(std::move(*v));
    }
  }
  return root;
}

}  // namespace kestrine::settings
