#pragma once
// Which parts of nature a level gets: a settings object the designer places
// and links from the module's `cNatureParams`. Levels place one of the four
// presets, which differ only in their defaults.

#include "games/RoriRUR/Game/Object/GameObject.h"

class NatureParams : public GameObject {
 public:
  static constexpr int kClassId = 0x224B4;
  static CRTTIAbstract<NatureParams> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool bButterfliesAllowed = false;
  bool bTreeBirdsAllowed = false;
  bool bTreeBeetlesAllowed = false;
  bool bFallingLeavesFXAllowed = false;
  bool bGrassPollenFXAllowed = false;
  bool bGroundDustFXAllowed = false;
  int nNumActiveButterflies = 4;
  float fMaxGrassDensityForGroundDust = 0.4f;
  bool m_AmbientSoundSystemAllowed = true;
  bool bHenFlocksAllowed = false;
  bool bGoatFlocksAllowed = false;
  bool bFishFlocksAllowed = false;
  bool bBirdFlocksAllowed = false;
  int m_FishToFishpointProbability = 20;
  float m_FishActionInterval = 5.0f;
  int m_MaxFishesPerforming = 3;
  bool m_RainSoundPresent = false;
  float m_FallingLeavesAmount = 0.5f;

  void DescribeState(std::string& out) override;

 protected:
  // The creatures every preset but the night one lets live.
  void AllowDaytimeCreatures(int butterflies);
};

class NatureParamsNight final : public NatureParams {
 public:
  static constexpr int kClassId = 0x224B7;
  static CRTTIGameScript<NatureParamsNight> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class NatureParamsForrest final : public NatureParams {
 public:
  static constexpr int kClassId = 0x224B5;
  static CRTTIGameScript<NatureParamsForrest> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  NatureParamsForrest();
};

class NatureParamsNormal final : public NatureParams {
 public:
  static constexpr int kClassId = 0x224B8;
  static CRTTIGameScript<NatureParamsNormal> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  NatureParamsNormal();
};

class NatureParamsNet final : public NatureParams {
 public:
  static constexpr int kClassId = 0x224B6;
  static CRTTIGameScript<NatureParamsNet> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  NatureParamsNet();
};
