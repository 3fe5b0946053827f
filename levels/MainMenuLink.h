#pragma once
// What level selection and the content downloader ask of the main menu,
// which sits above this folder: after a level is chosen, go on to the gun
// selection (and from there load the level); show download progress on the
// menu's own bar; the menu's loading panel. The live main menu registers
// itself; outside "Main" there is none and callers log and skip.
namespace sniper {

class GameObject;

class MainMenuLink {
 public:
  virtual ~MainMenuLink() = default;
  virtual void SniperGunSelection() = 0;
  virtual void ShowProgress(float fraction) = 0;
  virtual GameObject* loadingPanel() = 0;

  // The live main menu, or null.
  static MainMenuLink* Current() { return current_; }
  static void Register(MainMenuLink* menu) { current_ = menu; }
  static void Unregister(MainMenuLink* menu) {
    if (current_ == menu) current_ = nullptr;
  }

 private:
  static inline MainMenuLink* current_ = nullptr;
};

}  // namespace sniper
