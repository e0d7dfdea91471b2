/*
 * Gives each animal species a list of sixteen clip names and turns it into the clip ids of the
 * body's mesh. The base's Init reaches a species through BuildAnimTable and LoadAnimations, which
 * hands that species' list to LoadSpeciesClips. There the model is asked only if the mesh has no
 * cached table yet; otherwise the cached ids are copied. Position in a list is the animation
 * number, so the lists, the short names and the enumeration must keep the same order.
 */
#include "games/RoriRUR/Game/AI/Animation/AIAnimationsAnimal.h"

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"

CRTTINative<AIAnimationsAnimal> AIAnimationsAnimal::s_RTTI("AIAnimationsAnimal", AIAnimationsAnimal::kClassId,
                                                           &NoRTTIFields, &AIAnimations::s_RTTI);
CRTTINative<AIAnimationsHare> AIAnimationsHare::s_RTTI("AIAnimationsHare", AIAnimationsHare::kClassId, &NoRTTIFields,
                                                       &AIAnimationsAnimal::s_RTTI);
CRTTINative<AIAnimationsWolfBeast> AIAnimationsWolfBeast::s_RTTI("AIAnimationsWolfBeast",
                                                                 AIAnimationsWolfBeast::kClassId, &NoRTTIFields,
                                                                 &AIAnimationsAnimal::s_RTTI);
CRTTINative<AIAnimationsElephant> AIAnimationsElephant::s_RTTI("AIAnimationsElephant", AIAnimationsElephant::kClassId,
                                                               &NoRTTIFields, &AIAnimationsAnimal::s_RTTI);

namespace {

// Every name with "AGGRESION" writes it with one S, as the level files do.
const qrv::string kAnimalAnimNames[kAnimalAnimationCount] = {
    "A_IDLE",           "A_IDLE_ALT",           "A_IDLE_LOOK",        "A_WALK",
    "A_WALK_RIGHT",     "A_WALK_LEFT",          "A_AGGRESION_IDLE",   "A_AGGRESION_IDLE_ALT",
    "A_AGGRESION_WALK", "A_AGGRESION_WALK_RIGHT", "A_AGGRESION_WALK_LEFT", "A_AGGRESION_RUN",
    "A_AGGRESION_ATTACK", "A_AGGRESION_ATTACK_ALT", "A_HIT",          "A_DEATH"};

// Several numbers may share a clip: 8 (aggressive walk) and 11 (aggressive run) both give
// Hare_Run, while attack, hit and death fall back to Hare_Stand.
constexpr const char* kHareClips[kAnimalAnimationCount] = {
    "Hare_Stand", "Hare_Stand", "Hare_Stand", "Hare_Forward", "Hare_Rotate_R", "Hare_Rotate_L",
    "Hare_Stand", "Hare_Stand", "Hare_Run",   "Hare_Stand",   "Hare_Stand",    "Hare_Run",
    "Hare_Stand", "Hare_Stand", "Hare_Stand", "Hare_Stand"};

constexpr const char* kWolfClips[kAnimalAnimationCount] = {"idle",
                                                           "idle_smell",
                                                           "idle_look",
                                                           "walk",
                                                           "walk_rotate_right",
                                                           "walk_rotate_left",
                                                           "aggression_idle",
                                                           "aggression_idle2",
                                                           "aggression_walk",
                                                           "aggression_walk_rotate_right",
                                                           "aggression_walk_rotate_left",
                                                           "aggression_run",
                                                           "aggression_attack",
                                                           "aggression_attack_end",
                                                           "aggression_hit",
                                                           "aggression_death"};

// Number 14 (hit) has a clip of its own here, while attack and death use the standing one.
constexpr const char* kElephantClips[kAnimalAnimationCount] = {
    "Elephant_Stand", "Elephant_Stand", "Elephant_Stand",  "Elephant_Walk",  "Elephant_RotateR", "Elephant_RotateL",
    "Elephant_Stand", "Elephant_Stand", "Elephant_Run",    "Elephant_Stand", "Elephant_Stand",   "Elephant_Run",
    "Elephant_Stand", "Elephant_Stand", "Elephant_ShotR",  "Elephant_Stand"};

// Counts tables filled, not single names: one mesh read for the first time adds 1, although
// sixteen names are looked up. The count is shared by all species and is not reset when the cache
// is cleared.
int g_ClipLookups = 0;

}  // namespace

qrv::string GetAnimalAnimationName(int index) {
  // The check keeps an index from outside, such as -1 or 16, from reading past the name table.
  if (index < 0 || index >= kAnimalAnimationCount) return qrv::string("<Unknown value>");
  return kAnimalAnimNames[index];
}

int AIAnimationsAnimal::GetClipLookupCount() { return g_ClipLookups; }

// Taking the list as a reference to an array of exactly sixteen makes a list of another length
// fail to compile. The cache key is the mesh name alone, so the first set to load a mesh settles
// the ids for later sets on the same mesh.
void AIAnimationsAnimal::LoadSpeciesClips(const char* meshName, const char* const (&clips)[kAnimalAnimationCount]) {
  if (const MeshTable* cached = FindCachedMesh(meshName)) {
    CopyCachedTable(*cached);
    return;
  }
  // Leaving before AddCachedMesh matters: an empty table stored here would count as a hit for the
  // next body with this mesh.
  if (!m_AI) return;
  ++g_ClipLookups;
  // The reference points into the cache itself, so filling it below is what stores the ids for
  // later bodies.
  MeshTable& table = AddCachedMesh(meshName);
  for (int index = 0; index < kAnimalAnimationCount; ++index)
    table[index] = m_AI->IModelObject::GetAnimID(clips[index]);
  CopyCachedTable(table);
}

void AIAnimationsHare::LoadAnimations(const char* meshName) { LoadSpeciesClips(meshName, kHareClips); }
void AIAnimationsWolfBeast::LoadAnimations(const char* meshName) { LoadSpeciesClips(meshName, kWolfClips); }
void AIAnimationsElephant::LoadAnimations(const char* meshName) { LoadSpeciesClips(meshName, kElephantClips); }
