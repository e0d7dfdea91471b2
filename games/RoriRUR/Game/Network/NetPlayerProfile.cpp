/*
 * Moves the nick between memory and the game settings; without a settings object, loading falls
 * back to the translated text and saving does nothing.
 */
#include "games/RoriRUR/Game/Network/NetPlayerProfile.h"

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"

void NetPlayerProfile::Load() {
  if (g_pSettings && !g_pSettings->m_NetNick.empty()) {
    m_Nick = g_pSettings->m_NetNick;
    return;
  }
  m_Nick = TranslateKey("&UnnamedPlayer_Nick&").c_str();
}

void NetPlayerProfile::Save() {
  if (!g_pSettings) return;
  g_pSettings->m_NetNick = m_Nick;
  g_pSettings->SaveSettings(std::string());
}
