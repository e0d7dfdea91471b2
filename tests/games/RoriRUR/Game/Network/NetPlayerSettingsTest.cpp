#include "games/RoriRUR/Game/Network/NetPlayerSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/process_binding.h"

namespace {

// Supplies the overrides a Settings object needs and counts the saves, so a test can tell a stored
// nick from a saved one.
class NickSettings : public Settings {
 public:
  InputSettings* CreateInputSettings(const InputSettings*) override { return nullptr; }
  InputSettings* CreateDefaultInputSettings() override { return nullptr; }
  void SaveSettings(std::string) override { ++saves; }
  int saves = 0;
};

TEST(NetPlayerSettingsTest, TheNickIsTheProfilesOrTheUnnamedPlayersAndARenameStaysOffTheProfile) {
  engine::ResetEngine();
  const std::wstring unnamed = TranslateKey("&UnnamedPlayer_Nick&").c_str();
  Settings* const outer = g_pSettings;
  g_pSettings = nullptr;
  EXPECT_EQ(NetPlayerSettings().GetNick(), unnamed) << "no profile settings";
  {
    NickSettings profile;
    g_pSettings = &profile;
    profile.m_NetNick = L"Rider";
    NetPlayerSettings nick;
    EXPECT_EQ(nick.GetNick(), L"Rider");
    nick.SetNick(L"Other");
    EXPECT_EQ(nick.GetNick(), L"Other");
    EXPECT_EQ(profile.m_NetNick, L"Rider") << "a set nick lives in memory";
    // Even this call leaves the stored nick alone, so the Load below brings back "Rider" and
    // neither "Other" nor "Rider(2)".
    ApplyProfileNick(L"Rider(2)");
    EXPECT_EQ(profile.m_NetNick, L"Rider");
    nick.Load();
    EXPECT_EQ(nick.GetNick(), L"Rider");
    profile.m_NetNick.clear();
    EXPECT_EQ(NetPlayerSettings().GetNick(), unnamed);
    // The profile dies with this block, so the global must let go of it first.
    g_pSettings = nullptr;
  }
  g_pSettings = outer;
  engine::ResetEngine();
}

// The profile's side: an empty network nick loads as the unnamed player's,
// and saving makes the nick the settings' and saves them.
TEST(NetPlayerSettingsTest, AnUnnamedNickLoadsTranslatedAndSavingStoresIt) {
  engine::ResetEngine();
  Settings* const outer = g_pSettings;
  NickSettings profile;
  g_pSettings = &profile;
  NetPlayerProfile nick;
  nick.Load();
  const std::wstring unnamed = TranslateKey("&UnnamedPlayer_Nick&").c_str();
  EXPECT_EQ(nick.GetNick(), unnamed);
  nick.Save();
  EXPECT_EQ(profile.m_NetNick, unnamed);
  EXPECT_EQ(profile.saves, 1);
  nick.SetNick(L"Dusty");
  nick.Save();
  EXPECT_EQ(profile.m_NetNick, L"Dusty");
  EXPECT_EQ(NetPlayerSettings().GetNick(), L"Dusty") << "the network player's settings load it";
  g_pSettings = outer;
  engine::ResetEngine();
}

}  // namespace
