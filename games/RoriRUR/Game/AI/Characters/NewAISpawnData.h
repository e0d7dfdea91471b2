#pragma once
// What a level hands the copies a spawner makes of an AI: a weapon drawn
// from a list (sometimes a second of the same kind) and a skin drawn from a
// list, each skin with the colour presets a copy may wear.

#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class IModelObject;
class NewAI;
class Weapon;

class NewAISpawnData : public GameObject {
 public:
  static constexpr int kClassId = 0x22142;
  // A first weapon of this slot type takes both hands: never a second one.
  static constexpr int kTwoHandedSlotType = 3;

  static CRTTIGameScript<NewAISpawnData> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The copy's colour preset, once it stands in its place.
  virtual void ApplyColorPreset(IModelObject* model);
  // Dresses a new copy before it is set up: weapons, then skin.
  virtual void ApplyToAI(NewAI* ai);

  // The skin entry drawn last, split at ",": the skin, then its presets.
  // Shared by every spawn data; a spawner empties it before each copy.
  static std::vector<std::string>& ColorPresets();

  qrv::string m_Skins;
  qrv::vector<Weapon*> m_Weapons;
  bool m_CanHaveTwoWeapons = false;
  bool m_CanHaveHat = false;

 private:
  void ApplyWeapons(NewAI* ai);
  void ApplySkin(NewAI* ai);
  Weapon* CreateWeaponLike(const Weapon* templ);
};

class NewAIHumanSpawnData : public NewAISpawnData {
 public:
  static constexpr int kClassId = 0x22141;
  static CRTTIGameScript<NewAIHumanSpawnData> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void ApplyToAI(NewAI* ai) override;
};
