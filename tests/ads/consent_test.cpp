// The first launch's age and consent dialog in the real splash scene and
// what its answers tell the ad network: the stored values, child-directed
// treatment, the age-restricted flag of the "Campaign" source, the partner
// sources' consent, non-personalised requests and the hand-over to "Main".
#include <cmath>
#include <ostream>

#include "platform/services/RequestConfiguration.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/ads/AdsFixture.h"

namespace sniper::test {
namespace {

constexpr const char* kDialog = "Splash/Consent";
constexpr const char* kAgePanel = "Splash/Consent/Age";
constexpr const char* kQuestion = "Splash/Consent/Question";
constexpr const char* kSlider = "Splash/Consent/Age/Panel/Age Slider";
constexpr const char* kCaption = "Splash/Consent/Age/Panel/Caption";
// Each name must match a source of the network, because Source() asserts on an unknown one.
constexpr const char* kSources[] = {"Armory", "Campaign", "Field", "Workshop"};
using Tag = TagForChildDirectedTreatment;

enum class Answer { NotAsked, Yes, No };

// One launch: the age and answer fed in, then the state expected afterwards.
struct FirstLaunch {
  float age;
  Answer answer;
  // 1 after a yes, 0 after a no and also when the player is too young to be asked.
  int consent;          // "isConsentYes" afterwards
  Tag childDirected;    // the request configuration
  bool ageRestricted;   // the "Campaign" source's flag
  // Serves as the test's suffix, so GoogleTest needs it unique and made of letters, digits and
  // underscores.
  const char* name;
};

// Lets GoogleTest print a failing case by name instead of as raw bytes. It has to stay in the
// namespace of FirstLaunch to be found.
std::ostream& operator<<(std::ostream& os, const FirstLaunch& c) { return os << c.name; }

class ConsentDialog : public AdsTest, public ::testing::WithParamInterface<FirstLaunch> {};

// Walks the dialog as a player would, then checks the network at 0.5 seconds after the answer and
// the scene change on both sides of one second.
TEST_P(ConsentDialog, AnswerReachesTheNetworkAndMainFollowsOneSecondLater) {
  const FirstLaunch& c = GetParam();
  Load("_Splash");
  ASSERT_TRUE(Active(kDialog));
  ASSERT_TRUE(Active(kAgePanel));  // over the question, which waits beneath it

  // Moving the slider already stores the age, before Confirm is pressed.
  Object(kSlider)->GetComponent<Slider>()->SetValue(c.age);
  EXPECT_EQ(SaveKeys::PlayerAge().Get(), static_cast<int>(c.age));
  Press("Splash/Consent/Age/Panel/Confirm");
  if (c.answer == Answer::NotAsked) {
    EXPECT_TRUE(Active(kAgePanel));  // the question never comes up
  } else {
    // From 16 the question follows and nothing is stored until it is answered.
    EXPECT_FALSE(Active(kAgePanel));
    ASSERT_TRUE(Active(kQuestion));
    EXPECT_FALSE(SaveKeys::isConsentYes().Exists());
    // Five seconds is well past the one-second hand-over, which shows that the countdown starts
    // with the answer and not with the age.
    Advance(5);
    EXPECT_EQ(ActiveScene(), "_Splash");
    Press(std::string(kQuestion) + (c.answer == Answer::Yes ? "/Yes" : "/No"));
  }
  EXPECT_EQ(SaveKeys::isConsentYes().Get(), c.consent);

  // The fixture sets the network's latency to 0.1 seconds, so half a second is enough for start-up
  // and still short of the scene change.
  Advance(0.5);  // the network's start-up report has come
  AdNetwork& network = Network();
  EXPECT_TRUE(network.initialized());
  EXPECT_EQ(network.requestConfiguration().tagForChildDirectedTreatment, c.childDirected);
  EXPECT_EQ(Source("Campaign").ageRestricted(), c.ageRestricted);
  EXPECT_EQ(EventCount("Splash_Scene"), 1);
  // The loads after start-up told every source the answer.
  for (const char* name : kSources) EXPECT_EQ(Source(name).consented(), c.consent == 1) << name;
  EXPECT_EQ(Ads()->CreateAdRequest().nonPersonalised(), c.consent != 1);

  // 0.5 + 0.4 = 0.9 seconds after the answer the splash is still up; the next 0.2 make 1.1, past
  // the one-second mark. The margins keep the test from depending on the exact frame.
  Advance(0.4);
  EXPECT_EQ(ActiveScene(), "_Splash");
  Advance(0.2);
  EXPECT_EQ(ActiveScene(), "Main");
  EXPECT_NE(Ads(), nullptr);  // the manager came along
}

// The ages sit on both sides of each limit: 12 and 13 for child-directed treatment, 15 and 16 for
// the question. Age 13 shows that the two limits are separate: not treated as a child, yet not
// asked and stored as no consent.
INSTANTIATE_TEST_SUITE_P(
    Ages, ConsentDialog,
    ::testing::Values(FirstLaunch{15, Answer::NotAsked, 0, Tag::False, false, "Age15_NoQuestion"},
                      FirstLaunch{12, Answer::NotAsked, 0, Tag::True, true, "Age12_ChildDirected"},
                      FirstLaunch{13, Answer::NotAsked, 0, Tag::False, false, "Age13_NotAChild"},
                      FirstLaunch{16, Answer::Yes, 1, Tag::False, false, "Age16_Agrees"},
                      FirstLaunch{16, Answer::No, 0, Tag::False, false, "Age16_Declines"},
                      FirstLaunch{19, Answer::Yes, 1, Tag::False, false, "Age19_Agrees"}),
    [](const ::testing::TestParamInfo<FirstLaunch>& info) { return std::string(info.param.name); });

// Checks the caption on screen, the function behind it and the stored age together, so that they
// cannot drift apart. The switch to 18+ comes above 18, not at it.
TEST_F(AdsTest, SliderCaptionShowsTheAgeUpTo18) {
  struct Case {
    float value;
    const char* caption;
  } cases[] = {{5, "I am 5 Years Old"},   {12, "I am 12 Years Old"}, {15, "I am 15 Years Old"},
               {18, "I am 18 Years Old"}, {19, "I am 18+ Years Old"}};
  Load("_Splash");
  Slider* slider = Object(kSlider)->GetComponent<Slider>();
  for (const Case& c : cases) {
    slider->SetValue(c.value);
    EXPECT_EQ(Object(kCaption)->GetComponent<Text>()->text, c.caption) << c.value;
    EXPECT_EQ(AdsManager::AgeCaption(c.value), c.caption) << c.value;
    EXPECT_EQ(SaveKeys::PlayerAge().Get(), static_cast<int>(c.value));
  }
  // Called directly, without the slider: ages far above the limit keep the 18+ wording, and a
  // fraction below it is shown, not rounded.
  EXPECT_EQ(AdsManager::AgeCaption(60), "I am 18+ Years Old");
  EXPECT_EQ(AdsManager::AgeCaption(17.5f), "I am 17.5 Years Old");
}

// Ten seconds outlasts both the one-second wait after an answer and the three-second wait of a
// returning player, so only the missing answer can be holding the scene.
TEST_F(AdsTest, DialogNeverAnsweredHoldsTheSplashAndConsentsToNothing) {
  Load("_Splash");
  Advance(10);
  EXPECT_EQ(ActiveScene(), "_Splash");
  EXPECT_TRUE(Active(kDialog));
  EXPECT_FALSE(SaveKeys::isConsentYes().Exists());
  // An absent key reads as -1, which keeps "never asked" apart from a refusal, stored as 0.
  EXPECT_EQ(SaveKeys::isConsentYes().Get(), -1);
  EXPECT_FALSE(Network().initialized());
  EXPECT_EQ(EventCount("Splash_Scene"), 0);

  AdsManager* ads = Ads();
  ASSERT_NE(ads, nullptr);
  // Configuring the network by hand before any answer must leave the treatment unspecified; False
  // would claim that the player is known not to be a child.
  ads->SetRequestConfiguration();
  EXPECT_EQ(Network().requestConfiguration().tagForChildDirectedTreatment, Tag::Unspecified);
  EXPECT_FALSE(Source("Campaign").ageRestricted());
  EXPECT_TRUE(ads->CreateAdRequest().nonPersonalised());
  for (const char* name : kSources) EXPECT_FALSE(Source(name).consented()) << name;
}

// A stored answer replaces the dialog, and the stored age alone decides child treatment: both
// refusals have consent 0, but only the one aged 12 is tagged.
TEST_F(AdsTest, ReturningPlayerSkipsTheDialogAndWaitsThreeSeconds) {
  struct Case {
    int consent, age;
    Tag childDirected;
  } cases[] = {{1, 30, Tag::False}, {0, 30, Tag::False}, {0, 12, Tag::True}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "consent " << c.consent << ", age " << c.age);
    // Gives each case a fresh engine and an empty save. Tearing down first pairs with the SetUp
    // that ran before the test body, and the last SetUp is matched by the fixture's own TearDown.
    TearDown();
    SetUp();
    // Both values must be stored before the scene loads, since they stand for an earlier launch.
    SaveKeys::isConsentYes().Set(c.consent);
    SaveKeys::PlayerAge().Set(c.age);
    Load("_Splash");
    EXPECT_FALSE(Active(kDialog));
    Advance(0.5);
    EXPECT_TRUE(Network().initialized());
    EXPECT_EQ(Network().requestConfiguration().tagForChildDirectedTreatment, c.childDirected);
    EXPECT_EQ(Source("Campaign").ageRestricted(), c.age < 13);
    for (const char* name : kSources) EXPECT_EQ(Source(name).consented(), c.consent == 1) << name;
    EXPECT_EQ(EventCount("Splash_Scene"), 1);
    // 0.5 + 2.3 = 2.8 seconds, still on the splash; another 0.3 make 3.1, just past the
    // three-second wait.
    Advance(2.3);
    EXPECT_EQ(ActiveScene(), "_Splash");
    Advance(0.3);
    EXPECT_EQ(ActiveScene(), "Main");
    EXPECT_EQ(SaveKeys::isConsentYes().Get(), c.consent);  // nothing asked, nothing changed
  }
}

TEST_F(AdsTest, PrivacyPolicyButtonOpensTheConfiguredPage) {
  Load("_Splash");
  // At 17 the player is old enough for the question, which holds the privacy button.
  Object(kSlider)->GetComponent<Slider>()->SetValue(17);
  Press("Splash/Consent/Age/Panel/Confirm");
  AdsManager* ads = Ads();
  // Stops here on an empty link, as the log check below would then no longer prove which page was
  // asked for.
  ASSERT_FALSE(ads->PrivacyPolicyLink.empty());
  Press(std::string(kQuestion) + "/Privacy");
  EXPECT_TRUE(log->Contains("OpenURL " + ads->PrivacyPolicyLink));
  EXPECT_TRUE(log->Contains("OpenURL: no display; nothing started"));  // the system's opener, absent here
  EXPECT_TRUE(Active(kQuestion));  // the question waits for its answer
  EXPECT_FALSE(SaveKeys::isConsentYes().Exists());
}

}  // namespace
}  // namespace sniper::test
