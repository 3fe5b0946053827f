#pragma once
// Helpers shared by the preference store tests: a model of what the store
// should hold and a comparison that reads every key back with every type.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace sniper::test {

using PrefModel = std::map<std::string, PrefValue>;

// Defaults that no test value uses, so a wrong-type read is visible.
constexpr int kIntDefault = -777;
constexpr float kFloatDefault = 7.25f;
inline const std::string kStringDefault = "<default>";

inline std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

inline std::string Describe(const PrefValue& v) {
  std::ostringstream out;
  if (auto* i = std::get_if<std::int32_t>(&v)) out << "int " << *i;
  if (auto* f = std::get_if<float>(&v)) out << "float " << *f << " (bits 0x" << std::hex << Bits(*f) << ")";
  if (auto* s = std::get_if<std::string>(&v)) out << "string \"" << *s << "\"";
  return out.str();
}

// Reads `key` as every type and checks that only the stored type answers.
inline void ExpectHolds(const PreferenceStore& store, const std::string& key, const PrefValue* value) {
  SCOPED_TRACE("key \"" + key + "\" expected " + (value ? Describe(*value) : std::string("absent")));
  EXPECT_EQ(store.HasKey(key), value != nullptr);
  const auto* i = value ? std::get_if<std::int32_t>(value) : nullptr;
  const auto* f = value ? std::get_if<float>(value) : nullptr;
  const auto* s = value ? std::get_if<std::string>(value) : nullptr;
  EXPECT_EQ(store.GetInt(key, kIntDefault), i ? *i : kIntDefault);
  EXPECT_EQ(Bits(store.GetFloat(key, kFloatDefault)), Bits(f ? *f : kFloatDefault));
  EXPECT_EQ(store.GetString(key, kStringDefault), s ? *s : kStringDefault);
}

inline void ExpectMatches(const PreferenceStore& store, const PrefModel& model, const std::vector<std::string>& keys) {
  for (const auto& key : keys) {
    auto it = model.find(key);
    ExpectHolds(store, key, it == model.end() ? nullptr : &it->second);
  }
  EXPECT_EQ(store.Count(), model.size());
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a database file with a connection of its own.
inline void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message << " in: " << sql;
}

// Every row of the prefs table as "key|type|ivalue|svalue", sorted by key.
inline std::vector<std::string> RawRows(const std::string& path) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT quote(key), quote(type), quote(ivalue), quote(svalue) FROM prefs ORDER BY key",
                         -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < 4; ++c) row += (c ? "|" : "") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
      rows.push_back(row);
    }
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

}  // namespace sniper::test
