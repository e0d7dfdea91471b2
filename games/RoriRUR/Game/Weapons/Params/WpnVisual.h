#pragma once
// The look and sound of a weapon: mesh, icon and skins, the sounds of
// drawing, holstering and starting to fire, a part that turns per shot and
// per reload, the smoke of an overheated gun and the ratings the HUD shows.
// Explosives add their burning fuse.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"

class WpnVisual : public WpnParam, public IWpnVisualParams {
 public:
  static constexpr int kClassId = 0x2240D;
  static constexpr int kHighestQualityIcon = 4;
  static CRTTIGameScript<WpnVisual> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  WpnVisual();

  void OnCreate() override;
  void OnCreateEditor() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Setup() override;
  void ReadParams(const parser::function_iterator& statement) override;
  void OnCreated() override { (void)GetDamageFX(); }
  void DescribeState(std::string& out) override;

  // The damage effect class the kind shows when the script names none;
  // looked up by class name, null while the effect classes are not in.
  virtual CRTTI* GetDamageFXClass() const { return nullptr; }
  // The named damage effect, else the module's default of the kind's class.
  WpnParam* GetDamageFX() const;
  // The mesh (or the fallback) with each skin variant a weapon may show.
  void AddResources(std::vector<std::string>& resources, const std::string& fallbackMesh) const;

  // IWpnVisualParams.
  qrv::string GetMeshFileName() const override { return qrv::string(m_sMeshFileName.c_str()); }
  qrv::string GetIconTextureName() const override { return qrv::string(m_sIconTextureName.c_str()); }
  bool GetBurnWithFireFX() const override { return m_bBurnWithFireFX; }
  int GetQualityIcon() const override { return m_QualityIcon; }
  float GetSoundZTranslation() const override { return m_fSoundZTranslation; }
  qrv::string GetAmmoSkin() const override { return qrv::string(m_AmmoSkin.c_str()); }
  qrv::string GetNoAmmoSkin() const override { return qrv::string(m_NoAmmoSkin.c_str()); }
  bool IsAnimated() const override { return m_bAnimated; }

  const WpnFxPair& GetEmergencyFX() const { return m_EmergencyFX; }

  SoundFileSetRef m_cSBPullOut;
  std::string m_sWpnFXDamage;
  SoundFileSetRef m_cSBPutAway;
  SoundFileSetRef m_cSBStartAlt;
  SoundFileSetRef m_cSBStartNormal;
  SoundFileSetRef m_cSBEmergencyFire;
  float m_fSoundZTranslation = 50.0f;
  std::string m_sRotateElement;
  vec3 m_vRotateAxis{0.0f, 1.0f, 0.0f};
  float m_fRotateAttack = 0.0f;
  float m_fRotateReload = 0.0f;
  std::string m_sReloadAnim;
  bool m_bAnimated = false;
  std::string m_sMeshFileName = "bbox.msh";
  std::string m_sIconTextureName;
  bool m_bBurnWithFireFX = false;
  std::string m_AmmoSkin;
  std::string m_AmmoHandSkin;
  std::string m_NoAmmoSkin;
  std::string m_NoAmmoHandSkin;
  std::string m_sFXEmergencyName = "EmergencySmoke";
  std::string m_sEmergencyElementName = "Barrel";
  vec3 m_vEmergencyShift;
  int m_QualityIcon = 1;
  bool m_ShowHudInfo = false;
  int m_RateOfFireInfo = 0;
  int m_RateOfReloadInfo = 0;
  int m_FirePowerInfo = 0;
  int m_RangeInfo = 0;
  int m_AccuracyInfo = 0;

 protected:
  void ResolveDamageFX();

  WpnParam* m_DamageFX = nullptr;
  WpnFxPair m_EmergencyFX;
};

class WpnVisualExplosive : public WpnVisual {
 public:
  static constexpr int kClassId = 0x2240F;
  static CRTTIGameScript<WpnVisualExplosive> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Setup() override;
  void ReadParams(const parser::function_iterator& statement) override;
  qrv::string GetParamGroupName() const override { return qrv::string("WpnVisualExplosive"); }
  void DescribeState(std::string& out) override;

  int GetFuseSequence() const { return m_FuseSequence; }
  const std::vector<WpnFxPair>& GetFusePairs() const { return m_FusePairs; }

  SoundFileSetRef m_cSBFuseFire;
  std::string m_sFXFuseFireName = "DynamiteStick";
  std::string m_sFuseElementName = "Dynamite";
  vec3 m_vFuseShift{0.0f, 10.0f, 0.0f};

 private:
  int m_FuseSequence = 0;
  std::vector<WpnFxPair> m_FusePairs;
};

class WpnVisualFire : public WpnVisual {
 public:
  static constexpr int kClassId = 0x2240E;
  static CRTTIGameScript<WpnVisualFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnVisualFire();
};

class WpnVisualRifle : public WpnVisualFire {
 public:
  static constexpr int kClassId = 0x22510;
  static CRTTIGameScript<WpnVisualRifle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnVisualRifle();
  CRTTI* GetDamageFXClass() const override;
};

class WpnVisualStationary : public WpnVisualRifle {
 public:
  static constexpr int kClassId = 0x2230E;
  static CRTTIGameScript<WpnVisualStationary> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  WpnVisualStationary();
  CRTTI* GetDamageFXClass() const override;
};
