#pragma once
// The boost-feat pop-up: when the followed rider earns a feat, its emblem, a
// two-line title and the points pop up; feats chained into a combo add up in
// a running total that ends "landed" or "crashed". How each feat looks comes
// from "BoostFeatsDescriptions.scr"; which feat shows, and when, is the race
// mode's and the boost-feat manager's call.

#include <map>
#include <string>
#include <vector>

#include "race/GameModes/RaceModeFaces.h"
#include "race/HUD/HUDComponent.h"

// How one feat looks on the pop-up.
struct BoostFeatDescription {
  std::string emblem;
  std::string textUp;
  std::string textDown;
  int burningTime = 0;
};

class HUDKelvoBoostFeat : public HUDComponent, public IBoostFeatListener {
 public:
  static constexpr int kClassId = 0x28079;
  static constexpr int kHudIndex = 92;
  static constexpr const char* kScriptPath = "BoostFeatsDescriptions.scr";
  static constexpr int kHeaderTextFlags = 0x114;
  static constexpr int kSoundGroup = 6;
  static constexpr const char* kLandedSound = "LANDED.wav";
  static constexpr const char* kCrashedSound = "CRASHED.wav";
  static CRTTIGameScript<HUDKelvoBoostFeat> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoBoostFeat() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  void OnActivateOnModule() override;
  void OnDeactivateOnModule() override;
  // The race's feat manager must not keep a widget the level deletes.
  void OnDestroy() override;
  void OnPostUpdate() override;
  // Its post-update hides the lines before the race and registers it once
  // the race runs, so it hears the frame while hidden too.
  bool HearsPostUpdate() const override { return true; }
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  // The pop-up is driven by the race mode, not by the manager's reports.
  void OnFeat(IRaceModeRacer* racer, int feat, int value, bool penalised, bool deferred) override {
    (void)racer, (void)feat, (void)value, (void)penalised, (void)deferred;
  }
  void OnFeatScored(IRaceModeRacer* racer, int feat, float score, int points) override {
    (void)racer, (void)feat, (void)score, (void)points;
  }

  virtual void Show();
  virtual void ShowBoostFeat(const std::string& name, int points, bool repeated);
  virtual void AddComboPoints(int points);
  virtual void OnComboLanded();
  virtual void OnComboCrashed();

  int GetComboTotal() const { return m_ComboTotal; }
  int GetBurningTime() const { return m_BurningTime; }
  bool IsListenerRegistered() const { return m_ListenerRegistered; }
  const std::vector<int>& GetFeatList() const { return m_FeatList; }
  // Null for a feat the file does not describe.
  const BoostFeatDescription* FindDescription(int feat) const;

 private:
  void LoadDescriptions();
  void RegisterListener();
  void UnregisterListener();
  // The combo's verdict: its frame, header and sound; the total starts over.
  void EndCombo(const char* frame, const char* header, const char* sound);

  bool m_ListenerRegistered = false;
  int m_BurningTime = 0;
  IUIGroup* m_FeatGroup = nullptr;
  IUIGroup* m_ComboGroup = nullptr;
  IUIImage* m_Emblem = nullptr;
  IUIText* m_Upper = nullptr;
  IUIText* m_Lower = nullptr;
  IUIText* m_Points = nullptr;
  IUIText* m_Repeated = nullptr;
  IUIImage* m_Background = nullptr;
  IUIImage* m_BackgroundRepeated = nullptr;
  IUIImage* m_Glow = nullptr;
  IUIText* m_ComboPoints = nullptr;
  IUIText* m_ComboHeader = nullptr;
  int32_t m_ComboTotal = 0;
  std::map<int, BoostFeatDescription> m_Descriptions;
  std::vector<int> m_FeatList;
};
