#pragma once
// The root of a HUD layout. It hands its widgets their context and the HUD
// manager's calls, gives every text a shadow scaled to the screen, moves the
// whole HUD a little with the viewed vehicle (sideways with its place on
// screen, up and down with its change of pitch, turned by its yaw against the
// camera) and bounces it after a landing, by "HudMovementParams.scr".

#include <vector>

#include "foundation/Math/KeyCurve.h"
#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "ui/Screens/UIScreen.h"

class HUDComponent;
class HUDManager;
class ILevel;
class IGSObject;
class RaceCar;

struct HudMovementParams {
  float shakeDuration = 0.0f;
  int numOfWavesInShake = 0;
  vec3 positionClampMax;
  vec3 positionClampMin;
  vec3 pivot;
  float landingProportionalClamp = 0.0f;
  vec3 positionFactor;
  float angleClamp = 0.0f;
  float angleFactor = 0.0f;
  float anglesMaxDiff = 0.0f;
  float moveSpeedFactor = 0.0f;
  float animStart = 0.0f;
  float animModifier = 0.0f;
  bool blockMovement = false;
};

class HUDScreen : public UIScreen {
 public:
  static constexpr int kClassId = 0x220EA;
  static constexpr const char* kMovementParamsPath = "Data/Menu/Hud/HudMovementParams.scr";
  static CRTTIGameScript<HUDScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDScreen();

  // The debug configuration's "CanMoveHud": every HUD screen's movement.
  static void SetMovementEnabled(bool enabled);
  static bool IsMovementEnabled();

  // Engine operations.
  void OnInit() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnShow() override;
  void OnActivateOnModule() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;

  // Own operations.
  virtual void RefreshComponents();
  virtual void SetPersistent(bool persistent) { m_Persistent = persistent; }
  virtual bool IsPersistent() const { return m_Persistent; }

  void ShowHudScreen();
  void SetComponentsContext(IGSObject* viewer, ILevel* level, HUDManager* manager);
  void NotifyHudHidden();
  void NotifyLevelActivated();
  void ResetShake();
  bool OnKeyPressed(int key, int modifiers);
  void OnMouseMove(float x, float y, int buttons);

  int GetNetLayout() const { return m_NetLayout; }
  void SetNetLayout(int netLayout) { m_NetLayout = netLayout; }
  const std::vector<HUDComponent*>& GetComponents() const { return m_Components; }
  HUDManager* GetHUDManager() const { return m_HUDManager; }
  const HudMovementParams& GetMovementParams() const { return m_Params; }
  const KeyCurve& GetBounceCurve() const { return m_BounceCurve; }
  vec3 GetCurrentPosition() const { return m_CurrentPosition; }
  vec3 GetTargetPosition() const { return m_TargetPosition; }
  float GetCurrentAngle() const { return m_CurrentAngle; }
  bool IsMoving() const { return m_Moving; }
  // The hardest one-frame rise of the vehicle's vertical speed in this bounce.
  float GetLandingImpact() const { return m_LandingImpact; }

 protected:
  // The race mode's viewed vehicle this frame; null outside a race.
  virtual RaceCar* FindViewedVehicle() const;

 private:
  void ReadMovementParams();
  void CollectComponents();
  void BuildBounceCurve();
  void SetTextShadows(IUIElement* element, float scale);
  void UpdateMovementTarget();
  float LandingOffset(RaceCar* vehicle);
  void SetTarget(const vec3& target);
  void MoveTowardsTarget();
  void ApplyPose(const vec3& position, float angle, bool placement);

  int m_NetLayout = -1;
  bool m_Persistent = false;
  std::vector<HUDComponent*> m_Components;
  HUDManager* m_HUDManager = nullptr;
  bool m_Moving = false;
  vec3 m_TargetPosition;
  vec3 m_CurrentPosition;
  vec3 m_PrevVehicleForward;
  vec3 m_PrevVehiclePosition;
  float m_CurrentAngle = 0.0f;
  HudMovementParams m_Params;
  float m_LandingImpact = 0.0f;
  float m_PrevVerticalVelocity = 0.0f;
  RaceCar* m_ViewedVehicle = nullptr;
  KeyCurve m_BounceCurve;
};

// The root of the network HUD layout: the network game mode's way to its
// chat and message widgets.
class HUDNetScreen : public HUDScreen, public INetHudScreen {
 public:
  static constexpr int kClassId = 0x220DF;
  static constexpr int kChatListIndex = 27;
  static constexpr int kChatEditIndex = 28;
  static constexpr int kUrgentListIndex = 29;
  static constexpr int kSymbolicListIndex = 30;
  static constexpr int kConnectionProblemsIndex = 31;
  static CRTTIGameScript<HUDNetScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetComponentsContextNet(IGSObject* viewer, ILevel* level, HUDManager* manager) {
    SetComponentsContext(viewer, level, manager);
  }
  // Refreshes the widgets and, given the game mode, shows the screen unless
  // the mode hides the network HUD; the connection-problems state (none
  // without that widget).
  bool UpdateNet(IGSObject* gameMode) override;
  void ShowChatMessage(const std::wstring& text, const NetColor& colour) override;
  void ShowUrgentMessage(const std::wstring& text, const NetColor& colour) override;
  void ShowSymbolicMessage(const std::wstring& html, const NetColor& colour) override;
  void OpenChatEdit(int mode) override;
  void ShowConnectionProblems(int value) override;
  bool IsNetHudVisible() const override { return IsVisible(); }
  void ShowNetScreen() override { ShowHudScreen(); }
  bool OpenVoiceMenu() override;
  // A team game of the action framework that says it is one.
  virtual bool IsTeamGame() const;

  // The widget of a network entry (27 to 31), cached on first use; null
  // while the entry holds none of its class.
  HUDComponent* GetNetWidget(int index);

 private:
  HUDComponent* m_NetWidgets[5] = {};
};
