#pragma once
// An actor whose mesh moves as one mesh-part cloth of the engine, made from
// its own cloth definition, with up to four of its elements hooked to
// elements of parent objects or to the static environment: a flag on its
// pole, a wagon's reins.

#include <cstdint>
#include <string>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/ActorCloth.h"

class ModelObject;

class MeshCloth : public Actor {
 public:
  static constexpr int kClassId = 0x22E65;
  static constexpr int kSaveChunkId = 1318;
  static constexpr int kJointCount = 4;
  static constexpr int kClothKind = kClothAlways;
  static constexpr uint32_t kClothControlFlag = 1u << 20;
  static constexpr int kTraceCollType = 3;

  static CRTTIGameScript<MeshCloth> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MeshCloth();

  // The actor's cloth list holds this object's one cloth.
  const SActorClothDescription* LoadClothDescription(const char* script) override;
  int UpdateMeshPartCloth(int mode, const char* path, bool recreate, bool enable) override;

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) override;
  // "cloth=FILE standalone wind=W joints=ELEM>PARENT.ELEM,..." or "cloth=none".
  void DescribeState(std::string& out) override;
  // Chunk 1318 after the actor's own.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool HasJointElements() const;

  // Registered fields.
  qrv::string m_MpcScript;
  bool m_ResetMeshElementsPos = false;
  float m_StretchMul = 1.0f;
  float m_WindInfluence = 1.0f;
  qrv::string m_JointElem1, m_JointElem2, m_JointElem3, m_JointElem4;
  ModelObject* m_Parent1 = nullptr;
  ModelObject* m_Parent2 = nullptr;
  ModelObject* m_Parent3 = nullptr;
  ModelObject* m_Parent4 = nullptr;
  qrv::string m_Parent1Elem, m_Parent2Elem, m_Parent3Elem, m_Parent4Elem;

  // Hook k (0 to 3): the element, its parent and the parent's element.
  qrv::string& JointElem(int k);
  ModelObject*& Parent(int k);
  qrv::string& ParentElem(int k);

 private:
  void ResetToReferencePose();
  void DisableWakeUp();

  SActorClothDescription m_Cloths;
  bool m_AppliedReset = false;
};
