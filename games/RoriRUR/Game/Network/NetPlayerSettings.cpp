/*
 * A nick applied here lives only in a local object and is never saved, so the settings keep
 * theirs.
 */
#include "games/RoriRUR/Game/Network/NetPlayerSettings.h"

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"

NetPlayerSettings::NetPlayerSettings() {
  m_Nick = TranslateKey("&PlayerProfile_DefaultNick&").c_str();
  Load();
}

void ApplyProfileNick(const std::wstring& nick) {
  NetPlayerSettings settings;
  if (!nick.empty()) settings.SetNick(nick);
}
