// The race's settings operations on top of the generic settings object.

#include "race/Game/SettingsKelvo.h"

#include <mutex>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Intro/IntroLogoGate.h"
#include "platform/engine/services/tools.h"
#include "race/Game/InputSettingsKelvo.h"

InputSettings* SettingsKelvo::CreateInputSettings(const InputSettings* source) {
  return InputSettingsKelvo::CreateCopy(source);
}

InputSettings* SettingsKelvo::CreateDefaultInputSettings() { return InputSettingsKelvo::CreateWithDefaults(); }

bool SettingsKelvo::IsLogoPlaying() const {
  IIntroLogoGate* intro = m_KelvoGame ? m_KelvoGame->GetIntroLogoGate() : nullptr;
  if (!intro) return false;
  std::lock_guard<std::mutex> lock(intro->FlagLock());
  return intro->IsLogoPlayingLocked();
}

void SettingsKelvo::LoadSettings(bool full) {
  // A full load reloads every per-profile manager; while the logo plays the
  // intro thread owns the screen, so the game runs it once the logo is over.
  // When nobody can run it later, it runs now rather than being lost.
  if (full && IsLogoPlaying() && m_KelvoGame->DeferFullSettingsLoad()) return;
  if (m_KelvoGame) m_KelvoGame->ClearContentFlags();
  Settings::LoadSettings(full);
}

void SettingsKelvo::OnRegionHook(int leaderboardId) {
  std::string name;
  if (leaderboardId != -1 && m_KelvoGame && m_KelvoGame->FindLeaderboardName(leaderboardId, name)) {
    m_LeaderboardName = name;
    return;
  }
  m_LeaderboardName = kDefaultLeaderboardName;
}

int SettingsKelvo::FindRegionByName(std::string leaderboardName) {
  return m_KelvoGame ? m_KelvoGame->FindLeaderboardId(leaderboardName) : -1;
}

void SettingsKelvo::OnStartUp() {
  if (g_pTools) g_pTools->SetGameSettingsMask(kGameSettingsMask);
}

void SettingsKelvo::ReadLocalRegion() {
  ScriptRef script = LoadScript(kLocalRegionPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!m_KelvoGame) break;
    if (keyword.IsKeyword("MacroregionIdent")) m_KelvoGame->SetMacroregion(keyword.GetInt(0));
    if (keyword.IsKeyword("MicroregionIdent")) m_KelvoGame->SetMicroregion(keyword.GetInt(0));
  }
  script.Release();
}
