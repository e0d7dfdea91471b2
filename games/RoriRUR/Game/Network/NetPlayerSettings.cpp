#include "games/RoriRUR/Game/Network/NetPlayerSettings.h"

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"

NetPlayerSettings::NetPlayerSettings() : m_Nick(TranslateKey("&PlayerProfile_DefaultNick&").c_str()) { Load(); }

void NetPlayerSettings::Load() {
  if (g_pSettings && !g_pSettings->m_NetNick.empty()) {
    m_Nick = g_pSettings->m_NetNick;
    return;
  }
  m_Nick = TranslateKey("&UnnamedPlayer_Nick&").c_str();
}

void ApplyProfileNick(const std::wstring& nick) {
  NetPlayerSettings settings;
  if (!nick.empty()) settings.SetNick(nick);
}
