#include "platform/core/DataFile.h"
#include "platform/core/Reflection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sniper {

namespace {

// Reads with POSIX calls: a folder or a device opened through a stream throws
// from deep inside the library on the first read.
template <typename Buffer>
bool ReadAll(const std::string& path, Buffer& out, std::string& error, const std::string& shown) {
  const std::string& name = shown.empty() ? path : shown;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = name + ": cannot open file";
    if (errno != ENOENT) error += std::string(" (") + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = name + ": not a regular file";
    return false;
  }
  out.clear();
  out.resize(static_cast<size_t>(st.st_size));
  size_t have = 0;
  for (;;) {
    if (have == out.size()) out.resize(out.size() + 4096);  // a file that grew meanwhile
    ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + have, out.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = name + ": cannot read the file (" + std::strerror(errno) + ")";
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(have);
  return true;
}

// JSON pointer escaping of one key.
void AppendKey(std::string& ptr, std::string_view key) {
  ptr += '/';
  for (char c : key) {
    if (c == '~') ptr += "~0";
    else if (c == '/') ptr += "~1";
    else ptr += c;
  }
}

// One pass over the text before parsing: containers nested deeper than the
// limit are refused, with the pointer of the first one too deep. Strings are
// skipped (brackets inside them do not count); the text is not otherwise
// checked, the parser does that.
bool CheckDepth(std::string_view t, std::string& where) {
  struct Level {
    bool array;
    size_t index;
    std::string_view key;
  };
  std::vector<Level> stack;
  std::string_view lastString;
  const size_t n = t.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = t[i];
    switch (c) {
      case '"': {
        const size_t start = ++i;
        while (i < n && t[i] != '"') i += t[i] == '\\' ? 2 : 1;
        lastString = t.substr(start, std::min(i, n) - start);
        break;
      }
      case '{':
      case '[':
        if (stack.size() >= static_cast<size_t>(DataFile::kMaxJsonDepth)) {
          where.clear();
          for (const Level& l : stack) {
            if (l.array) where += '/' + std::to_string(l.index);
            else AppendKey(where, l.key);
          }
          if (where.empty()) where = "/";
          return false;
        }
        stack.push_back({c == '[', 0, {}});
        break;
      case '}':
      case ']':
        if (!stack.empty()) stack.pop_back();
        break;
      case ':':
        if (!stack.empty() && !stack.back().array) stack.back().key = lastString;
        break;
      case ',':
        if (!stack.empty() && stack.back().array) ++stack.back().index;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

bool DataFile::ReadBytes(const std::string& path, std::vector<std::uint8_t>& out, std::string& error,
                         const std::string& shown) {
  return ReadAll(path, out, error, shown);
}

bool DataFile::ReadText(const std::string& path, std::string& out, std::string& error, const std::string& shown) {
  return ReadAll(path, out, error, shown);
}

bool DataFile::ParseJson(std::string_view text, const std::string& file, nlohmann::json& out, std::string& error) {
  std::string where;
  if (!CheckDepth(text, where)) {
    error = file + ": " + where + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects";
    return false;
  }
  try {
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // what() starts with the library's "[json.exception.parse_error.101] " tag;
    // the rest gives line and column. The parser quotes the bytes it read,
    // which may be anything.
    std::string what = e.what();
    const size_t close = what.find("] ");
    if (close != std::string::npos) what = what.substr(close + 2);
    error = file + ": /: not valid JSON (" + Printable(what) + ")";
    return false;
  }
  return true;
}

bool DataFile::ReadJson(const std::string& path, nlohmann::json& out, std::string& error, const std::string& shown) {
  std::string text;
  if (!ReadText(path, text, error, shown)) return false;
  return ParseJson(text, shown.empty() ? path : shown, out, error);
}

std::string DataFile::Printable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    std::uint32_t min = 0;
    if (c < 0x80) len = 1;
    else if ((c & 0xE0) == 0xC0) len = 2, min = 0x80;
    else if ((c & 0xF0) == 0xE0) len = 3, min = 0x800;
    else if ((c & 0xF8) == 0xF0) len = 4, min = 0x10000;
    bool ok = len > 0 && i + len <= n;
    std::uint32_t cp = len == 1 ? c : (len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07);
    for (size_t k = 1; ok && k < len; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (ok && len > 1 && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.append(s.data() + i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

std::string DataFile::Dump(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace sniper
