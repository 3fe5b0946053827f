#pragma once
// The player's settings file, $XDG_CONFIG_HOME/sniper/settings.json (or
// --settings FILE): {"contentUrl": "http://host/path/bundle.tar"}. A missing
// file is no error; a bad one is reported ("file: /json/pointer: problem")
// and its values are not used.
#include <string>

namespace sniper {

class AppSettings {
 public:
  std::string contentUrl;  // address of the level-content bundle; empty: the scene's

  static std::string DefaultFile();
  static bool Read(const std::string& file, AppSettings& out, std::string& error);
};

}  // namespace sniper
