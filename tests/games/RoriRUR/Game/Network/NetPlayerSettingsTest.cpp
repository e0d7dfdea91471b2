#include "games/RoriRUR/Game/Network/NetPlayerSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/process_binding.h"

namespace {

class NickSettings : public Settings {
 public:
  InputSettings* CreateInputSettings(const InputSettings*) override { return nullptr; }
  InputSettings* CreateDefaultInputSettings() override { return nullptr; }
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
    ApplyProfileNick(L"Rider(2)");
    EXPECT_EQ(profile.m_NetNick, L"Rider");
    nick.Load();
    EXPECT_EQ(nick.GetNick(), L"Rider");
    profile.m_NetNick.clear();
    EXPECT_EQ(NetPlayerSettings().GetNick(), unnamed);
    g_pSettings = nullptr;
  }
  g_pSettings = outer;
  engine::ResetEngine();
}

}  // namespace
