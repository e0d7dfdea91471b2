#pragma once
// Meshes and effects a level announces while it is built are made ready when
// its module starts and released when it ends, so nothing stalls when an
// object first shows. The work is done over process-wide lists.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class ILevel;

class GamePrecache : public GameObject {
 public:
  static constexpr int kClassId = 0x2003f;
  static CRTTIGameScript<GamePrecache> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

bool ContainsNoCase(const qrv::vector<qrv::string>& list, const char* name);
void PrecacheAddEmitterFx(const char* name);
void PrecacheAddParticleFx(const char* name);
void PrecacheAddMesh(const char* name);
// What objects queue as a level is built: a mesh (not with a resource pack
// loaded) and an effect's emitter and particle files, each name once.
void PrecacheMesh(const char* name);
void PrecacheEmitter(const char* effectName);
void PrecacheParticle(const char* effectName);
void PrecacheMeshAndSkin(ILevel* level, const char* meshName, const char* skinName);
void PrecacheCreateMeshes(ILevel* module);
void PrecacheDeleteMeshes();
void PrecacheDeleteMeshSkinModels();
void PrecacheLoadParticleFx();
void PrecacheReleaseParticleFx();
void PrecacheLoadEmitterFx();
void PrecacheReleaseEmitterFx();

// Read by tests: sizes of the process-wide lists.
struct PrecacheCounts {
  int meshNames;
  int emitterNames;
  int particleNames;
  int meshSkinPairs;
  int meshModels;
  int emitterHandles;
  int particleHandles;
};
PrecacheCounts GetPrecacheCounts();
