#pragma once
// The developer's look into the player rider's animation graph over a
// running race: a grid of icons, one a state, coloured by what the state is
// doing; the current and next state with the playing animation's progress;
// the state's links; a speed slider; the raw pad axes and the rider's
// control values. An icon's small buttons force its state, the right stick
// pushes the rider, and the rider's own animation logic can be disconnected
// so that only this screen drives the graph. F3 with F4 held in a race, with
// the developer keys on, opens and closes it.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class AnimationIcon;
class DriverAnimGraph;
class DriverAnimState;
class IUIGroup;
class IUIImage;
class IUIText;
class RaceCarDriver;
class UIButton;
class UIOptionSlider;

class TarskAnimationTestScreen : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x280C6;
  static constexpr int kInitialTestMode = 666;
  static constexpr const char* kLayout = "GameAnimationTestScreen.xui";
  // The grid: three columns of 13, then columns of 7.
  static constexpr int kFirstColumnsRows = 13;
  static constexpr int kFirstColumns = 3;
  static constexpr int kLaterColumnsRows = 7;
  static constexpr float kColumnWidth = 149.0f;
  static constexpr float kRowHeight = 49.0f;
  static constexpr float kGridMargin = 15.0f;
  // Pushes from the right stick, per unit of deflection.
  static constexpr float kPushStrength = 500.0f;
  static constexpr int kHandCounterLimit = 5;
  static CRTTIGameScript<TarskAnimationTestScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The screen the menu module registered for the layout, when it is one of
  // these; null otherwise.
  static TarskAnimationTestScreen* FindRegistered();
  // While the screen exists disconnected, the riders' own animation logic
  // stands still.
  static bool HoldsRiderAnimations();
  // Where the grid puts the icon of the graph's state `index`.
  static vec3 GridPlace(int index);

  ~TarskAnimationTestScreen() override;

  void OnInit() override;
  void Show(void* data) override;
  void OnHide() override;
  void OnPostUpdate() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnSliderChanged(UIOptionSlider* slider) override;
  bool OnInputJoyAxis(int pad, int axis, float value) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  void OnFocusSetChild(IUIElementControl* child) override;

  virtual void UpdateStateView(DriverAnimGraph* graph);
  virtual void OnIconButton(AnimationIcon* icon, int button);
  virtual void ForceStateMode4(AnimationIcon* icon);
  virtual void ForceStateMode2(AnimationIcon* icon);
  virtual void ForceStateMode0(AnimationIcon* icon);
  virtual void ForceStateMode1Or3(AnimationIcon* icon, bool flag);

  // The grid of the graph's states, built anew for a graph; null keeps the
  // grid and its graph.
  void BuildStateIcons(DriverAnimGraph* graph);
  void SetRider(RaceCarDriver* rider);
  RaceCarDriver* GetRider() const;
  // The graph, while its rider lives.
  DriverAnimGraph* GetGraph() const;
  // Back to the race: the menu module goes, the HUD comes back.
  void LeaveToRace();
  void ToggleConnected();

  bool IsConnected() const { return m_Connected; }
  int GetTestMode() const { return m_TestMode; }
  const std::vector<AnimationIcon*>& GetStateIcons() const { return m_StateIcons; }
  AnimationIcon* FindStateIcon(int stateId) const;
  AnimationIcon* GetCurrentIcon() const { return m_CurrentIcon; }
  AnimationIcon* GetNextIcon() const { return m_NextIcon; }
  AnimationIcon* GetFocusedIcon() const { return m_FocusedIcon; }
  UIOptionSlider* GetSpeedSlider() const { return m_SpeedSlider; }
  float GetAxisValue(int axis) const { return axis >= 0 && axis < kAxisCount ? m_Axes[axis] : 0.0f; }
  float GetPushLevel(int axis) const { return axis == 3 || axis == 4 ? m_PushLevels[axis - 3] : 0.0f; }

 private:
  static constexpr int kAxisCount = 6;
  enum EDescription { kDescribeFocused = 0, kDescribeCurrent = 1, kDescribeFocusedAnims = 2 };

  void DeleteStateIcons();
  void BindCurrentGroup();
  void UpdateCurrentIcons(const DriverAnimGraph& graph, const DriverAnimState& current);
  void UpdateProgress(const DriverAnimState* current, const DriverAnimState* next);
  void StyleIcon(AnimationIcon* icon, const DriverAnimState& state, const DriverAnimState* focused) const;
  std::string Describe(const DriverAnimState* state, EDescription kind) const;
  void UpdateReadOuts();
  void ForceState(AnimationIcon* icon, int mode);
  void SetConnected(bool connected);
  void SetText(IUIText* text, const std::string& value) const;
  DriverAnimState* StateOf(const AnimationIcon* icon) const;
  void PushRider(int axis, float value);

  AnimationIcon* m_IconTemplate = nullptr;
  std::vector<AnimationIcon*> m_StateIcons;
  IUIImage* m_CursorImage = nullptr;
  DriverAnimGraph* m_Graph = nullptr;
  IUIText* m_TitleText = nullptr;
  IUIText* m_CurrentStateText = nullptr;
  IUIText* m_FocusedStateText = nullptr;
  IUIText* m_AnimInfoText = nullptr;
  AnimationIcon* m_FocusedIcon = nullptr;
  UIButton* m_AnimInfoButton = nullptr;
  UIButton* m_RiderControlButton = nullptr;
  int m_RiderId = 0;
  int m_TestMode = kInitialTestMode;
  bool m_Connected = true;
  IUIGroup* m_CurrentGroup = nullptr;
  AnimationIcon* m_CurrentIcon = nullptr;
  AnimationIcon* m_NextIcon = nullptr;
  IUIText* m_ProgressText = nullptr;
  IUIText* m_StartText = nullptr;
  IUIText* m_LengthText = nullptr;
  UIOptionSlider* m_ProgressSlider = nullptr;
  IUIText* m_SpeedText = nullptr;
  UIOptionSlider* m_SpeedSlider = nullptr;
  IUIText* m_AxisLeftText = nullptr;
  IUIText* m_AxisRightText = nullptr;
  IUIText* m_InputText = nullptr;
  float m_Axes[kAxisCount] = {};
  float m_PushLevels[2] = {};
};
