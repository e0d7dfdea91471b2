#pragma once
// The developer's free-flying camera: keyboard, mouse and joystick flight,
// following a model at a kept offset, picking and stepping through the
// models in view, depth of field with automatic focus, and the pose stored
// beside a screenshot. Its state goes into saves.

#include <bitset>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Object/Camera.h"
#include "platform/engine/physics/collision_world.h"

class ModelObject;
class IUIText;

class FreeCamera : public Camera, public ILaserPointerCamera {
 public:
  static constexpr int kClassId = 0x20001;
  static constexpr int kSaveChunkId = 124;
  static constexpr float kMinFov = 0.1f;
  static constexpr float kMaxFov = 175.0f;
  // The Windows virtual key that narrows the info display to the object
  // under the crosshair.
  static constexpr int VK_NONCONVERT = 0x1D;
  static constexpr const char* kInfoTextName = "ObjectNameWindow";
  static constexpr const char* kTraceDecalTexture = "t_trace_Snow.dds";
  static CRTTIGameScript<FreeCamera> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetLookOffset(float x, float y, float z) { m_LookOffset = vec3(x, y, z); }
  virtual void SetFollowElement(const char* name);
  virtual void ResolveFollowElement();
  static FreeCamera* GetInstance(ILevel* module);
  void CopyFromCamera(IBaseCamera* camera) override;
  virtual void SuspendInput();
  virtual void ResumeInput();
  bool IsInputSuspended() const { return m_InputSuspended; }
  virtual void SetPosition(float x, float y, float z);
  virtual void LevelView();
  virtual void SelectInFrustum(const std::vector<int>& classIds);
  virtual void ClearSelection();
  virtual void SelectCurrent();
  virtual void Highlight();
  virtual void Unhighlight();
  virtual void UpdateHighlight();
  virtual void SelectPrevious();
  virtual void SelectNext();
  // Refuses a name that would leave the screenshot folder.
  virtual bool LoadScreenshotPose(const char* name);
  virtual void RefreshInfo();
  virtual void ShowObjectInfo(bool show, int flags);
  void SetLaserOwner(IGSObject* owner) override;
  IGSObject* GetLaserOwner() const override { return m_LaserOwner; }
  virtual void CreateLaser();
  virtual void UpdateLaser();
  virtual void ReleaseLaser();
  bool HasLaser() const override;
  void ForgetPickedModels() override;
  virtual void GetAimPoint(vec3& out);
  virtual bool PickAtCrosshair(bool keepOffset);
  // The UI level hosting the info texts, made once in the given module.
  static ILevel* GetInfoLevel(ILevel* module);
  // The Windows key-state query: the high bit set while the key is down.
  static short GetKeyState(int virtualKey);

  void OnCreate() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  bool OnInputKey(int key, bool down) override;
  bool OnInputMouseAxis(int axis, float value) override;
  bool OnInputJoyAxis(int pad, int axis, float value) override;
  void OnDestroy() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  ModelObject* m_FollowModel = nullptr;
  int m_FollowElement = -1;
  std::string m_FollowElementName;
  vec3 m_LookOffset, m_FollowOffset;
  int m_MoveForward = 0, m_MoveSide = 0, m_MoveUp = 0;
  int m_JoyYawRate = 0, m_JoyPitchRate = 0;
  int m_RollInput = 0, m_FovInput = 0;
  float m_MouseUp = 0.0f, m_MouseSide = 0.0f, m_JoySpeed = 1.0f;
  float m_YawAccum = 0.0f, m_PitchAccum = 0.0f, m_Roll = 0.0f;
  float m_Speed = 500.0f, m_Fov = 60.0f, m_MouseSensitivity = 2.0f;
  float m_CruiseSide = 0.0f, m_CruiseUp = 0.0f, m_CruiseForward = 0.0f, m_CruiseStep = 100.0f;
  float m_TurnRatePitch = 0.0f, m_TurnRateYaw = 0.0f, m_TurnStep = 0.05f;
  float m_LastClock = 0.0f;
  bool m_MouseMoves = false, m_InputSuspended = false;
  std::vector<ModelObject*> m_Selection;
  int m_SelectionIndex = 0;
  bool m_SelectionMode = false;
  ModelObject* m_Selected = nullptr;
  ModelObject* m_Highlighted = nullptr;
  float m_HighlightTime = 0.0f;
  // The ids the picked models had when last seen live: a model can go with
  // any frame (a wreck cleared, a piece broken off), and the camera must let
  // go of it without touching it.
  std::unordered_map<const ModelObject*, int> m_PickedIds;
  bool m_DofOn = false;
  float m_DofDistance = 0.0f, m_DofNear = 0.5f, m_DofFar = 1.5f, m_DofPower = 1.0f;
  bool m_TraceOn = false;
  // DIK_C held: the coarse box of the model under the crosshair is lit.
  bool m_ShowCoarseBox = false;
  std::vector<int> m_CoarseBoxIds;
  bool m_ShowElementBoxes = false, m_ShowHulls = false;
  std::vector<int> m_ElementBoxIds, m_HullIds, m_SimpleObjectIds;
  // Each object's debug label, made once for the info display: (object id, label id).
  std::vector<std::pair<int, int>> m_DebugTextIds;
  int m_InfoFlags = 0, m_InfoShown = 0;
  vec3 m_InfoPosition, m_InfoForward;
  float m_InfoRadius = 1500.0f;
  IGSObject* m_LaserOwner = nullptr;
  IGSObject* m_LaserPointer = nullptr;
  int m_LaserPointerId = 0;
  float m_LaserRange = 15000.0f, m_LaserDrop = -5.0f, m_LaserAhead = -10.0f;
  float m_LaserBobA = 0.2f, m_LaserBobB = 0.0f;
  std::string m_AimName;
  int m_TraceDecal = -1;
  bool m_ModifierLShift = false, m_ModifierRShift = false;
  bool m_ModifierRCtrl[2] = {false, false};
  bool m_ModifierRAlt[2] = {false, false};
  // The keys whose press the camera kept from the others.
  std::bitset<256> m_KeysTaken;

 private:
  bool IsHeld(int key) const;
  void LetGoOfGoneModels();
  bool ShiftHeld() const { return IsHeld(42) || IsHeld(54); }
  void HandleKey(int key, bool down);
  void PressMovementKey(int key);
  void ReleaseMovementKey(int key);
  void ToggleDepthOfField();
  void ToggleSelectionMode(int key);
  void RegisterInput();
  void UnregisterInput();
  ModelObject* ModelUnderCrosshair() const;
  void RefreshCoarseBoxes();
  void ClearCoarseBoxes();
  void Turn(const vec3& axis, float degrees);
  // The nearest hit of a view trace over the given masks, false for none.
  bool NearestViewHit(float length, std::initializer_list<uint32_t> masks, SCollision& hit) const;
  IGSObject* LiveLaserPointer() const;
  void RefreshElementBoxes();
  void ClearElementBoxes();
  void RefreshHulls();
  void ClearHulls();
  void HideInfoTexts();
  void UpdateDepthOfField();
  void UpdateTraceDecal();
};
