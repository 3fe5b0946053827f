/*
 * Parses the JSON level index, checks it, and answers lookups on it. Read fills a local index and
 * hands it over once the scenes are known to form one unbroken run of level indices. SceneOf and
 * Find then scan that list in order and return pointers into it, so a result is good only while
 * the scenes vector stays unchanged.
 */
#include "levels/LevelIndex.h"

#include "platform/core/Reflection.h"
#include "platform/core/SceneManager.h"

namespace sniper {

namespace {

bool IsInt(const Json& v) { return v.is_number_integer(); }

}  // namespace

bool LevelIndex::Read(const std::string& assetsDir, LevelIndex& out, std::string& error) {
  const std::string file = assetsDir + "/" + kFile;
  Json doc;
  if (!SceneLoader::ReadJsonFile(file, doc, error)) return false;
  auto fail = [&](const std::string& pointer, const std::string& problem) {
    error = file + ": " + (pointer.empty() ? "/" : pointer) + ": " + problem;
    return false;
  };
  if (!doc.is_object()) return fail("", "expected an object");
  LevelIndex index;
  auto per = doc.find("levelsPerList");
  if (per == doc.end() || !IsInt(*per) || per->get<int>() < 1)
    return fail("/levelsPerList", "expected a whole number above 0");
  index.levelsPerList = per->get<int>();
  auto scenes = doc.find("scenes");
  if (scenes == doc.end() || !scenes->is_array()) return fail("/scenes", "expected an array");
  // The first level index not claimed yet. Each entry has to start exactly here, so one comparison
  // rules out gaps, overlaps and entries out of order. Counts of 6 and 4 need starts of 0 and 6
  // and leave next at 10, which must then equal levelsPerList.
  int next = 0;
  for (size_t i = 0; i < scenes->size(); ++i) {
    const Json& s = (*scenes)[i];
    const std::string at = "/scenes/" + std::to_string(i);
    if (!s.is_object()) return fail(at, "expected an object");
    Scene entry;
    for (const char* key : {"scene", "file"}) {
      auto it = s.find(key);
      if (it == s.end() || !it->is_string() || it->get<std::string>().empty())
        return fail(at + "/" + key, "expected a name");
      (std::string(key) == "scene" ? entry.scene : entry.file) = it->get<std::string>();
    }
    auto first = s.find("first");
    auto count = s.find("count");
    if (first == s.end() || !IsInt(*first)) return fail(at + "/first", "expected a whole number");
    if (count == s.end() || !IsInt(*count) || count->get<int>() < 1)
      return fail(at + "/count", "expected a whole number above 0");
    entry.first = first->get<int>();
    entry.count = count->get<int>();
    if (entry.first != next)
      return fail(at + "/first", "expected " + std::to_string(next) + ": the scenes' levels follow each other");
    // Find sees just the entries accepted so far, because this one is pushed below. The error
    // therefore points at the second use of a name.
    if (index.Find(entry.scene)) return fail(at + "/scene", "'" + entry.scene + "' is named twice");
    next += entry.count;
    index.scenes.push_back(std::move(entry));
  }
  if (next != index.levelsPerList)
    return fail("/levelsPerList", "the scenes hold " + std::to_string(next) + " levels, not " +
                                      std::to_string(index.levelsPerList));
  // A failed read returns before this line, so the caller's index keeps its earlier content.
  out = std::move(index);
  return true;
}

const LevelIndex::Scene* LevelIndex::SceneOf(int level) const {
  for (const Scene& s : scenes)
    if (s.Holds(level)) return &s;
  return nullptr;
}

const LevelIndex::Scene* LevelIndex::Find(const std::string& sceneName) const {
  for (const Scene& s : scenes)
    if (s.scene == sceneName) return &s;
  return nullptr;
}

std::vector<std::string> LevelIndex::SceneNames() const {
  std::vector<std::string> out;
  for (const Scene& s : scenes) out.push_back(s.scene);
  return out;
}

}  // namespace sniper
