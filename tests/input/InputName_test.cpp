// A name that keeps its lookup must read what the string queries read, even
// when the bindings change under it or the input system is a new one.
#include "tests/input/InputTestSupport.h"

namespace sniper::test {
namespace {

class KeptName : public InputFixture {
 protected:
  // Held/down/up through the kept name, checked against the string queries.
  std::string Through(const InputName& n) {
    std::string kept = std::string(TouchInput::GetButton(n) ? "H" : "-") + (TouchInput::GetButtonDown(n) ? "D" : "-") +
                       (TouchInput::GetButtonUp(n) ? "U" : "-");
    EXPECT_EQ(kept, ButtonState(n.name())) << n.name();
    return kept;
  }
  int WarningsAbout(const std::string& name) {
    int n = 0;
    for (const LogLine& l : log->lines()) n += l.text.find("\"" + name + "\"") != std::string::npos;
    return n;
  }
};

TEST_F(KeptName, FollowsARebindingThatDropsAndRestoresTheName) {
  const InputName fire("Fire"), look("Look");
  Bind(R"({"buttons": {"Jump": {"keys": ["Space"]}, "Fire": {"keys": ["LeftCtrl"]}},
           "axes": {"Look": {"positive": ["D"]}}})");
  input->KeyDown(KeyCode::LeftCtrl);
  input->KeyDown(KeyCode::D);
  Frames(1);
  EXPECT_EQ(Through(fire), "HD-");
  EXPECT_EQ(TouchInput::GetAxisRaw(look), 1.0f);

  Bind(R"({"buttons": {"Jump": {"keys": ["Space"]}}})");
  Frames(1);
  EXPECT_EQ(Through(fire), "---") << "dropped from the bindings: unknown, though the key is still down";
  EXPECT_EQ(TouchInput::GetAxisRaw(look), 0.0f);
  EXPECT_EQ(WarningsAbout("Fire"), 1) << "reported once, by either kind of query";

  Bind(R"({"buttons": {"Fire": {"keys": ["LeftCtrl"]}}, "axes": {"Look": {"positive": ["D"]}}})");
  Frames(1);
  EXPECT_EQ(Through(fire), "HD-") << "bound again: a fresh state, so the held key reads as a new press";
  EXPECT_EQ(TouchInput::GetAxisRaw(look), 1.0f);
  input->KeyUp(KeyCode::LeftCtrl);
  Frames(1);
  EXPECT_EQ(Through(fire), "--U");
}

TEST_F(KeptName, NameLookedUpBeforeAnythingFeedsIt) {
  const InputName touch("Touch Fire"), stick("Touch Stick");
  Frames(1);
  EXPECT_EQ(Through(touch), "---");
  EXPECT_EQ(TouchInput::GetAxis(stick), 0.0f);
  auto button = input->RegisterButton("Touch Fire");
  auto axis = input->RegisterAxis("Touch Stick");
  button->Pressed();
  axis->Update(-0.5f);
  Frames(1);
  EXPECT_EQ(Through(touch), "HD-");
  EXPECT_EQ(TouchInput::GetAxis(stick), -0.5f);
  input->SimulateButton("Simulated", true);
  const InputName simulated("Simulated");
  Frames(1);
  EXPECT_EQ(Through(simulated), "HD-");
}

TEST_F(KeptName, ANewInputSystemIsLookedUpAfresh) {
  static const InputName jump("Jump");  // outlives both engines, as game code keeps them
  Bind(R"({"buttons": {"Fire": {"keys": ["LeftCtrl"]}, "Jump": {"keys": ["Space"]}}})");
  input->KeyDown(KeyCode::Space);
  Frames(1);
  EXPECT_EQ(Through(jump), "HD-");

  // A new engine whose bindings hold the names in another order.
  TearDown();
  InputFixture::SetUp();
  Bind(R"({"buttons": {"Jump": {"keys": ["Space"]}, "Fire": {"keys": ["LeftCtrl"]}}})");
  input->KeyDown(KeyCode::LeftCtrl);
  Frames(1);
  EXPECT_EQ(Through(jump), "---");
  input->KeyDown(KeyCode::Space);
  Frames(1);
  EXPECT_EQ(Through(jump), "HD-");
}

}  // namespace
}  // namespace sniper::test
