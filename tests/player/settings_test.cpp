// The settings panel: what activation applies from the store (sensitivity,
// sound, music and, in sniper levels, the firing style), the switches and
// their stored values, the quality level reaching the renderer's settings,
// and the choices surviving a restart through the store on disk.
#include <memory>

#include "levels/ModeManager.h"
#include "levels/UIController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/fps/CameraControl.h"
#include "platform/fps/Ironsights.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIEvent.h"
#include "player/InputControl.h"
#include "player/Settings.h"
#include "save/SaveKeys.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
namespace {

class SettingsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    PlayerPrefs::DeleteAll();
    AudioListener::volume = 1.0f;
    engine->AddSystem<InputSystem>(false);
    onSprite = std::make_shared<Sprite>();
    offSprite = std::make_shared<Sprite>();
    selectedSprite = std::make_shared<Sprite>();
    plainSprite = std::make_shared<Sprite>();
  }

  // The sniper rig: a player with its input record and sights, driven by
  // the main camera's camera control.
  void MakeRig(bool withCameraControl = true) {
    player = Make("Player");
    input = player->AddComponent<InputControl>();
    sights = player->AddComponent<Ironsights>();
    GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    if (withCameraControl) cam->AddComponent<CameraControl>()->playerObj = player;
  }

  // The panel, made inactive and filled in, so that activating it is the test.
  Settings* MakePanel() {
    GameObject* go = Make("Settings");
    go->SetActive(false);
    Settings* s = go->AddComponent<Settings>();
    auto image = [&](const char* name) {
      GameObject* o = Make(name);
      o->transform()->SetParent(go->transform(), false);
      return o->AddComponent<Image>();
    };
    s->sound = image("Sound");
    s->Music = image("Music");
    s->uiControls = image("Controls");
    GameObject* slider = Make("Slider");
    slider->transform()->SetParent(go->transform(), false);
    s->Sensitivity = slider->AddComponent<Slider>();
    s->Sensitivity->minValue = 0.5f;
    s->Sensitivity->maxValue = 10.0f;
    s->Sensitivity->onValueChanged.persistentCalls.push_back(UICall{go, "Settings", "MouseSensitivity", ""});
    s->on = onSprite;
    s->off = offSprite;
    s->selected = selectedSprite;
    s->nonSelected = plainSprite;
    music = Make("Music Player");
    s->MusicObject = music;
    for (int i = 0; i < QualitySettings::count(); ++i) {
      GameObject* b = Make("Q");
      b->AddComponent<Image>();
      s->qualityBtns.push_back(b);
    }
    zoomPanel = Make("Zoom Panel");
    zoomPanel->SetActive(false);
    zoomToggle = Make("Zoom Toggle");
    zoomToggle->SetActive(false);
    fireButton = Make("Fire Button");
    s->ZoomPanel = zoomPanel;
    s->ZoomToggleButton = zoomToggle;
    s->uiButtonsToToggle = {fireButton, Ref<GameObject>()};  // an empty entry is skipped
    return s;
  }

  Settings* Open() {
    Settings* s = MakePanel();
    s->gameObject()->SetActive(true);
    Frames(1);
    return s;
  }

  std::shared_ptr<Sprite> onSprite, offSprite, selectedSprite, plainSprite;
  GameObject* player = nullptr;
  InputControl* input = nullptr;
  Ironsights* sights = nullptr;
  GameObject* music = nullptr;
  GameObject* zoomPanel = nullptr;
  GameObject* zoomToggle = nullptr;
  GameObject* fireButton = nullptr;
};

TEST_F(SettingsTest, AFirstLaunchShowsTheSliderAt3_3WhileAimingReads3_0UntilTheSliderMoves) {
  Settings* s = Open();
  EXPECT_FLOAT_EQ(s->Sensitivity->value(), 3.3f);
  // Showing the value writes nothing: the look component still reads its own default.
  EXPECT_FALSE(PlayerPrefs::HasKey("mouseSensitivity"));
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("mouseSensitivity", 3.0f), 3.0f);
  s->Sensitivity->SetValue(6.5f);  // the slider's change calls MouseSensitivity
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("mouseSensitivity", 3.0f), 6.5f);
}

TEST_F(SettingsTest, SoundAndMusicFollowTheStoreOnActivationAndTheirSwitchesFlipIt) {
  struct Case {
    int sound, music;
    float volume;
    bool musicPlays;
  };
  for (Case c : {Case{0, 0, 1.0f, true}, Case{1, 1, 0.0f, false}, Case{1, 0, 0.0f, true}}) {
    SaveKeys::gameSound().Set(c.sound);
    SaveKeys::gameMusic().Set(c.music);
    AudioListener::volume = 0.5f;
    Settings* s = Open();
    EXPECT_FLOAT_EQ(AudioListener::volume, c.volume) << c.sound;
    EXPECT_EQ(s->sound->sprite, c.sound == 0 ? onSprite : offSprite);
    EXPECT_EQ(music->activeSelf(), c.musicPlays);
    EXPECT_EQ(s->Music->sprite, c.musicPlays ? onSprite : offSprite);

    s->SoundControll();
    s->MusicControll();
    EXPECT_EQ(SaveKeys::gameSound().Get(), 1 - c.sound);
    EXPECT_EQ(SaveKeys::gameMusic().Get(), 1 - c.music);
    EXPECT_FLOAT_EQ(AudioListener::volume, c.sound == 0 ? 0.0f : 1.0f);
    EXPECT_EQ(music->activeSelf(), !c.musicPlays);
    EXPECT_EQ(s->sound->sprite, c.sound == 0 ? offSprite : onSprite);
  }
}

TEST_F(SettingsTest, ActivationAppliesTheStoredFiringStyleOnlyInSniperLevelsWithACameraControl) {
  struct Case {
    const char* mode;
    bool cameraControl;
    int stored;  // -1: absent
    bool vpadOff;
    ZoomMode zoom;
    const char* line;  // logged, or null
  };
  const Case cases[] = {
      {"SniperMode", true, 0, true, ZoomMode::hold, "UI Control = OFF"},
      {"SniperMode", true, 1, false, ZoomMode::both, "UI Control = ON"},
      {"SniperMode", true, -1, false, ZoomMode::toggle, nullptr},  // absent: the scene's own style stays
      {"SniperMode", true, 7, false, ZoomMode::toggle, nullptr},
      {"AssultMode", true, 0, false, ZoomMode::toggle, nullptr},   // assault levels: nothing
      {"SniperMode", false, 0, false, ZoomMode::toggle, nullptr},  // no camera control: nothing
  };
  for (const Case& c : cases) {
    TearDown();  // a fresh engine per case
    SetUp();
    SaveKeys::modeType().Set(c.mode);
    if (c.stored >= 0) SaveKeys::uiControls().Set(c.stored);
    MakeRig(c.cameraControl);
    sights->zoomMode = ZoomMode::toggle;  // a marker: the style would set hold or both
    Open();
    EXPECT_EQ(input->deactivateVpad, c.vpadOff) << c.mode << " " << c.stored;
    EXPECT_EQ(sights->zoomMode, c.zoom) << c.mode << " " << c.stored;
    EXPECT_EQ(zoomPanel->activeSelf(), c.vpadOff);
    EXPECT_EQ(fireButton->activeSelf(), !c.vpadOff);
    if (c.line) {
      EXPECT_TRUE(log->Contains(c.line)) << c.line;
    } else {
      EXPECT_FALSE(log->ContainsSubstring("UI Control")) << c.mode << " " << c.stored;
    }
  }
}

TEST_F(SettingsTest, WithoutACameraTheStoredStyleIsOnlyLoggedAndShown) {
  SaveKeys::uiControls().Set(0);
  Settings* s = Open();
  EXPECT_TRUE(log->Contains("UI Control = OFF"));
  EXPECT_EQ(s->uiControls->sprite, offSprite);
  EXPECT_FALSE(zoomPanel->activeSelf());
}

TEST_F(SettingsTest, TheFirstInGamePressPicksTheZoomReleaseStyleWhateverIsStored) {
  SaveKeys::modeType().Set("SniperMode");
  SaveKeys::uiControls().Set(0);  // already the zoom-release style
  MakeRig();
  Settings* s = Open();
  input->zoomHold = false;
  s->UIControlsToggle();
  EXPECT_EQ(SaveKeys::uiControls().Get(), 0);
  EXPECT_TRUE(input->deactivateVpad);
  EXPECT_TRUE(input->zoomHold) << "the scope goes in at once";
  EXPECT_TRUE(log->Contains("DelayedZoom"));
  EXPECT_EQ(s->uiControls->sprite, offSprite);

  // The late scope button comes 8 s after the last switch to the style.
  Advance(7.9);
  EXPECT_FALSE(zoomToggle->activeSelf());
  Advance(0.2);
  EXPECT_TRUE(zoomToggle->activeSelf());

  // The second press goes back to the on-screen controls and cancels a pending late button.
  s->UIControlsToggle();
  s->UIControlsToggle();
  s->UIControlsToggle();
  EXPECT_EQ(SaveKeys::uiControls().Get(), 1);
  EXPECT_FALSE(input->deactivateVpad);
  EXPECT_EQ(sights->zoomMode, ZoomMode::both);
  EXPECT_FALSE(zoomToggle->activeSelf());
  EXPECT_FALSE(zoomPanel->activeSelf());
  EXPECT_TRUE(fireButton->activeSelf());
  Advance(9.0);
  EXPECT_FALSE(zoomToggle->activeSelf()) << "the cancelled call came anyway";
}

TEST_F(SettingsTest, TheMenuSwitchStoresOnFirstAndLogsEachChoice) {
  Settings* s = Open();
  s->UIControlsToggleMenu();
  EXPECT_EQ(SaveKeys::uiControls().Get(), 1);
  EXPECT_TRUE(log->Contains("UI Control = ON"));
  s->UIControlsToggleMenu();
  EXPECT_EQ(SaveKeys::uiControls().Get(), 0);
  EXPECT_TRUE(log->Contains("UI Control = OFF"));
  EXPECT_EQ(s->uiControls->sprite, offSprite);
}

TEST_F(SettingsTest, AQualityChoiceReachesTheRendererSettingsAndMarksItsButton) {
  Settings* s = Open();
  struct Case {
    int chosen, inEffect;
  };
  for (Case c : {Case{0, 0}, Case{5, 5}, Case{3, 3}, Case{42, QualitySettings::count() - 1}}) {
    s->ChangeQualitySetting(c.chosen);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.inEffect);
    EXPECT_EQ(SaveKeys::QualityLevel().Get(), c.inEffect);
    const QualityLevel& level = QualitySettings::DefaultLevels()[static_cast<size_t>(c.inEffect)];
    EXPECT_EQ(QualitySettings::shadowResolution(), level.shadowResolution);
    EXPECT_FLOAT_EQ(QualitySettings::renderScale(), level.renderScale);
    for (size_t i = 0; i < s->qualityBtns.size(); ++i)
      EXPECT_EQ(s->qualityBtns[i]->GetComponent<Image>()->sprite,
                static_cast<int>(i) == c.inEffect ? selectedSprite : plainSprite)
          << "button " << i << " after choosing " << c.chosen;
  }
  // Without the expensive changes the anti-aliasing waits for a later full apply.
  EXPECT_EQ(QualitySettings::antiAliasing(), QualitySettings::DefaultLevels()[2].antiAliasing);
}

TEST_F(SettingsTest, PlacedShownThePanelAppliesTheStoreAndHidesBeforeTheFirstFrame) {
  SaveKeys::gameSound().Set(1);
  Settings* s = MakePanel();
  s->startHidden = true;
  s->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
  Frames(1);
  EXPECT_FALSE(s->gameObject()->activeSelf());
  s->gameObject()->SetActive(true);  // opened later: stays open
  Frames(2);
  EXPECT_TRUE(s->gameObject()->activeSelf());
}

// A run starts with the stored sound choice, before any panel is opened.
TEST_F(SettingsTest, TheStoredSoundChoiceIsAppliedAsARunStarts) {
  struct Case {
    int stored;  // -1: absent, which reads as 0 (sound on)
    float volume;
  };
  // Any other stored value leaves the volume as it was (0.5 here).
  for (Case c : {Case{-1, 1.0f}, Case{0, 1.0f}, Case{1, 0.0f}, Case{3, 0.5f}}) {
    PlayerPrefs::DeleteAll();
    if (c.stored >= 0) SaveKeys::gameSound().Set(c.stored);
    AudioListener::volume = 0.5f;
    Settings::ApplyStoredSound();
    EXPECT_FLOAT_EQ(AudioListener::volume, c.volume) << c.stored;
  }
}

// The choices of one run, made in the panel, are in effect at the next
// start: the store on disk is closed and opened again by a new engine.
TEST_F(SettingsTest, ChoicesMadeInThePanelAreAppliedAtTheNextStart) {
  TempDir dir;
  {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(dir.path());
    PlayerPrefs::SetStore(store.get());
    Settings* s = Open();
    s->ChangeQualitySetting(1);
    s->SoundControll();
    s->UIControlsToggleMenu();
    s->UIControlsToggleMenu();
    s->Sensitivity->SetValue(7.0f);
    PlayerPrefs::SetStore(nullptr);
  }
  TearDown();
  SetUp();
  std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(dir.path());
  PlayerPrefs::SetStore(store.get());
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::defaultLevel);  // a new engine starts at 2

  // The mission: game mode, in-game interface with the panel below it, the rig.
  SaveKeys::modeType().Set("SniperMode");
  MakeRig();
  GameObject* ui = Make("Game UI");
  ui->AddComponent<UIController>();
  Settings* panel = MakePanel();
  panel->startHidden = true;
  panel->gameObject()->transform()->SetParent(ui->transform(), false);
  Make("Game Mode")->AddComponent<ModeManager>();
  panel->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(panel->qualityBtns[1]->GetComponent<Image>()->sprite, selectedSprite);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
  EXPECT_TRUE(input->deactivateVpad);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("mouseSensitivity", 3.0f), 7.0f);
  EXPECT_FALSE(log->ContainsSubstring("applied directly"));
  PlayerPrefs::SetStore(nullptr);
}

}  // namespace
}  // namespace sniper::test
