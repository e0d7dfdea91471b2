#pragma once
// The row of the race menus' lists: one button whose layout holds the texts
// and pictures of a leaderboard line, a ranking-change line, a region (tree
// node), a lobby player or a line of the race HUD's time table. The owner
// picks the kind once, right after the row is cloned, and then fills it with
// the matching record; a record of another kind is refused and logged.

#include <cstdint>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "ui/Widgets/Controls/UIButton.h"

class IUIImage;
class IUIText;

struct LeaderboardInfo {
  int32_t rank = 0;
  std::wstring name;
  int32_t value = 0;
  bool timeBased = false;
  int32_t statisticKind = 0;
  bool highlighted = false;
};

struct LeadRLCText {
  std::wstring name;
  std::wstring change;
};

struct LeadRLCInfo {
  std::wstring name;
  int32_t position = -1;
  int32_t change = 0;
};

struct LobbyPlayerInfo {
  std::wstring name;
  int32_t ranking = -1;
  // Hundredths of a second, or stunt points; negative none, 0 not available.
  int32_t bestTime = -1;
  std::wstring status;
};

struct HudTimesInfo {
  int32_t place = 0;
  std::wstring time;
  int32_t textPosFlags = 0;
  std::wstring name;
  bool localPlayer = false;
};

class UIButtonListBoxKelvo : public UIButton {
 public:
  static CRTTIGameScript<UIButtonListBoxKelvo> s_RTTI;
  static constexpr int kClassId = 0x280BD;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum SpecialIconType : int32_t {
    kNone = 0,
    kLeaderboardButton = 1,
    kLeadRLCButton = 2,
    kRegionName = 3,
    kLobbyPlayerInfo = 4,
    kHudTimesInfo = 5,
  };

  static const vec4 kHighlightColour;
  static const vec4 kLobbyActiveColour;
  static const vec4 kLobbyNormalColour;
  static const vec4 kLobbySelectedColour;
  static const vec4 kHudLocalColour;
  static const vec4 kHudPodiumColour;
  static const vec4 kHudOtherColour;

  // A text's scale that fits it to its element; 1 for an empty text.
  static float FitScale(float width, float extent);
  // The lobby columns shrink in steps, and on narrow screens always.
  static float StepScale(float width, float extent, int screenWidth);

  void Hide() override;
  void OnDeselect() override;
  void PlayKillFocus() override;
  void RefreshContent() override;
  virtual void ShowNormal() { SetState(EUIElementState::Normal); }
  virtual void ShowFocused() { SetState(EUIElementState::Focus); }
  virtual void SetHighlight(bool active, bool useSelected);
  virtual void SetWhiteBackgroundVisible(bool visible);
  virtual void SetHostIconVisible(bool visible);
  virtual void SetVoiceState(int state);
  virtual void SetLeaderboardsInfo(LeaderboardInfo info);
  virtual void SetLeadRLCText(LeadRLCText record);
  virtual void SetLeadRLCUpdating(const wchar_t* name);
  virtual void SetLeadRLCInfo(LeadRLCInfo info);
  virtual void SetRegionName(const wchar_t* name);
  virtual void SetLobbyPlayerInfo(LobbyPlayerInfo info);
  virtual void SetHudTimesInfo(HudTimesInfo info);

  int32_t m_SpecialIconType = kNone;
  bool IsHighlighted() const { return m_bHighlighted; }

 private:
  bool CheckType(int32_t wanted, const char* typeName, const char* function) const;
  IUIText* Text(const char* name) { return dynamic_cast<IUIText*>(FindElement(name)); }
  IUIImage* Image(const char* name) { return dynamic_cast<IUIImage*>(FindElement(name)); }
  void SetRLCName(const std::wstring& name);

  bool m_bHighlighted = false;
  bool m_bDeselected = false;
  vec4 m_HighlightColour = kHighlightColour;
  IUIText* m_pHudName = nullptr;
  IUIText* m_pHudIndex = nullptr;
  IUIText* m_pHudTime = nullptr;
  IUIImage* m_pHudBackground = nullptr;
  IUIImage* m_pHudArrow = nullptr;
  bool m_bHudChildrenFound = false;
};
