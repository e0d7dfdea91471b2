#pragma once
// Every secret of the campaign, read once from "Data/Secrets.scr": which were
// found, in which order and in which level, kept in the player's profile; the
// counts the secrets menus show; the preview switch of their texts. One per
// game, made on demand by the game object.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Campaign/Secret.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

class ILevel;
class LevelContent;
class SecretItem;

class SecretsManager : public GameObject, public ISecretsRecord, public ISecretsMenuState {
 public:
  static constexpr int kClassId = 0x221c5;
  static constexpr const char* kSecretsFile = "Data/Secrets.scr";
  static CRTTIGameScript<SecretsManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override { LoadSecrets(); }

  virtual const char* GetSecretsFileName() const { return kSecretsFile; }
  // A secret whose name or id is already listed is left out.
  virtual void LoadSecrets();
  virtual void StoreProgress();
  // Every secret unfound and the counts 0; with a profile, its records.
  virtual void LoadProfileData(bool profilePresent);
  virtual int GetCount() const { return static_cast<int>(m_Secrets.size()); }
  virtual Secret* GetSecret(int index) const;
  virtual int IndexOf(const Secret* secret) const;
  // Found secrets whose found level matches (-1: any level).
  virtual int CountFound(int level) const;
  virtual int CountInGroup(int group) const;
  virtual int CountFoundInGroup(int group, int level) const;
  virtual bool IsFoundById(int itemId) const;
  virtual Secret* FindByName(const std::string& name) const;
  virtual Secret* FindById(int itemId) const;
  // A placed secret was picked up: the secret of its id is found.
  virtual void OnItemCollected(const SecretItem* item);
  virtual void MarkFound(Secret* secret);
  virtual bool AllFound() const { return CountFound(-1) >= GetCount(); }
  virtual bool ThreeQuartersFound() const {
    return static_cast<float>(CountFound(-1)) >= 0.75f * static_cast<float>(GetCount());
  }
  virtual int TakeNewFoundCount(bool clear);
  virtual int TakeNewNotSeenCount(bool clear);
  // Found first, by found order; the others by id.
  virtual void Sort();
  virtual void SetFound(Secret* secret, bool found);
  virtual int NextFoundOrder() const;
  virtual void SaveProfile();
  virtual void SetAllFound(bool found);
  virtual void SetTextSwitch(bool on);
  virtual void MarkFoundById(int itemId) { MarkFound(FindById(itemId)); }
  virtual void MarkFoundByName(const std::string& name) { MarkFound(FindByName(name)); }
  virtual void MarkFoundRange(int first, int count);
  // The gallery's name for the same marking, as its hidden key combination
  // calls it.
  void MarkRange(int start, int count) { MarkFoundRange(start, count); }
  virtual void MarkAllFound();
  virtual void FoundAll() { SetAllFound(true); }
  virtual void LoseAll() { SetAllFound(false); }
  virtual void UnmarkById(int itemId);
  // Every placed secret of the level in play is told whether it was found.
  virtual void RefreshLevelItems();
  virtual void ApplyToItems(const std::vector<SecretItem*>& items);
  // The secrets' pictures (each with its thumbnail) for the level's UI to
  // load, and their sounds into the list.
  virtual void AddUIResources(std::vector<std::string>& resources, ILevel* level);

  // ISecretsRecord: what the level scripts ask.
  bool IsSecretTaken(int id) const override { return IsFoundById(id); }
  // ISecretsMenuState.
  bool IsSecretPreviewOn() const override;
  std::string GetLockedSecretTextureOverride() const override { return m_LockedTextureOverride; }
  void SetLockedTextureOverride(const std::string& texture) { m_LockedTextureOverride = texture; }

 private:
  static constexpr const char* kNewFoundKey = "NewFoundSecret";
  static constexpr const char* kNewNotSeenKey = "NewNotSeenSecret";
  int TakeCount(int32_t& count, bool& changed, bool clear);
  // The single-player level being played, -1 outside one.
  static int CurrentLevelIndex();
  // The description of the single-player level in play; null outside one.
  static LevelContent* CurrentLevelContent();

  std::vector<std::unique_ptr<Secret>> m_Secrets;
  int32_t m_NewFoundCount = 0;
  int32_t m_NewNotSeenCount = 0;
  bool m_FoundChanged = false;
  bool m_NewFoundChanged = false;
  bool m_NewNotSeenChanged = false;
  std::string m_LockedTextureOverride;
};
