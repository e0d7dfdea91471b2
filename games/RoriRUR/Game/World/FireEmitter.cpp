#include "games/RoriRUR/Game/World/FireEmitter.h"

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTIGameScript<FireEmitter> FireEmitter::s_RTTI("FireEmitter", FireEmitter::kClassId, &FireEmitter::RegisterFields,
                                                 &FireEmitterCore::s_RTTI);

void FireEmitter::RegisterFields() {
  RTTIFields<FireEmitter> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&FireEmitter::bDontDamageAI, "bDontDamageAI", "f:EDIT;c:FireEmitter;d:Is damage given to AI;")
      .Compress<bool>(4, false, true, 2, "bool");
}

void FireEmitter::ApplyFireDamage(Actor* actor, float amount, const vec3& position, bool direct) {
  if (bDontDamageAI && actor && actor->IsNewAI()) direct = false;
  FireEmitterCore::ApplyFireDamage(actor, amount, position, direct);
}

void FireEmitter::Save(ISaveFile* file) {
  FireEmitterCore::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  chunk.GetChunk()->WriteBool(bDontDamageAI);
}

void FireEmitter::Load(ISaveFile* file) {
  FireEmitterCore::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  bDontDamageAI = chunk.GetChunk()->ReadBool();
}
