#pragma once
// The arrow at the screen edge that points at a target out of view (the next
// arena gate, the flag or its carrier), with the distance in metres on the
// side away from the edge, an icon that grows as the target comes round to
// the front, and a success group played when a target is hit.

#include "foundation/Math/MathTypes.h"
#include "race/HUD/HUDComponent.h"

class IBaseCamera;

class HUDArenaPointer : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28065;
  static constexpr int kHudIndex = 55;
  static CRTTIGameScript<HUDArenaPointer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDArenaPointer() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;

  virtual void ShowPointer();
  // The target's world position and its distance in metres.
  virtual void UpdatePointer(const vec3& target, float distance);
  virtual void ShowFlagIcon();
  virtual void ShowSuccess();

  // The pointer's size, the flag race's and the developer keys' to set.
  void SetPointerScale(float scale) { m_PointerScale = scale; }
  float GetPointerScale() const { return m_PointerScale; }
  float GetArrowAngle() const { return m_ArrowAngle; }
  float GetIconSize() const { return m_IconSize; }
  bool IsOnRightSide() const { return m_RightSide; }
  bool IsTargetInView() const { return m_TargetInView; }

  IUIText* GetDistanceLeft() const { return m_DistanceLeft; }
  IUIText* GetDistanceRight() const { return m_DistanceRight; }
  IUIGroup* GetGroup() const { return m_Group; }
  IUIGroup* GetSuccessGroup() const { return m_SuccessGroup; }
  IUIImage* GetFlagIcon() const { return m_IconFlag; }
  IUIImage* GetOpponentIcon() const { return m_IconOpponent; }

  // The arrow's goal angle for a point at (i, j) of the screen's half
  // extents from its centre: 0 straight below, pi straight above.
  static float GoalAngle(float i, float j);
  // The angle turned towards the goal by at most `rate`, the short way.
  static float TurnTowards(float angle, float goal, float rate);
  // Where the group goes from `from` on its way to `to` in one update.
  static vec3 GlideStep(const vec3& from, const vec3& to);

 private:
  void TurnArrow(const vec3& target, const vec3& screen, const IBaseCamera& camera, float width, float height);
  void PlaceDistanceText(IUIText* text, const vec3& home, bool visible, float pointerY, float height) const;

  IUIText* m_DistanceLeft = nullptr;
  IUIText* m_DistanceRight = nullptr;
  IUIGroup* m_Group = nullptr;
  IUIGroup* m_SuccessGroup = nullptr;
  IUIImage* m_IconFlag = nullptr;
  IUIImage* m_IconOpponent = nullptr;
  vec3 m_DistanceLeftHome;
  vec3 m_DistanceRightHome;
  float m_PointerScale = 1.0f;
  float m_ArrowAngle = 0.0f;
  float m_IconSize = 0.0f;
  bool m_RightSide = true;
  bool m_TargetInView = true;
};
