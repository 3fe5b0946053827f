#pragma once
// Which gameplay scene holds which level index: assets/levels/index.json,
// the file the scene generator, the game's --mode start and validate-levels
// all read. Both lists (sniper and assault) share the split:
//
//   {"levelsPerList": 30, "scenes": [{"scene": "Sniper Snow",
//     "file": "levels/Sniper Snow.json", "first": 0, "count": 6}, ...]}
//
// The scenes' ranges follow each other from 0 and cover 0..levelsPerList-1.
#include <string>
#include <vector>

namespace sniper {

class LevelIndex {
 public:
  struct Scene {
    std::string scene;  // scene name, as in scenes/build.json
    std::string file;   // its level file, from the assets folder
    int first = 0;      // its first level index
    int count = 0;      // how many level indices it holds
    bool Holds(int level) const { return level >= first && level < first + count; }
  };

  static constexpr const char* kFile = "levels/index.json";

  // Reads <assetsDir>/levels/index.json. On a bad file returns false and
  // sets `error` to "file: /json/pointer: problem".
  static bool Read(const std::string& assetsDir, LevelIndex& out, std::string& error);

  int levelsPerList = 0;
  std::vector<Scene> scenes;

  // The scene holding a level index, or nullptr when none does.
  const Scene* SceneOf(int level) const;
  // The entry of a scene, or nullptr.
  const Scene* Find(const std::string& sceneName) const;
  std::vector<std::string> SceneNames() const;
};

}  // namespace sniper
