/*
 * Checks when the engine calls the hooks of components and systems, and what activation,
 * destruction, failures and late additions do to that order. Recorder components and SystemSpy
 * write into one shared Journal, so a test arranges objects, runs frames and compares the list,
 * which shows the order between components and systems as well as within each. Actor runs a lambda
 * inside Update to change the world in the middle of a tick. The later tests turn to systems:
 * which slot they tick in, what happens when one is added from inside a hook, and how lookups by
 * type answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "tests/core/Recorder.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {
SNIPER_COMPONENT(Recorder)

namespace {

// A component whose Update runs an arbitrary action, to act during a tick.
class Actor : public Behaviour {
 public:
  // Called on each Update until it is cleared. The check for an empty function is needed, since
  // calling an empty std::function throws.
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  static void Reflect(TypeBuilder<Actor>&) {}
};
SNIPER_COMPONENT(Actor)

class Thrower : public Behaviour {
 public:
  // Stays 0 as long as the throw leaves Update; the test reads it to see that the handler was not
  // carried on.
  int after = 0;
  void Update() override {
    throw std::runtime_error("boom");
    ++after;  // never reached: the failure ends this handler only
  }
  static void Reflect(TypeBuilder<Thrower>&) {}
};
SNIPER_COMPONENT(Thrower)

class SystemSpy : public EngineSystem {
 public:
  const char* SystemName() const override { return "spy"; }
  void PollInput() override { Journal().push_back("sys.PollInput"); }
  void FixedStep(float) override { Journal().push_back("sys.FixedStep"); }
  void AfterFixedStep() override { Journal().push_back("sys.AfterFixedStep"); }
  void Draw() override { Journal().push_back("sys.Draw"); }
  void EndFrame() override { Journal().push_back("sys.EndFrame"); }
};

class LifecycleTest : public EngineFixture {
 protected:
  // The Journal is shared by all the tests, so it is emptied after the base set-up and each test
  // starts from an empty list.
  void SetUp() override {
    EngineFixture::SetUp();
    Journal().clear();
  }
  // The label is set after AddComponent returns. On an active object Awake and OnEnable have run
  // by then and were written under the default label; on an inactive one they are still to come
  // and will carry the new label.
  Recorder* AddRecorder(GameObject* go, const std::string& label) {
    auto* r = go->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
};

TEST_F(LifecycleTest, FrameRunsPhasesInDocumentedOrder) {
  engine->AddSystem<SystemSpy>();
  // Makes the fixed step as long as one frame of the fixture, so a single frame holds a single
  // FixedUpdate and the expected list has one of each entry.
  Time::SetFixedDeltaTime(1.0f / 60.0f);
  GameObject* go = Make();
  AddRecorder(go, "a");  // Awake and OnEnable run now, with the label still default
  Journal().clear();
  Frames(1);
  // Start comes after input is polled and before the first FixedUpdate, so a component is started
  // before any of its ticks.
  std::vector<std::string> expected = {"sys.PollInput", "a.Start",         "a.FixedUpdate", "sys.FixedStep",
                                       "sys.AfterFixedStep", "a.Update", "a.LateUpdate",  "sys.Draw",
                                       "sys.EndFrame"};
  EXPECT_EQ(Journal(), expected);
}

TEST_F(LifecycleTest, ActivationCascadesThroughChildrenAndDefersStart) {
  GameObject* parent = Make("parent");
  GameObject* child = Make("child");
  child->transform()->SetParent(parent->transform());
  // Must come before the components are added: that is what holds back their Awake.
  parent->SetActive(false);
  AddRecorder(parent, "p");
  AddRecorder(child, "c");
  EXPECT_TRUE(Journal().empty()) << "no hook runs on an inactive object";
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  parent->SetActive(true);
  // The parent's component gets both Awake and OnEnable before the child's gets either; the hooks
  // don't run as one pass of Awake followed by one of OnEnable.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  Journal().clear();
  parent->SetActive(false);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  Journal().clear();
  // No frame ran while the objects were active, so Start was still owed when they were switched
  // off. It must not run now.
  Frames(2);
  EXPECT_TRUE(Journal().empty()) << "inactive objects are not ticked and not started";
}

TEST_F(LifecycleTest, ObjectActivatedDuringUpdateStartsNextFrame) {
  GameObject* sleeper = Make("sleeper");
  sleeper->SetActive(false);
  Recorder* r = AddRecorder(sleeper, "s");
  auto* actor = Make("actor")->AddComponent<Actor>();
  // Activation from inside an Update runs Awake and OnEnable on the spot, within SetActive. Start
  // and the first Update are left for the next frame, which is why the first frame gives just two
  // entries and the third one is "s.Start".
  actor->onUpdate = [&] {
    sleeper->SetActive(true);
    actor->onUpdate = nullptr;
  };
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
  EXPECT_EQ(r->updates, 0);
  Frames(1);
  EXPECT_EQ(r->updates, 1);
  EXPECT_EQ(Journal()[2], "s.Start");
}

TEST_F(LifecycleTest, DestroyDuringTickSkipsTheDeadAndNullsHandlesAtFrameEnd) {
  auto* killer = Make("killer")->AddComponent<Actor>();
  GameObject* victim = Make("victim");  // ticks after the killer
  Recorder* r = AddRecorder(victim, "v");
  Ref<GameObject> ref = victim;
  Ref<Recorder> compRef = r;
  // Runs one frame first so that the victim is started and ticking; otherwise a missing Update
  // would prove nothing.
  Frames(1);
  ASSERT_EQ(r->updates, 1);
  bool validDuringFrame = false;
  // Destroy only marks the victim. Its handle still answers inside this Update, and OnDisable and
  // OnDestroy run later in the same frame, after which the handles to the object and to its
  // component both read null.
  killer->onUpdate = [&] {
    Object::Destroy(victim);
    validDuringFrame = ref.Get() != nullptr;
    killer->onUpdate = nullptr;
  };
  Journal().clear();
  Frames(1);
  EXPECT_TRUE(validDuringFrame) << "the handle stays valid until the end of the frame";
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(compRef.Get(), nullptr);
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
  std::erase_if(Journal(), [](const std::string& e) { return e == "v.FixedUpdate"; });  // ran before the kill
  EXPECT_EQ(Journal(), (std::vector<std::string>{"v.OnDisable", "v.OnDestroy"}))
      << "the marked object gets no Update, then its last hooks";
}

TEST_F(LifecycleTest, HandleOfReusedSlotStaysNull) {
  GameObject* a = Make("a");
  Ref<GameObject> ra = a;
  Object::Destroy(a);
  Frames(1);
  // New objects may be given the slot that "a" left. The old handle must not begin to point at one
  // of them.
  for (int i = 0; i < 8; ++i) Make("filler");
  EXPECT_EQ(ra.Get(), nullptr);
}

TEST_F(LifecycleTest, FailureInsideHandlerEndsThatHandlerOnly) {
  GameObject* go = Make("bad");
  auto* t = go->AddComponent<Thrower>();
  Recorder* r = AddRecorder(Make("good"), "g");
  Frames(3);
  EXPECT_EQ(r->updates, 3) << "other components keep ticking";
  EXPECT_EQ(t->after, 0);
  // One message per frame over three frames: a component that throws is neither disabled nor
  // silenced after its first failure.
  EXPECT_EQ(log->Count("Exception in Thrower.Update on 'bad': boom"), 3);
}

TEST_F(LifecycleTest, DisabledComponentIsNotTickedAndReEnableResumes) {
  Recorder* r = AddRecorder(Make(), "r");
  Frames(1);
  r->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(r->updates, 1);
  r->SetEnabled(true);
  Frames(2);
  // One update before the pause, none in the three disabled frames and two after it: 1 + 0 + 2 =
  // 3.
  EXPECT_EQ(r->updates, 3);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Start"), 1) << "Start runs once per lifetime";
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  Recorder* r = AddRecorder(Make(), "r");
  Time::SetFixedDeltaTime(0.02f);
  Journal().clear();
  Advance(1.0);
  auto fixedCount = [] { return std::count(Journal().begin(), Journal().end(), "r.FixedUpdate"); };
  // One second at 0.02 s a step is 50 steps; the margin of one allows for rounding where the last
  // frame ends.
  EXPECT_NEAR(static_cast<double>(fixedCount()), 50.0, 1.0);
  Journal().clear();
  int before = r->updates;
  Time::SetTimeScale(0.0f);
  Frames(30);
  EXPECT_EQ(fixedCount(), 0) << "no fixed steps while paused";
  EXPECT_EQ(r->updates, before + 30) << "Update still runs while paused";
}

TEST_F(LifecycleTest, MessagesReachEveryComponentWithTheMethod) {
  GameObject* go = Make();
  AddRecorder(go, "one");
  AddRecorder(go, "two");
  go->AddComponent<Actor>();
  Journal().clear();
  // The result is the number of components that had the method. Actor registers none in Reflect,
  // so two of the three answer; an unknown name gives 0 and no error.
  EXPECT_EQ(go->SendMessage("Ping"), 2);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"one.Ping", "two.Ping"}));
  EXPECT_EQ(go->SendMessage("NoSuchMethod"), 0);
}

TEST_F(LifecycleTest, ComponentLookupsHonourInactiveFlag) {
  GameObject* root = Make("root");
  GameObject* child = Make("child");
  child->transform()->SetParent(root->transform());
  Recorder* r = AddRecorder(child, "c");
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
  // The search upwards starts at the object itself, and it finds the component although that
  // object is inactive. The search downwards skips inactive children unless it is passed true.
  EXPECT_EQ(child->GetComponentInParent<Recorder>(), r);
  EXPECT_EQ(root->transform()->Find("child"), child->transform());
  EXPECT_EQ(GameObject::Find("/root/child"), nullptr) << "Find sees only active objects";
  child->SetActive(true);
  EXPECT_EQ(GameObject::Find("/root/child"), child);
}

}  // namespace
}  // namespace sniper::test

namespace sniper::test {
namespace {

// Counts its Draw calls, which tells in how many frames it took part after being added.
class LateSystem : public EngineSystem {
 public:
  const char* SystemName() const override { return "late"; }
  void Draw() override { ++draws; }
  int draws = 0;
};

// A system that adds another the first time its hook runs, as services that
// create themselves on first use do.
class AddingSystem : public EngineSystem {
 public:
  const char* SystemName() const override { return "adding"; }
  void PollInput() override {
    if (!added) {
      added = Engine::Get().AddSystem<LateSystem>();
      // Adding sixteen more makes the list of systems likely to move in memory while the engine is
      // going through it. The hook loop must not depend on the old storage.
      for (int i = 0; i < 16; ++i) Engine::Get().AddSystem<LateSystem>();  // force the list to grow
    }
  }
  LateSystem* added = nullptr;
};

TEST_F(LifecycleTest, SystemAddedInsideAHookJoinsTheSameFrame) {
  auto* adder = engine->AddSystem<AddingSystem>();
  Frames(2);
  ASSERT_NE(adder->added, nullptr);
  // It was added during PollInput of the first frame, and Draw comes later in that frame, so two
  // frames give two draws.
  EXPECT_EQ(adder->added->draws, 2);
}

// Services made on first use join at their slot, whoever asks first: the
// window back-end pumps events before input reads them, whatever the order
// they were made in, and a slot's system is found wherever it sits.
template <SystemSlot S>
class SlottedSystem : public EngineSystem {
 public:
  // The slot is given twice: as a constant that can be read from the type alone, and through the
  // virtual Slot() for code that holds a base pointer.
  static constexpr SystemSlot kSlot = S;
  SystemSlot Slot() const override { return kSlot; }
  const char* SystemName() const override { return "slotted"; }
  void PollInput() override { Journal().push_back("poll." + std::to_string(static_cast<int>(S))); }
};

TEST_F(LifecycleTest, SystemsTickInTheirSlotsWhateverTheOrderTheyWereAddedIn) {
  engine->AddSystem<SystemSpy>();  // a tool's system: after the services
  // Added in the order Audio, Input, Client, which is not the order they must tick in, so the test
  // can't pass by insertion order.
  auto* audio = engine->AddSystem<SlottedSystem<SystemSlot::Audio>>();
  auto* input = engine->AddSystem<SlottedSystem<SystemSlot::Input>>();
  auto* client = engine->AddSystem<SlottedSystem<SystemSlot::Client>>();
  Journal().clear();
  Frames(1);
  // Guards the copy below, which takes the first four entries and would read past the end of a
  // shorter Journal.
  ASSERT_GE(Journal().size(), 4u);
  const std::vector<std::string> polls(Journal().begin(), Journal().begin() + 4);
  auto poll = [](SystemSlot slot) { return "poll." + std::to_string(static_cast<int>(slot)); };
  EXPECT_EQ(polls, (std::vector<std::string>{poll(SystemSlot::Client), poll(SystemSlot::Input),
                                             poll(SystemSlot::Audio), "sys.PollInput"}));
  EXPECT_EQ(engine->GetSystem<SlottedSystem<SystemSlot::Audio>>(), audio);
  EXPECT_EQ(engine->GetSystem<SlottedSystem<SystemSlot::Input>>(), input);
  EXPECT_EQ(engine->GetSystem<SlottedSystem<SystemSlot::Client>>(), client);
  EXPECT_EQ(engine->GetSystem<SlottedSystem<SystemSlot::UI>>(), nullptr);
}

// A service made by a hook at a slot before the running one: the running
// system's hook is not called twice, and the new one ticks from the next hook.
class MakingSystem : public EngineSystem {
 public:
  const char* SystemName() const override { return "making"; }
  void PollInput() override {
    ++polls;
    // Client lies before this system's slot, so the new system is inserted ahead of the one now
    // running and moves it along by one. A loop that went on by position alone would call this
    // hook again; the count in polls shows whether it did.
    if (!made) made = Engine::Get().AddSystem<SlottedSystem<SystemSlot::Client>>();
  }
  SlottedSystem<SystemSlot::Client>* made = nullptr;
  int polls = 0;
};

TEST_F(LifecycleTest, ServiceMadeInsideAHookBeforeTheRunningOneSkipsNoSystem) {
  auto* maker = engine->AddSystem<MakingSystem>();
  auto* spy = engine->AddSystem<SystemSpy>();
  (void)spy;
  Journal().clear();
  Frames(2);
  EXPECT_EQ(maker->polls, 2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "sys.PollInput"), 2);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "poll.0"), 1);  // joined at the second frame
}

// Systems are looked up many times a frame and the answer is remembered: it
// must follow systems added later and never outlive the engine that owns them.
TEST_F(LifecycleTest, SystemLookupFollowsAddedSystemsAndANewEngine) {
  EXPECT_EQ(engine->GetSystem<LateSystem>(), nullptr);
  auto* first = engine->AddSystem<LateSystem>();
  EXPECT_EQ(engine->GetSystem<LateSystem>(), first);
  engine->AddSystem<LateSystem>();
  EXPECT_EQ(engine->GetSystem<LateSystem>(), first);  // the first one added still answers
  EXPECT_EQ(engine->GetSystem<SystemSpy>(), nullptr);

  // The old engine has to go before the new one is built. Assigning straight away would construct
  // the second engine while the first was still alive. The null answer that follows shows that the
  // lookup remembered from the first engine was dropped.
  engine.reset();
  EngineConfig cfg;
  cfg.quietLog = true;
  engine = std::make_unique<Engine>(cfg);
  EXPECT_EQ(engine->GetSystem<LateSystem>(), nullptr);
  auto* again = engine->AddSystem<LateSystem>();
  EXPECT_EQ(engine->GetSystem<LateSystem>(), again);
}

}  // namespace
}  // namespace sniper::test
