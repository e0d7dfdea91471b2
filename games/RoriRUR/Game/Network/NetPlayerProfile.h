#pragma once
// The network player's nick as the profile keeps it: the settings' network
// nick, or the unnamed player's when the profile has none.

#include <string>

class NetPlayerProfile {
 public:
  virtual ~NetPlayerProfile() = default;
  virtual std::wstring GetNick() const { return m_Nick; }
  // In memory only, until saved.
  virtual void SetNick(const std::wstring& nick) { m_Nick = nick; }
  virtual void Load();
  // The nick becomes the settings' network nick and the settings are saved.
  virtual void Save();

 protected:
  std::wstring m_Nick;
};
