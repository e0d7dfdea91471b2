#pragma once
// A collectible secret of the story mode: read from its block of the
// secrets file, shown by the secrets menus, and remembered in the player's
// profile as taken, with the order and the episode it was taken in.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Widgets/UIData.h"

class CWVPARSE_KEYWORD;

// What the secrets menus ask of the secrets manager.
class ISecretsMenuState {
 public:
  virtual bool IsSecretPreviewOn() const = 0;
  // Empty: no override.
  virtual std::string GetLockedSecretTextureOverride() const = 0;

 protected:
  ~ISecretsMenuState() = default;
};

class Secret : public IUIData {
 public:
  static constexpr int32_t kNotTaken = -1;
  // The stored form keeps the order in its low byte.
  static constexpr int32_t kMaxStoredOrder = 255;

  Secret() = default;
  ~Secret() override = default;

  virtual void SaveToProfile() const;
  virtual void LoadFromProfile(bool read);

  void ReadFromScript(const CWVPARSE_KEYWORD& keyword);
  void Clear();
  std::string GetProfileKey() const;
  // The stored form: -1 untaken, else (episode + 1) * 256 + order.
  int32_t GetStoredValue() const;
  void SetTakenFromValue(int32_t value);

  int32_t m_ItemId = 0;
  int32_t m_Type = 0;
  std::string m_Name;
  std::string m_DisplayName;
  std::string m_Description;
  std::string m_Texture;
  std::string m_ThumbTexture;
  std::vector<std::string> m_Sounds;
  bool m_Taken = false;
  int32_t m_Order = kNotTaken;
  int32_t m_Episode = kNotTaken;
};

// -1 below 100, else the hundreds.
int32_t GetSecretGroup(int32_t itemId);
std::string GetSecretDisplayName(const Secret& secret);
std::string GetLockedSecretTexture();
