#pragma once
// One row of the server browser: server and track names fitted to their
// boxes, the country flag, the game mode's icon, up to four mutator icons
// with their short names, the players and the ping as signal bars.

#include <string>
#include <vector>

#include "ui/Widgets/Controls/UIButton.h"

class IUIText;

class KelvoServerIcon : public UIButton {
 public:
  static CRTTIGameScript<KelvoServerIcon> s_RTTI;
  static constexpr int kClassId = 0x20066;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  struct SServerInfo {
    std::wstring serverName;
    std::wstring trackName;
    std::string flagTexture;
    std::string gameMode;
    std::vector<std::string> mutators;
    std::wstring players;
    int ping = 0;
  };

  // The signal bars' frame for a ping in milliseconds.
  static const char* PingFrameName(int ping);
  // The game-type icon's texture by mode name.
  static const char* GameModeTexture(const std::string& mode);

  virtual void SetServerInfo(SServerInfo info);
  virtual void SetServerName(const wchar_t* text);
  virtual std::wstring GetServerName();
  virtual void SetTrackName(const wchar_t* text);
  virtual void SetFlagTexture(const char* texture);
  virtual void SetGameTypeIcon(int type);
  virtual void SetGameModeIcon(const char* mode);
  virtual void SetMutators(const std::vector<std::string>& names);
  virtual void SetPlayers(const wchar_t* text);
  virtual void SetPing(int milliseconds);
  virtual void SetWhiteBackgroundVisible(bool visible);

 private:
  IUIText* Text(const char* name);
  void ApplyAspectScale(const char* image);
  void SetNameText(IUIText* text, const wchar_t* value);
};
