#pragma once
// The boost-feat meter: while the player holds a trick that builds toward a
// feat (a slide, a wheelie, a flip, a whip) it names the trick, fills a bar
// from 0 to 1 and plays a loop that swells as the bar fills. The player's
// quad decides every frame what builds and how far; the meter only shows it.

#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

class HUDKelvoBoostFeatProgress : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28073;
  static constexpr int kHudIndex = 84;
  static constexpr int kSoundGroup = 6;
  // No feat built yet.
  static constexpr int kNoFeat = 22;
  // The motion-sensor icon stays this long after a trigger.
  static constexpr float kIconShowTime = 0.5f;
  static const std::string kLoopSound;
  static const std::string kStartSound;
  static const std::string kEndSound;
  static CRTTIGameScript<HUDKelvoBoostFeatProgress> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoBoostFeatProgress() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void ShowComponent() override;
  void Hide() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnActivateOnModule() override;
  void OnDeactivateOnModule() override;
  // A loaded game starts with no loop of the old one.
  void OnPostLoad() override { StopProgressSound(); }
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  virtual void FinishProgress();
  virtual void SetFeatText(const std::string& key);
  virtual void UpdateKinectIcon(bool trigger);
  virtual void SetProgress(float value);
  virtual void PlayProgressSound(int feat);
  virtual void StopProgressSound();

  // The meter's sounds, then each feat's end sound and commentator line.
  static void AddProgressResources(std::vector<std::string>& list);

  float GetProgress() const { return m_Progress; }
  float GetIconTime() const { return m_IconTime; }
  bool IsShownMeter() const { return m_Shown; }
  int GetLoopSound() const { return m_LoopSound; }
  int GetFeat() const { return m_Feat; }

 private:
  IUIGroup* m_Group = nullptr;
  IUIImage* m_Bar = nullptr;
  IUIImage* m_Icon = nullptr;
  IUIText* m_Text = nullptr;
  float m_Progress = 0.0f;
  float m_IconTime = -1.0f;
  bool m_Shown = false;
  int m_LoopSound = 0;
  int m_Feat = kNoFeat;
};
