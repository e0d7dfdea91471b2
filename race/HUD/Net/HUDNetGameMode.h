#pragma once
// The network game's panel on the HUD: score line, remaining time (blinking
// with a time-out sound for the last ten seconds), information, warning and
// ranked-warning lines, the team panels and the shaking "wanted" icon. The
// game mode fills it every frame. HUDNetManager is the HUD manager of the
// network games: its network screens stay when the rest of the HUD hides.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "race/HUD/HUDComponent.h"
#include "race/HUD/HUDManager.h"

class IUIHtml;
class IUIImage;
class IUIText;

class HUDNetGameMode : public HUDComponent, public INetHudGameModePanel {
 public:
  static constexpr int kClassId = 0x220DC;
  static constexpr int kHudIndex = 32;
  static constexpr float kTimeBlinkShown = 0.15f, kTimeBlinkHidden = 0.15f;
  static constexpr float kWarningBlinkShown = 0.15f, kWarningBlinkHidden = 0.15f;
  static constexpr float kRankedBlinkShown = 1.0f, kRankedBlinkHidden = 0.3f;
  static constexpr float kWarningSoundLength = 4.0f;
  static constexpr float kShakePeriod = 0.1f;
  static constexpr int kSoundGroup = 3;
  static constexpr const char* kTimeOutSound = "time_out.wav";
  static constexpr const char* kWantedSound = "you_are_wanted.wav";
  // The warning sounds have no names: they never play.
  static constexpr const char* kWarningSound = "";
  static constexpr const char* kRankedWarningSound = "";
  static CRTTIGameScript<HUDNetGameMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDNetGameMode() { SetHudComponentIndex(kHudIndex); }
  ~HUDNetGameMode() override;

  // The panel of the running network game; null when none.
  static HUDNetGameMode* GetCurrent();
  // The network results screen hides the panel's top group while it shows.
  static void SetResultsScreenShown(bool shown);

  // Engine and component operations.
  void OnInit() override;
  void OnDestroy() override;
  void Hide() override;
  void Refresh() override;
  void SetContext(IGSObject* viewer, ILevel* level, HUDManager* manager) override;

  // Own operations.
  void SetPointsText(const std::wstring& text) override;
  void SetTimeSeconds(int seconds) override;
  virtual void StartTimeBlink();
  virtual void StopTimeBlink();
  virtual void BlinkTime();
  virtual void PlayTimeOutSound();
  virtual void StopSoundTime();
  void SetInfoText(const std::wstring& text) override;
  void SetWarningText(const std::string& text) override;
  virtual void StopSoundWarning();
  virtual void BlinkWarning();
  virtual void StartWarningBlink();
  virtual void StopWarningBlink();
  virtual void PlayWarningSound();
  void SetRankedWarningText(const std::wstring& text, bool blink, bool sound) override;
  virtual void StopSoundRankedWarning();
  virtual void BlinkRankedWarning();
  virtual void StartRankedWarningBlink();
  virtual void StopRankedWarningBlink();
  virtual void PlayRankedWarningSound();
  virtual bool IsSameWideText(const std::wstring& a, const std::wstring& b) const { return a == b; }
  virtual bool IsSameText(const std::string& a, const std::string& b) const { return a == b; }

  // The results screen's lines for the information line: the override
  // shows whenever set, the fallback while the line is otherwise empty.
  void SetInfoOverride(const std::wstring& override, const std::wstring& fallback) {
    m_OverrideInfo = override;
    m_FallbackInfo = fallback;
  }
  void ShowWanted(bool show);

  bool IsTimeBlinking() const { return m_TimeBlink; }
  bool IsWarningBlinking() const { return m_WarningBlink; }
  bool IsRankedWarningBlinking() const { return m_RankedBlink; }
  int GetTimeSoundHandle() const { return m_TimeSound; }
  bool IsWantedShown() const { return m_WantedShown; }
  IUIImage* GetWantedIcon() const { return m_Wanted; }

 private:
  // Sets the information line for this frame only.
  void SetInfoForOneFrame(const std::wstring& text);
  void StopSound(int& handle);

  IUIText* m_Points = nullptr;
  IUIHtml* m_PointsHtml = nullptr;
  IUIImage* m_TimeIcon = nullptr;
  IUIText* m_Time = nullptr;
  IUIText* m_Info = nullptr;
  IUIText* m_Warning = nullptr;
  IUIText* m_RankedWarning = nullptr;
  IUIElement* m_TeamRed = nullptr;
  IUIElement* m_TeamBlue = nullptr;
  IUIImage* m_Wanted = nullptr;
  IUIElement* m_TopGroup = nullptr;
  vec3 m_WantedRest;

  std::wstring m_PointsText;
  int m_LastTime = -1;
  std::wstring m_InfoText;
  std::string m_WarningText;
  std::wstring m_RankedWarningText;
  std::wstring m_OverrideInfo;
  std::wstring m_FallbackInfo;
  bool m_InfoOneFrame = false;
  bool m_TimeBlink = false, m_WarningBlink = false, m_RankedBlink = false;
  int m_TimeSound = 0, m_WarningSound = 0, m_RankedSound = 0;
  bool m_WantedShown = false;
  float m_WantedRotation = 0.0f;
  float m_NextShake = 0.0f;
  IGSObject* m_Bound = nullptr;
};

// The network games' HUD manager.
class HUDNetManager : public HUDManager {
 public:
  static constexpr int kClassId = 0x220DD;
  static constexpr const char* kNetLayoutPath = "data\\menu\\hud\\HUD_Net.xui";
  static CRTTIGameScript<HUDNetManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void LoadHudLayouts(bool withNetLayout) override;
  // The network screens stay: chat and notices go on while the HUD hides.
  void HideHud(bool immediate) override;
  // The chat edit line, while it is the active widget, takes the key.
  virtual void PassChatInput(int key);
};
