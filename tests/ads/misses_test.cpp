// The ad manager when the network has nothing to show: the rewarded miss
// (popup once, both rewarded kinds asked for again, its event), the
// interstitial miss, the availability check; and the banner asked for again
// on a scene change only while none is showing.
#include <vector>

#include "platform/services/AdPopup.h"
#include "tests/ads/AdsFixture.h"

namespace sniper::test {
namespace {

struct Popup {
  std::string name, heading, text;
};

class AdMisses : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    AdPopup::SetHandler([this](const std::string& n, const std::string& h, const std::string& t, bool) {
      popups.push_back({n, h, t});
      return true;
    });
  }
  void TearDown() override {
    AdPopup::SetHandler(nullptr);
    AdsTest::TearDown();
  }
  // A returning player whose splash has started the network.
  void Start(std::initializer_list<const char*> words) {
    std::string problem;
    for (const char* w : words) ASSERT_TRUE(AdNetwork::defaultSettings.ApplyWord(w, problem)) << problem;
    SaveKeys::isConsentYes().Set(1);
    Load("_Splash");
    Advance(0.5);
    ASSERT_TRUE(Network().initialized());
  }
  std::vector<Popup> popups;
};

TEST_F(AdMisses, RewardedWithNothingLoadedShowsThePopupOnceAndAsksForBothKinds) {
  Start({"no-fill:rewarded,rewarded-interstitial,app-open"});
  AdsManager* ads = Ads();
  const int loads = Network().loads();
  const int cash = Constants::GetCash();
  EXPECT_FALSE(ads->ShowRewardedAd("cash", 500));
  EXPECT_EQ(Network().loads(), loads + 2);  // a rewarded ad and a rewarded interstitial
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].name, "popup");
  EXPECT_EQ(popups[0].heading, "NETWORK ERROR");
  EXPECT_EQ(popups[0].text, "Ad not avaible, try again later.");
  EXPECT_EQ(EventCount("Add_Miss_Rewarded"), 1);
  EXPECT_EQ(AdsManager::rewardType, "cash");
  EXPECT_EQ(AdsManager::reward, 500);
  Advance(1);
  EXPECT_EQ(popups.size(), 1u);
  EXPECT_EQ(Constants::GetCash(), cash);  // nothing paid

  EXPECT_FALSE(ads->IsRewardedAd());
  EXPECT_TRUE(log->Contains("No RewardedVideo Available"));
  EXPECT_EQ(EventCount("Add_Miss_IsRewarded_Method"), 1);
  EXPECT_EQ(popups.size(), 1u);
}

TEST_F(AdMisses, RewardedLoadedIsAvailable) {
  Start({"no-fill:app-open"});
  EXPECT_TRUE(Ads()->IsRewardedAd());
  EXPECT_EQ(EventCount("Add_Miss_IsRewarded_Method"), 0);
  EXPECT_TRUE(Ads()->ShowRewardedAd("cash", 500));
  EXPECT_TRUE(popups.empty());
  EXPECT_EQ(EventCount("Add_Miss_Rewarded"), 0);
}

TEST_F(AdMisses, InterstitialNotReadyIsLoadedAgainWithItsEvent) {
  Start({"no-fill:interstitial,app-open"});
  const int loads = Network().loads();
  Ads()->ShowAds();
  EXPECT_EQ(Network().loads(), loads + 1);
  EXPECT_EQ(EventCount("Add_Miss_Interstitial"), 1);
  EXPECT_TRUE(popups.empty());
}

TEST_F(AdMisses, BannerAskedForAgainOnASceneChangeOnlyWhileNoneShows) {
  struct Case {
    const char* words;
    bool showing;
    int requests;  // "Loading_Banner_On_Scene_Load" after _Splash -> Main -> MenuReload
  } cases[] = {{"no-fill:app-open", true, 0}, {"no-fill:banner,app-open", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    TearDown();
    SetUp();
    Start({c.words});
    EXPECT_EQ(Ads()->IsBannerAdShowing, c.showing);
    Advance(3);
    ASSERT_EQ(ActiveScene(), "Main");  // from the splash (build index 0): never asked again
    EXPECT_EQ(log->Count("Loading_Banner_On_Scene_Load"), 0);
    Load("MenuReload");
    EXPECT_EQ(log->Count("Loading_Banner_On_Scene_Load"), c.requests);
  }
}

}  // namespace
}  // namespace sniper::test
