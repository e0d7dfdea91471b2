#pragma once
// The small panels that slide in over the race and out again: an achievement
// with its icon and progress, the name of the track that starts playing, and
// a landing note. While one shows, the time-left panel fades back, and the
// race code reads the showing flags so pop-ups never cover each other.

#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

class CAchievementBase;

// Fades the time-left panel in or out, when the race's HUD has one.
void FadeRaceTimeLeft(bool in);

class HUDKelvoAchievement : public HUDComponent {
 public:
  static constexpr int kClassId = 163963;
  static constexpr int kHudIndex = 102;
  static constexpr const char* kTrophyTexture = "trophies_only_xbox_pc.dds";
  static CRTTIGameScript<HUDKelvoAchievement> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoAchievement() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  void Show() override;
  virtual void SetAchievement(const CAchievementBase& achievement, const std::wstring& name);
  virtual bool IsShowing() const { return m_Showing; }

  IUIText* GetNameText() const { return m_Name; }
  IUIImage* GetIcon() const { return m_Icon; }
  IUIElement* GetProgressGroup() const { return m_ProgressGroup; }
  IUIImage* GetProgressFill() const { return m_ProgressFill; }
  IUIText* GetProgressInfo() const { return m_ProgressInfo; }

 private:
  IUIText* m_Name = nullptr;
  IUIImage* m_Icon = nullptr;
  IUIElement* m_ProgressGroup = nullptr;
  IUIImage* m_ProgressFill = nullptr;
  IUIText* m_ProgressInfo = nullptr;
  IUIImage* m_Background = nullptr;
  bool m_Showing = false;
  bool m_NoProgress = true;
};

class HUDKelvoMusic : public HUDComponent {
 public:
  static constexpr int kClassId = 163962;
  static constexpr int kHudIndex = 101;
  static constexpr float kFontScale = 0.4f;
  static CRTTIGameScript<HUDKelvoMusic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoMusic() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void OnHide() override;

  void Show() override;
  virtual void SetTexts(const std::wstring& title, const std::wstring& band, const std::wstring& album);
  virtual void SetPendingTexts(const std::wstring& title, const std::wstring& band, const std::wstring& album);
  virtual void ApplyPendingTexts();
  virtual bool IsShowing() const { return m_Showing; }
  // Slides out without hiding: the layout's own frames take it off screen.
  void TransOut();

  IUIText* GetTitleText() const { return m_Title; }
  IUIText* GetBandText() const { return m_Band; }
  IUIText* GetAlbumText() const { return m_Album; }
  const std::wstring& GetPendingTitle() const { return m_PendingTitle; }
  const std::wstring& GetPendingBand() const { return m_PendingBand; }
  const std::wstring& GetPendingAlbum() const { return m_PendingAlbum; }

 private:
  std::wstring m_PendingTitle;
  std::wstring m_PendingBand;
  std::wstring m_PendingAlbum;
  IUIText* m_Title = nullptr;
  IUIText* m_Band = nullptr;
  IUIText* m_Album = nullptr;
  IUIImage* m_Background = nullptr;
  bool m_Showing = false;
};

// Nothing in the race shows it yet: the layout carries it for the landing
// zones' scores.
class HUDKelvoLanding : public HUDComponent {
 public:
  static constexpr int kClassId = 163964;
  static constexpr int kHudIndex = 103;
  static CRTTIGameScript<HUDKelvoLanding> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoLanding() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  void Show() override;
  virtual bool IsShowing() const { return m_Showing; }

  IUIText* GetInfoText() const { return m_Info; }

 private:
  IUIText* m_Info = nullptr;
  IUIImage* m_Background = nullptr;
  bool m_Showing = false;
};
