/*
 * Turns abstract animation numbers into clip ids of one model, then plays, stops and times those
 * clips. Init has to run first: it binds the AI, finds the element ids, sizes the table and lets
 * the derived kind fill it through BuildAnimTable. Tables are cached per mesh name for the whole
 * process, and each set keeps its own copy, so plays and duration queries read the copy and not
 * the cache. Speeds and durations both take in the AI's speed factor and its skill preset.
 */
#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"

#include <cmath>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/SkillPreset.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

CRTTI AIAnimations::s_RTTI("AIAnimations", AIAnimations::kClassId, &NoRTTIFields, nullptr, nullptr, nullptr, false,
                           true, sizeof(AIAnimations));

namespace {
// A std::map keeps references to its tables valid while others are added, so callers may hold one
// until the cache is cleared.
std::map<std::string, AIAnimations::MeshTable>& MeshCache() {
  static std::map<std::string, AIAnimations::MeshTable> cache;
  return cache;
}

float SkillSpeedOf(const NewAI& ai) {
  const SkillPreset* skill = ai.GetSkillPreset();
  return skill ? skill->m_MovementSpeedMod : 1.0f;
}
}  // namespace

void AIAnimations::Init(NewAI* ai, int unused, const char* mainElement, const char* secondElement,
                        const char* thirdElement) {
  (void)unused;
  m_AI = ai;
  m_MainElementName = mainElement ? mainElement : "";
  m_SecondElementName = secondElement ? secondElement : "";
  m_ThirdElementName = thirdElement ? thirdElement : "";
  m_MainElementId = ai ? ai->GetElementID(m_MainElementName.c_str()) : -1;
  m_SecondElementId = ai ? ai->GetElementID(m_SecondElementName.c_str()) : -1;
  m_ThirdElementId = ai ? ai->GetElementID(m_ThirdElementName.c_str()) : -1;
  // The element ids and the full-length table must be ready before BuildAnimTable, since filling
  // drops numbers that lie beyond the table's size.
  m_CurrentElementId = m_MainElementId;
  m_AnimTable.clear();
  for (int i = 0; i < GetAnimCount(); ++i) m_AnimTable.push_back(-1);
  if (ai) BuildAnimTable(ai->GetMeshName());
}

int AIAnimations::PlayAnim(int number, int mode, bool loop, float startFrame, const char* element) {
  (void)mode;  // the stand-in plays every clip one way
  const int entry = GetAnimId(number);
  if (entry < 0 || !m_AI) return -1;
  int id = entry;
  // A named element takes its own clip, looked up by the animation's name, but the number must
  // still have an entry in the table.
  if (element && *element) id = m_AI->GetAnimIDOfElement(m_AI->GetElementID(element), GetAnimName(number).c_str());
  m_AI->SetCurrentAnimId(id);
  if (!ModelPlayAnim(m_AI, id, "", loop, startFrame, -1.0f)) return -1;
  m_AI->SetAnimSpeedFast(m_AI->GetAnimFreq(id) * m_AI->GetAnimSpeedFactor() * SkillSpeedOf(*m_AI));
  return id;
}

void AIAnimations::StopAnimLoop(const char* element) {
  if (!m_AI) return;
  int id = -1;
  if (element && *element)
    id = m_AI->GetElementID(element);
  else if (!m_MainElementName.empty())
    id = m_MainElementId;
  m_AI->IModelObject::StopAnimLoop(id, true);
}

int AIAnimations::GetAnimId(int number) const {
  return number >= 0 && number < static_cast<int>(m_AnimTable.size()) ? m_AnimTable[static_cast<uint32_t>(number)]
                                                                       : -1;
}

float AIAnimations::GetAnimDuration(int number, float startFrame) const {
  return GetAnimIdDuration(GetAnimId(number), startFrame);
}

float AIAnimations::GetAnimIdDuration(int id, float startFrame) const {
  if (!m_AI) return 0.0f;
  const float frames = std::fabs(m_AI->GetLastFrame(id) - m_AI->GetFirstFrame(id));
  // Also keeps the division below from running with a zero frame count.
  if (frames == 0.0f) return 0.0f;
  const float length = m_AI->GetAnimLength(id);
  // The start frame counts from the clip's first frame. A 2 second clip over frames 10 to 50 has
  // 40 frames; from start frame 10 it lasts 2 * (1 - 10/40) = 1.5 seconds, and 1 second at a
  // combined speed of 1.5.
  return length * (1.0f - startFrame / frames) / (m_AI->GetAnimSpeedFactor() * SkillSpeedOf(*m_AI));
}

float AIAnimations::GetNamedAnimDuration(const char* name, float startFrame) const {
  return m_AI ? GetAnimIdDuration(m_AI->IModelObject::GetAnimID(name), startFrame) : 0.0f;
}

const AIAnimations::MeshTable* AIAnimations::FindCachedMesh(const char* meshName) {
  const auto found = MeshCache().find(meshName ? meshName : "");
  return found == MeshCache().end() ? nullptr : &found->second;
}

AIAnimations::MeshTable& AIAnimations::AddCachedMesh(const char* meshName) {
  return MeshCache()[meshName ? meshName : ""];
}

void AIAnimations::ClearAnimCache() { MeshCache().clear(); }

size_t AIAnimations::CachedMeshCount() { return MeshCache().size(); }

// Numbers the cached table lacks keep the value they had, which is -1 straight after Init.
void AIAnimations::CopyCachedTable(const MeshTable& table) {
  for (const auto& [number, id] : table)
    if (number >= 0 && number < static_cast<int>(m_AnimTable.size())) m_AnimTable[static_cast<uint32_t>(number)] = id;
}

void AIAnimations::BuildTableFromNames(const char* meshName) {
  if (const MeshTable* cached = FindCachedMesh(meshName)) {
    CopyCachedTable(*cached);
    return;
  }
  MeshTable& table = AddCachedMesh(meshName);
  for (int number = 0; number < GetAnimCount() && m_AI; ++number)
    table[number] = m_AI->GetAnimID(nullptr, GetAnimName(number).c_str());
  CopyCachedTable(table);
}

int AnimIdOf(const NewAI* ai, int number) {
  const AIAnimations* set = ai ? ai->GetAnimations() : nullptr;
  return set ? set->GetAnimId(number) : -1;
}
