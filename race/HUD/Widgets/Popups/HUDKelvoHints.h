#pragma once
// The race HUD's hint box. Race code switches numbered hints on and off; the
// box keeps those that are on and shows one of them, the first by the
// priority table of "HudHintsPriorities.scr" (a smaller number wins, the
// later of equals). Each hint has its own group in the layout; the texts name
// the player's current controls, for a pad or for keyboard and mouse.

#include <map>
#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

class IUIImage;
class IUIText;

enum EHudHint : int {
  kHudHintVertSteeringLeftRight = 0,
  kHudHintVertSteeringUpDown = 1,
  kHudHintBackflip = 2,
  kHudHintFrontflip = 3,
  kHudHintBackAndFrontflip = 4,
  kHudHintNarrowSlide = 5,
  kHudHintPowerJump = 6,
  kHudHintHurryUp = 7,
  kHudHintHurryUpSomeoneFinished = 8,
  kHudHintBoost = 9,
  kHudHintStopSpectator = 10,
  kHudHintChangeSpectatorView = 11,
  kHudHintFreeRace = 12,
  kHudHintNone = 13,
};

class HUDKelvoHints : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28070;
  static constexpr int kHudIndex = 82;
  static constexpr const char* kPrioritiesPath = "HudHintsPriorities.scr";
  // The boost hint shows for its first seconds, then rests until the cycle ends.
  static constexpr float kBoostHintShowTime = 4.0f;
  static constexpr float kBoostHintCycle = 20.0f;
  static CRTTIGameScript<HUDKelvoHints> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoHints() { SetHudComponentIndex(kHudIndex); }

  // Engine operations.
  void OnInit() override;
  void Hide() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;

  // Own operation.
  virtual void ShowHints();

  // Adds the id to the list of hints on (or takes it off) and shows the
  // winner; an id already on (or off) changes nothing.
  void SetHintActive(int hint, bool active);
  void RefreshHints();
  void UpdateHintText();
  void UpdateBoostHintTimer();

  int GetCurrentHint() const { return m_CurrentHint; }
  IUIElement* GetCurrentGroup() const { return m_CurrentGroup; }
  const std::vector<int>& GetActiveHints() const { return m_ActiveHints; }
  float GetBoostHintTime() const { return m_BoostHintTime; }
  bool IsHintsShown() const { return m_Shown; }

  // The process-wide table, loaded once from the data file.
  static const std::map<int, int>& GetHintPriorities();
  static void LoadHintPriorities();
  // Empties the table (a new test, or a data file that changed).
  static void ResetHintPriorities();
  // The id a priority line's name stands for; 0 for a name matching none.
  static int HintIdOfName(const std::string& name);
  // The layout group that shows a hint id; null for none.
  IUIElement* GroupOfHint(int hint) const;

 private:
  void IdleOtherGroups(const IUIElement* keepA, const IUIElement* keepB);
  // One of the two jumps of a switch: the group and each child it holds.
  void JumpGroupAndChildren(IUIElement* group, int groupFrame, int childFrame);
  void UpdateVertSteeringText(bool keyboard);
  void UpdateFlipsText(bool keyboard);
  void UpdateNarrowSlideText(bool keyboard);
  void UpdateBoostText(bool keyboard);
  void UpdateSpectatorText();
  void UpdateChangeViewText(bool keyboard);
  void UpdateFreeRaceText(bool keyboard);

  bool m_Shown = false;
  IUIImage* m_Background = nullptr;
  IUIElement* m_Boost = nullptr;
  IUIElement* m_HurryUp = nullptr;
  IUIElement* m_PowerJump = nullptr;
  IUIElement* m_Flips = nullptr;
  IUIElement* m_VertSteering = nullptr;
  IUIElement* m_NarrowSlide = nullptr;
  IUIElement* m_Spectator = nullptr;
  IUIElement* m_ChangeSpectatorView = nullptr;
  IUIElement* m_FreeRace = nullptr;
  IUIText* m_SpectatorInfo = nullptr;
  IUIText* m_BoostInfo = nullptr;
  IUIText* m_BoostInfoPC = nullptr;
  IUIText* m_BoostInfo2 = nullptr;
  IUIText* m_BoostInfoAction = nullptr;
  IUIText* m_HurryUpWarning = nullptr;
  IUIText* m_PowerJumpThumb = nullptr;
  IUIText* m_FlipsThumb = nullptr;
  IUIText* m_FlipsArrowUp = nullptr;
  IUIText* m_FlipsArrowDown = nullptr;
  IUIText* m_FlipsAction = nullptr;
  IUIText* m_FlipsTitle = nullptr;
  IUIText* m_FlipsPC = nullptr;
  IUIText* m_VertThumb = nullptr;
  IUIText* m_VertArrowUp = nullptr;
  IUIText* m_VertArrowDown = nullptr;
  IUIText* m_VertArrowLeft = nullptr;
  IUIText* m_VertArrowRight = nullptr;
  IUIText* m_VertTitleLeftRight = nullptr;
  IUIText* m_VertTitleUpDown = nullptr;
  IUIText* m_TextPC = nullptr;
  IUIText* m_NarrowSlideInfoPC = nullptr;
  IUIText* m_NarrowSlideAction = nullptr;
  IUIText* m_NarrowSlideTitle = nullptr;
  IUIText* m_FreeRaceInfoAction = nullptr;
  IUIText* m_FreeRaceInfo = nullptr;
  IUIText* m_FreeRaceInfoPC = nullptr;
  int m_CurrentHint = kHudHintNone;
  IUIElement* m_CurrentGroup = nullptr;
  std::vector<int> m_ActiveHints;
  float m_BoostHintTime = 0.0f;
  // Named-frame ids, looked up once the layouts have numbered them.
  int m_ShowFrame = -1;
  int m_HideFrame = -1;
  int m_IdleFrame = -1;
  int m_HideEndFrame = -1;
};

// What the hint texts share with the lean hint and the spectator banner.
namespace hud_hint_texts {
// The engine's translation of a key.
std::wstring Translate(const char* key);
// The translation with every "%KEY(name)" replaced by the action's binding.
std::wstring ActionTokens(const char* key);
// The display text of the action's binding in the effective input mode;
// false when the settings give none (or one that names nothing).
bool BindingText(int action, std::wstring& text);
// Keyboard and mouse in use, and no pad forced.
bool KeyboardLayoutUsed();
// The host's language puts the binding before the verb.
bool BindingBeforeVerb();
}  // namespace hud_hint_texts
