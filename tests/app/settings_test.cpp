// The player's settings file: outside pages, the review service and the
// installed-application list, each checked before anything is used.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/AppSettings.h"
#include "platform/services/InstalledApps.h"
#include "platform/services/ReviewManager.h"

namespace sniper {
namespace {

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is returned. An existing file of that name is overwritten, which
// lets the table test reuse one name.
std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(AppSettingsTest, PagesReviewAndInstalledAppsAreRead) {
  const std::string file = WriteFile("settings_ok.json", R"({
    "contentUrl": "https://cdn.example.org/bundle.tar",
    "storeDetailsUrl": "https://store.example.org/details?id=",
    "privacyPanelUrl": "https://example.org/privacy",
    "reviewService": false,
    "installedApps": ["com.example.maps", "org.example_2.chat"]})");
  AppSettings s;
  std::string error;
  // Stopping here on failure comes before Apply, so a failed read leaves the shared settings of
  // the other tests untouched.
  ASSERT_TRUE(AppSettings::Read(file, s, error)) << error;
  EXPECT_EQ(s.contentUrl, "https://cdn.example.org/bundle.tar");
  EXPECT_EQ(s.pages.storeDetails, "https://store.example.org/details?id=");
  EXPECT_EQ(s.pages.privacyPanelPage, "https://example.org/privacy");
  EXPECT_EQ(s.pages.developerPage, ExternalPageAddresses().developerPage);  // unnamed keys keep their defaults
  EXPECT_FALSE(s.reviewService);
  // Read only fills the object. Apply copies the values into static state of ExternalPages,
  // ReviewManager and InstalledApps, which outlives this test.
  s.Apply();
  // The store address is used as a prefix, with the package name appended to it.
  EXPECT_EQ(ExternalPages::StorePage(), "https://store.example.org/details?id=com.sniper.shooter");
  EXPECT_FALSE(ReviewManager::serviceAvailable);
  // The two listed packages plus one that the file does not name.
  EXPECT_EQ(InstalledApps::Packages().size(), 3u);
  AppSettings().Apply();  // back to the defaults for the other tests
  EXPECT_TRUE(ReviewManager::serviceAvailable);
}

TEST(AppSettingsTest, BadValuesNameTheFileAndThePlace) {
  // The error holds only the place and the reason; the file name is checked separately. List
  // entries count from 0, so the second package is /installedApps/1, and a fault in the document
  // as a whole is placed at "/".
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {R"({"developerPageUrl": "file:///etc/passwd"})", "/developerPageUrl: must be an http:// or https:// address"},
      {R"({"socialPageUrl": "https://a b"})", "/socialPageUrl: must be an http:// or https:// address"},
      {R"({"moreGamesUrl": 3})", "/moreGamesUrl: must be a string"},
      {R"({"reviewService": "no"})", "/reviewService: must be true or false"},
      {R"({"installedApps": "com.example"})", "/installedApps: must be a list of package names"},
      {R"({"installedApps": ["com.example", "rm -rf /"]})", "/installedApps/1: must be a package name"},
      {R"([1, 2])", "/: not a JSON object"},
  };
  for (const Case& c : cases) {
    const std::string file = WriteFile("settings_bad.json", c.body);
    // A fresh object per row, so the checks below compare with untouched defaults.
    AppSettings s;
    std::string error;
    EXPECT_FALSE(AppSettings::Read(file, s, error)) << c.body;
    // The message must start with the path of the file.
    EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Nothing of a bad file is used.
    EXPECT_EQ(s.pages.developerPage, ExternalPageAddresses().developerPage);
    // In the row with "rm -rf /" the first package is valid, so a reader that stored entries as it
    // checked them would leave "com.example" behind.
    EXPECT_TRUE(s.installedApps.empty());
  }
}

}  // namespace
}  // namespace sniper
