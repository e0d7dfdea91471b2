#pragma once
// The in-game movie overlay of a game level: letterbox belts that slide in
// from the top and the bottom (with a caption on the upper one), a box of
// subtitle lines stacked by id, a framed information text and a full-screen
// fade image. The screen shows itself exactly while one of them shows.

#include <string>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Modules/ModuleMovieLinks.h"
#include "ui/Screens/UIScreen.h"

class UIInfoWindow;

class UIGameMovieBackground : public UIScreen, public IModuleMovieBackground {
 public:
  static constexpr int kClassId = 0x2208B;
  static CRTTIGameScript<UIGameMovieBackground> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;

  virtual void UpdateLayout();
  // A height above 0 replaces the belts' own.
  void SetBelts(bool show, bool immediate, float height) override;
  void ShowBelts(bool show, bool immediate) override;
  void SetBeltText(const char* key) override;
  virtual void SetBeltTextExplicit(const wchar_t* text);
  void ClearBeltText() override { SetBeltText(""); }
  void ShowSubtitles(const std::string& text, int id) override;
  void HideSubtitles(int id) override;
  bool AreSubtitlesVisible() const override;
  bool AreBeltsVisible() const override;
  virtual void SetInfoText(const std::string& key, bool withBackground);
  virtual void ShowInfo(const std::wstring& text, bool withBackground);
  virtual void HideInfo();
  virtual void HideInfoAtOnce();
  virtual void ShowInfoAtOnce();
  virtual void UpdateInfoText(const std::wstring& text, bool withBackground);
  void FadeIn(float seconds, bool fromCurrent) override;
  void FadeOut(float seconds, bool fromCurrent) override;
  virtual void FadeInAtOnce();
  virtual void FadeOutAtOnce();
  virtual bool IsFadeVisible() const;

  void UpdateBeltsPos();
  void UpdateVisibility();
  void LayoutSubtitles();

  // The level module steers the belts directly as well.
  float m_fBeltPos = 0.0f;
  float m_fBeltTarget = 0.0f;
  float m_fBeltLastTime = 0.0f;

  int GetBeltHeight() const { return m_nBeltHeight; }
  float GetBeltSpeed() const { return m_fBeltSpeed; }
  float GetBeltMoveTime() const { return m_fBeltMoveTime; }
  const std::string& GetSubtitleText() const { return m_sSubtitleText; }
  const std::vector<std::pair<std::string, int>>& GetSubtitles() const { return m_Subtitles; }
  IUIImage* GetBeltUp() const { return m_pBeltUp; }
  IUIImage* GetBeltDown() const { return m_pBeltDown; }
  IUIText* GetBeltText() const { return m_pBeltText; }
  IUIGroup* GetSubtitleBox() const { return m_pSubtitle; }
  IUIText* GetSubtitleTextElement() const { return m_pSubtitleText; }
  UIInfoWindow* GetInfoWindow() const { return m_pInfoWindow; }
  IUIImage* GetSubtitleBackground() const { return m_pSubtitleBackground; }
  // The subtitle margins in pixels of the screen's size: the vertical gap,
  // the bottom margin, the inner and the outer side margin.
  int GetVerticalGap() { EnsureLayout(); return m_nPadY; }
  int GetBottomMargin() { EnsureLayout(); return m_nPadBottom; }
  int GetInnerSideMargin() { EnsureLayout(); return m_nPadX1; }
  int GetOuterSideMargin() { EnsureLayout(); return m_nPadX2; }

 private:
  void EnsureLayout();
  void RebuildSubtitleText();
  void PlayFade(int startFrame, int endFrame, float seconds, float startOpacityShare);
  float ScreenTime() const;

  std::vector<std::pair<std::string, int>> m_Subtitles;
  std::string m_sSubtitleText;
  float m_fBeltMoveTime = 0.4f;
  IUIGroup* m_pBelts = nullptr;
  IUIImage* m_pBeltUp = nullptr;
  IUIImage* m_pBeltDown = nullptr;
  IUIText* m_pBeltText = nullptr;
  IUIGroup* m_pSubtitle = nullptr;
  IUIText* m_pSubtitleText = nullptr;
  IUIImage* m_pSubtitleBackground = nullptr;
  float m_fBeltFraction = 0.11f;
  float m_fBeltClosedFraction = 0.0f;
  int m_nBeltHeight = 0;
  float m_fBeltSpeed = 0.0f;
  int m_nMarginLeft = 20, m_nMarginTop = 10, m_nMarginBottom = 45, m_nMarginRight = 40;
  int m_nPadX1 = 0, m_nPadY = 0, m_nPadBottom = 0, m_nPadX2 = 0;
  UIInfoWindow* m_pInfoWindow = nullptr;
  IUIImage* m_pInfoBackground = nullptr;
  std::string m_sInfoKey;
  std::wstring m_sInfoText;
  bool m_bInfoBackground = false;
  vec3 m_vInfoPos;
  IUIImage* m_pFade = nullptr;
  IMovieBackgroundLevel* m_pOwner = nullptr;
  bool m_bLayoutMeasured = false;
};
