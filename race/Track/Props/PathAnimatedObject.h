#pragma once
// Scenery that travels a chain of path nodes: it steers smoothly from node
// to node, eases towards each node's speed, faces its way, turns towards
// each node or spins about a node's axis, runs each node's actions on
// arrival, and loops, stops or jumps back at the end of the chain. Level
// actions start, stop and resume it; the editor previews it.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Action.h"

class PathNode : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x2817B;
  static CRTTIGameScript<PathNode> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  PathNode();

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) override;
  void OnEditorObjectAdd(IGSObject* added, bool flag) override;

  // Taken from the world transform: nodes do not turn in the game.
  void RefreshOrientation();
  const vec4& GetOrientation() const { return m_Orientation; }

  PathNode* m_Next = nullptr;
  PathNode* m_Previous = nullptr;
  float m_SpeedAtNode = 500.0f;
  ActionList m_OnReach;
  float m_RotationSpeed = 90.0f;
  vec3 m_RotationAxis{1.0f, 0.0f, 0.0f};
  bool m_IsRotationEnabled = false;

 private:
  vec4 m_Orientation{0.0f, 0.0f, 0.0f, 1.0f};
};

struct EPathObjectState {
  enum TYPE { Looped = 1, Single = 2, SingleAndDie = 3, LoopedWithRestart = 4 };
};

class PathAnimatedObject : public ModelObject, public iact_Invoke, public iact_StartStop {
 public:
  static constexpr int kClassId = 0x2817C;
  static constexpr int kSaveChunkId = 1043;
  static constexpr float kReachDistance = 150.0f;

  static CRTTIGameScript<PathAnimatedObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void ResetPath();
  void Invoke() override;
  void Start() override;
  void Stop() override;
  void Toggle() override;

  void OnCreate() override;
  void OnFrame() override { Step(false); }
  void OnDeactivateOnModule() override;
  void OnUpdateEditorAttributes() override;
  void OnTestEditor() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // One frame of travel; `simulated` for the editor's preview, which runs no
  // node actions and never stops the object.
  void Step(bool simulated);

  bool IsRunning() const { return m_Running; }
  bool IsFinished() const { return m_Finished; }
  PathNode* GetTarget() const { return m_Target; }
  PathNode* GetLastNode() const { return m_LastNode; }
  float GetSpeed() const { return m_Speed; }
  const vec3& GetDirection() const { return m_Direction; }
  const vec4& GetOrientation() const { return m_Orientation; }

  bool m_IsFacing = false;
  bool m_IsAnimated = false;
  bool m_IsBackwards = false;
  PathNode* m_FirstWaypoint = nullptr;
  EPathObjectState::TYPE m_State = EPathObjectState::Looped;
  bool m_IsTesting = false;

 private:
  PathNode* FindLastNode() const;
  bool IsOnChain(const PathNode* node) const;
  bool IsChainEnd(const PathNode* node) const;
  PathNode* OtherEnd() const { return m_IsBackwards ? m_LastNode : m_FirstWaypoint; }
  void AimAt(const vec3& from, const PathNode* node);
  void ReadStartTransform();
  void PutBackToStart();
  void ResetPreview();
  void RestartFromOtherEnd();
  void Orient(const PathNode& target, const vec3& oldPosition, const vec3& newPosition, float dt);
  void Place(const vec3& position);

  PathNode* m_LastNode = nullptr;
  PathNode* m_Target = nullptr;
  float m_Speed = 500.0f;
  vec3 m_Direction{0.0f, 0.0f, 1.0f};
  vec4 m_Orientation{0.0f, 0.0f, 0.0f, 1.0f};
  vec3 m_StartPosition;
  vec4 m_StartOrientation{0.0f, 0.0f, 0.0f, 1.0f};
  vec3 m_StartScale{1.0f, 1.0f, 1.0f};
  bool m_Running = true;
  bool m_Finished = false;
  bool m_TestRunning = false;
};
