#pragma once
// The credits screen. From the menus (mode 0) the credits roll round and
// round over a cross-fading series of artwork with a Back button; at the end
// of the game (mode 1) they roll once over black with the credits music and a
// Continue button, and their end (or Continue) fades to the main menu.

#include <cstdint>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "ui/Widgets/Text/UIMovingCredits.h"

class IUIImage;
class IUIImageAdvancedTexture;
class UIButton;

// The roller that may stop at its end and call back whoever asked.
class BrimelMovingCredits : public UIMovingCredits {
 public:
  static constexpr int kClassId = 0x2201B;
  static CRTTIGameScript<BrimelMovingCredits> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void StartCredits(bool loop, const CRTTIVoidFunctor& callback);
  void OnCreditsEnd() override;

  bool m_bLoop = true;
  CRTTIVoidFunctor m_EndCallback;
};

// The screen's "OnContinue", which a roller's end calls.
extern const CRTTIVoidMethod g_MenuCreditsOnContinueMethod;

class MenuCredits : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22027;
  static CRTTIGameScript<MenuCredits> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kModeMenu = 0;
  static constexpr int kModeGameEnd = 1;
  static constexpr int kArtworkCount = 16;
  static constexpr float kCrossfadeSpeed = 0.2f;
  static constexpr float kGameEndFadeIn = 2.0f;
  static constexpr float kContinueFade = 1.5f;
  static constexpr int kBlendConstant = 6;
  static constexpr const char* kDefaultCreditsScript = "Data/Menu/scr/Credits.scr";
  static constexpr const char* kCreditsMusic = "WUQ2_CreditsMusic.ogg";
  static constexpr size_t kMostLanguageCodeLength = 16;

  MenuCredits();

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override;
  void OnTransInEnd() override;
  void OnTransOutEnd() override;
  void OnPostUpdate() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  virtual void CreateMovingCredits();
  virtual void DestroyMovingCredits();
  // Script methods.
  virtual void OnContinue();
  virtual void OnContinueFade();

  // "credits_01" to "credits_16".
  static std::string ArtworkTexture(int entry);
  // The language part of a credits file name: the host's code lower-cased,
  // empty unless it is a short run of letters, digits, "_" and "-" (the code
  // comes from the player's settings file and must not lead elsewhere).
  static std::string CreditsLanguage(const char* code);

  UIButton* m_pBtnBack = nullptr;
  UIButton* m_pBtnContinue = nullptr;
  IUIImage* m_pBlackBackground = nullptr;
  IUIImageAdvancedTexture* m_pArtworks = nullptr;
  IUIElement* m_pCrossfade = nullptr;
  uint8_t m_nArtwork = 0;
  BrimelMovingCredits* m_pMovingCredits = nullptr;
  std::string m_sCreditsScript = kDefaultCreditsScript;
  int m_nMode = kModeMenu;

 private:
  void StartCrossfade();
  void ShowArtwork();
  void UpdateBlendConstants();
  // Continue once: the roller's end and the button in one frame fade once.
  bool m_bContinuing = false;
};
