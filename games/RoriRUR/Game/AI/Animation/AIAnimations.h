#pragma once
// An AI's animation set: the animation numbers AI code speaks in (one
// enumeration per kind of body) turned into clip ids of one model, and the
// plays, loop stops and durations of those clips on the AI's model. Kinds
// of body derive from it and name their animations; the translation of
// names into ids is made once per mesh and shared through a process-wide
// cache that lives until the game clears it at a level's end.

#include <map>
#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "platform/engine/core/rtti.h"

class NewAI;
class AIMotionState;

class AIAnimations : public CRTTIObject {
 public:
  static constexpr int kClassId = 0x2210E;
  // Animation number to clip id, for one mesh.
  using MeshTable = std::map<int, int>;

  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AIAnimations() = default;
  ~AIAnimations() override = default;

  // Binds the set to the AI's model, finds the three elements and fills the
  // table for the model's mesh (every entry -1 first).
  virtual void Init(NewAI* ai, int unused, const char* mainElement, const char* secondElement,
                    const char* thirdElement);
  virtual void BuildAnimTable(const char* meshName) = 0;
  virtual void SelectMotionAnimation(const AIMotionState& motion) = 0;
  virtual qrv::string GetAnimName(int number) const = 0;
  virtual int GetAnimCount() const = 0;
  virtual int GetTableSize() const { return GetAnimCount(); }
  // What names played by name on this set begin with ("" unless a kind says).
  virtual const char* GetNamePrefix() const { return ""; }

  // The engine's play handle, -1 when the mesh has no clip of the number.
  int PlayAnim(int number, int mode, bool loop, float startFrame, const char* element);
  void StopAnimLoop(const char* element);
  // -1 outside the table.
  int GetAnimId(int number) const;
  // Seconds from the start frame to the clip's end at the AI's speeds; 0
  // for a clip without frames (or none).
  float GetAnimDuration(int number, float startFrame) const;
  float GetAnimIdDuration(int id, float startFrame) const;
  float GetNamedAnimDuration(const char* name, float startFrame) const;

  // The process-wide cache of per-mesh tables.
  static const MeshTable* FindCachedMesh(const char* meshName);
  // The (empty) table a kind fills for a mesh it reads first.
  static MeshTable& AddCachedMesh(const char* meshName);
  static void ClearAnimCache();
  static size_t CachedMeshCount();
  void CopyCachedTable(const MeshTable& table);
  // The pattern every kind follows: copy the cached table of the mesh, or
  // look each of the kind's names up on the model once and cache them.
  void BuildTableFromNames(const char* meshName);

  NewAI* GetAI() const { return m_AI; }
  int GetMainElement() const { return m_MainElementId; }
  int GetCurrentElement() const { return m_CurrentElementId; }

 protected:
  qrv::vector<int32_t> m_AnimTable;
  NewAI* m_AI = nullptr;
  qrv::string m_MainElementName;
  int m_MainElementId = -1;
  qrv::string m_SecondElementName{"Spine"};
  int m_SecondElementId = -1;
  qrv::string m_ThirdElementName;
  int m_ThirdElementId = -1;
  int m_CurrentElementId = -1;
};

// -1 when the AI has no animation set.
int AnimIdOf(const NewAI* ai, int number);
