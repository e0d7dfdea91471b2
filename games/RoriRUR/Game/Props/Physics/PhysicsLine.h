#pragma once
// A rope drawn between two level objects (a telegraph wire between its
// poles): the engine hangs it as a chain of nodes from an element of each
// parent. Shots wear the node nearest the hit; a spent node kills the line
// and cuts it there, so each half hangs from one parent, or the line drops
// off one parent when the cut lies at an end. Rail is the static model the
// lines and the rail line stand on.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class Rail : public ModelObject {
 public:
  static constexpr int kClassId = 0x22E58;
  static constexpr uint32_t kRailControlFlag = 64;
  static constexpr uint32_t kRailClearedFlags = 1u | 8u | 32u | (1u << 30);

  static CRTTIGameScript<Rail> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
};

enum class EPhysicsLineQuality : int32_t {
  LOW = 3,
  NORMAL = 5,
  HIGH = 12,
  VERYHIGH = 24,
};

class PhysicsLine : public Actor {
 public:
  static constexpr int kClassId = 0x22E59;
  static constexpr int kSaveChunkId = 1272;
  static constexpr uint32_t kLineControlFlag = 1u << 20;
  // A line no longer than this dies where it is hit, uncut.
  static constexpr float kMinCutLength = 15.0f;
  // A cut this close to an end (in nodes) frees that end instead.
  static constexpr float kEndCutMargin = 0.2f;
  static constexpr float kEditorRebuildInterval = 0.1f;
  static constexpr const char* kHelperMesh = "PhysicsLine_helper.msh";
  static constexpr const char* kClothScript = "PhysicsLine.mpcloth";
  static constexpr const char* kEditorClothScript = "PhysicsLine_editor.mpcloth";

  struct SNode {
    float health = 0.0f;
    vec3 position;  // where the node was at its last hit
  };

  static CRTTIGameScript<PhysicsLine> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  PhysicsLine();

  // Hands the settings, the length and the ends to the engine's line.
  virtual void Rebuild();

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnUpdateEditorAttributes() override;
  void PostLoad() override;
  void SetupMeshPartClothes(bool recreate, bool enable) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  // "length=L nodes=N whole|cut parents=A,B".
  void DescribeState(std::string& out) override;
  // Chunk 1272 after the actor's own.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  const std::vector<SNode>& GetNodes() const { return m_aNodes; }
  int GetElem1() const { return m_nElem1; }
  int GetElem2() const { return m_nElem2; }
  bool IsCut() const { return m_Cut; }

  // Registered fields.
  ModelObject* p1AttachedToObject = nullptr;
  qrv::string s1AttachedToElem;
  ModelObject* p2AttachedToObject = nullptr;
  qrv::string s2AttachedToElem;
  qrv::string sMaterial{"PhysicsLine.mat"};
  float fTileLength = 10.0f;
  float fWidth = 10.0f;
  float fLength = -1.0f;
  float fStretchMul = 1.1f;
  EPhysicsLineQuality eQuality = EPhysicsLineQuality::NORMAL;

 private:
  void ResetNodes();
  void LookupElements();
  void ApplyLength();
  int NearestNode(const vec3& point) const;
  float CutParameter(int node, const vec3& point) const;
  void Cut(int node, const vec3& point);
  void DropEnd(int end);
  PhysicsLine* CreateOtherHalf();
  vec3 SampleAt(const std::vector<vec3>& nodes, float parameter) const;

  int m_nElem1 = -1;
  int m_nElem2 = -1;
  float m_fLastEditorRebuild = -1.0f;
  std::vector<SNode> m_aNodes;
  bool m_Cut = false;
};
