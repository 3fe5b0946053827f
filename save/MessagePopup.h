#pragma once
// The game's shared popup as the lower folders reach it: a configured popup
// shown by name with a heading and a text. GenericPopup implements it and
// registers while it lives (it survives scene loads).
#include <string>

#include "save/LiveSeam.h"

namespace sniper {

class MessagePopup : public LiveSeam<MessagePopup> {
 public:
  virtual ~MessagePopup() = default;
  // With DisablePopup it closes by itself after 3 s. False when no popup of
  // that name exists.
  virtual bool ShowPopup(const std::string& name, const std::string& heading, const std::string& description,
                         bool DisablePopup) = 0;
};

}  // namespace sniper
