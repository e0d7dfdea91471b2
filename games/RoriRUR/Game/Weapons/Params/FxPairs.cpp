/*
 * Turns a base name into effect handles and those handles into running instances, with 0 as the
 * mark of failure at both stages. The Load functions derive file names from the base, ask the
 * definitions manager for handles and note the names of files that loaded. The Start functions
 * take the handles and an FxPlacement and give back instance handles. A sequence takes precedence
 * over pairs in loading and in starting alike.
 */
#include "games/RoriRUR/Game/Weapons/Params/FxPairs.h"

#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/media/fx_manager.h"

namespace {

void AddName(FxResourceList* resources, const std::string& name) {
  // A null list is allowed, for callers that do not collect file names.
  if (resources && !name.empty()) resources->push_back(qrv::string(name.c_str()));
}

// A world point has no parent to be relative to: the point is where it shows.
int StartOne(IFXManager& manager, int emitter, int particle, const FxPlacement& where) {
  // An element counts only with a parent: parent 0 with element 3 takes the plain call, as does
  // parent 5 with element -1.
  const int instance = where.parentId != 0 && where.element >= 0
                           ? manager.CreateAttachedOnElement(where.parentId, where.element, emitter, particle)
                           : manager.CreateAttached(where.parentId, emitter, particle);
  if (instance != 0) manager.PlaceAttached(instance, where.position, where.direction, vec3(0.0f, 1.0f, 0.0f));
  return instance;
}

}  // namespace

FxPairList::Pair LoadFxPair(const std::string& base, FXDefsManager* defs, FxResourceList* resources) {
  FxPairList::Pair pair;
  if (base.empty() || !defs) return pair;
  const std::string emitter = GetEmiterFxName(base);
  const std::string particle = GetParticleFxName(base);
  pair.emitter = defs->LoadEmitterDef(emitter);
  pair.particle = defs->LoadParticleDef(particle);
  // The pair is returned even when half of it loaded, for example emitter 7 with particle 0, so
  // callers test both handles before they keep it.
  if (pair.emitter != 0 && pair.particle != 0) {
    AddName(resources, emitter);
    AddName(resources, particle);
  }
  return pair;
}

int LoadFxSequence(const std::string& base, FxResourceList* resources, FXDefsManager* defs) {
  if (base.empty() || !defs) return 0;
  const std::string file = GetSequenceFxName(base);
  const int handle = defs->LoadSequenceDef(file);
  if (handle != 0) AddName(resources, file);
  return handle;
}

int LoadFxTrace(const std::string& base, FxResourceList* resources, FXDefsManager* defs) {
  if (base.empty() || !defs) return 0;
  const std::string file = GetTraceFxName(base);
  const int handle = defs->LoadTraceDef(file);
  if (handle != 0) AddName(resources, file);
  return handle;
}

void LoadFxSequenceOrPair(FXDefsManager* defs, FxPairList& list, const std::string& base, FxResourceList* resources) {
  // The list is emptied before anything can fail, so a reused list never keeps handles of its
  // former effect.
  list.Clear();
  list.sequence = LoadFxSequence(base, resources, defs);
  if (list.sequence != 0) return;
  const FxPairList::Pair pair = LoadFxPair(base, defs, resources);
  if (pair.emitter != 0 && pair.particle != 0) list.pairs.push_back(pair);
}

void LoadFxPairs(FxPairList& list, FXDefsManager* defs, const std::string& base,
                 const std::vector<const char*>* suffixes, FxResourceList* resources) {
  list.Clear();
  list.sequence = LoadFxSequence(base, resources, defs);
  if (list.sequence != 0 || !suffixes) return;
  for (const char* suffix : *suffixes) {
    const FxPairList::Pair pair = LoadFxPair(base + suffix, defs, resources);
    // Pairs that fail are skipped without a gap, so a place in the list does not tell the suffix:
    // if the first of two suffixes fails, the second one's pair is at index 0.
    if (pair.emitter != 0 && pair.particle != 0) list.pairs.push_back(pair);
  }
}

int StartFxPair(IFXManager* manager, int emitter, int particle, const FxPlacement& where) {
  if (!manager || emitter == 0 || particle == 0) return 0;
  return StartOne(*manager, emitter, particle, where);
}

int StartFxSequence(int sequence, IFXManager* manager, const FxPlacement& where) {
  if (!manager || sequence == 0) return 0;
  // A sequence takes the parent and the position alone; the direction and the element of the
  // placement have no effect on it.
  return manager->CreateSequence(sequence, where.parentId, &where.position);
}

void StartFxPairs(const FxPairList& list, const FxPlacement& where, std::vector<int>* started, bool append,
                  IFXManager* manager) {
  // The size comes from Count, which is 1 for a sequence and otherwise the number of pairs,
  // matching the stores below; slot would run past the end if the two rules drifted apart. With
  // three pairs of which the second fails, the result has the form {a, 0, b}, so index and pair
  // still correspond.
  if (started && !append) started->assign(static_cast<size_t>(list.Count()), 0);
  size_t slot = 0;
  auto store = [&](int instance) {
    if (!started) return;
    if (append) {
      started->push_back(instance);
    } else {
      (*started)[slot++] = instance;
    }
  };
  if (list.sequence != 0) {
    store(StartFxSequence(list.sequence, manager, where));
    return;
  }
  for (const FxPairList::Pair& pair : list.pairs) store(StartFxPair(manager, pair.emitter, pair.particle, where));
}

void StartFxPairsScaled(IFXManager* manager, const FxPairList& list, const vec3& position, const vec3& direction,
                        float value) {
  if (!manager) return;
  // The parent id stays 0 by default, which is what makes the position a world point.
  FxPlacement where;
  where.position = position;
  where.direction = direction;
  std::vector<int> started;
  StartFxPairs(list, where, &started, false, manager);
  for (const int instance : started) {
    // Failed starts left a 0 in the vector and are passed over; a sequence's instance gets the
    // value just as a pair's does.
    if (instance != 0) manager->SetAttachedParameter(instance, value);
  }
}
