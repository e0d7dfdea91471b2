/*
 * Gets network play's models and effects loaded ahead of time, then acts on the server's answer to
 * the join. Creating the object queues the effects; PrecacheModels creates model objects and keeps
 * their ids in two process-wide lists, which ReleaseModelLists later empties.
 * CheckAnswerServerState ends the object's work one way or the other: StartGame has it deleted,
 * while any other answer shows an error and returns to the menu. Both outcomes stop the pending
 * timed calls first and do their last step at the end of the frame.
 */
#include "games/RoriRUR/Game/Network/PrecacheNet.h"

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/precache_services.h"

extern CRTTIInterface g_PrecacheNetInterface;
CRTTIInterface g_PrecacheNetInterface("IPrecacheNet");
CRTTIGameScript<PrecacheNet> PrecacheNet::s_RTTI("PrecacheNet", PrecacheNet::kClassId, &PrecacheNet::RegisterFields,
                                                 &GamePrecache::s_RTTI);

void PrecacheNet::RegisterFields() {
  RTTIFields<PrecacheNet> fields(s_RTTI);
  fields.Interface(g_PrecacheNetInterface);
}

// Defines a method record named after the method: StartGame gives g_PrecacheNetStartGame with the
// script name "StartGame". The extern declaration comes first because a const object at namespace
// scope would otherwise be local to this source. The record's address is what functors and
// DisableCallMethod take to name the method.
#define PRECACHE_NET_METHOD(name)                                                                    \
  extern const CRTTIVoidMethod g_PrecacheNet##name;                                                  \
  const CRTTIVoidMethod g_PrecacheNet##name(&PrecacheNet::s_RTTI, #name,                             \
                                            &ScriptMethod<PrecacheNet, &PrecacheNet::name>)
PRECACHE_NET_METHOD(CheckAnswerServerState);
PRECACHE_NET_METHOD(StartGame);
PRECACHE_NET_METHOD(ExitServerAndReturnToMenu);
#undef PRECACHE_NET_METHOD

namespace {

// 4 teams x 4 classes x 3 levels make 48 names, the value of kCharacterCount. kProgressStep is
// derived from that count, so a new team or class has to change it too, or the loading progress no
// longer adds up to 1.
constexpr const char* kTeams[] = {"Red", "Blue", "BetaRed", "BetaBlue"};
constexpr const char* kClasses[] = {"Sniper", "Rifleman", "Gunslinger", "Miner"};
// Sized by kEquipmentCount: an extra name does not compile, but a missing one leaves a null
// pointer that PrecacheModels would pass on as a mesh name.
constexpr const char* kEquipmentMeshes[PrecacheNet::kEquipmentCount] = {
    "bbox.msh", "Data/Player/Equipment/RocketLauncher/RocketLauncher.MSH", "Data/Player/Equipment/AK47/AK47.msh",
    "Data/Player/Equipment/UZI/UZI.MSH", "Data/Player/Equipment/Sig550/Sig550.msh"};
constexpr const char* kTraceSurfaces[] = {"Ground", "Wood", "Metal", "Stone"};
// These 14 names give two effects apiece. With 4 blood traces, 4 oil traces, the flesh trace and 5
// bullet traces that makes 42, the value of kEffectCount.
constexpr const char* kHitNames[] = {"GroundSmoke", "GroundDirt", "WaterSmoke", "WaterDirt", "WaterSpark",
                                     "FleshSmoke",  "FleshDirt",  "WoodSmoke",  "WoodDirt",  "MetalSmoke",
                                     "MetalDirt",   "MetalSpark", "StoneSmoke", "StoneDirt"};
constexpr const char* kBulletTraces[] = {"Ground", "Water", "Wood", "Metal", "Stone"};
constexpr int kEmitter = 0;
constexpr int kParticle = 1;
constexpr int kTrace = 4;
constexpr int kFleshTrace = 5;

struct ModelLists {
  std::vector<int> characters;
  std::vector<int> equipment;
};

// Allocated once and not freed, so no static destructor takes the lists away while the process is
// shutting down.
ModelLists& Lists() {
  static auto* lists = new ModelLists;
  return *lists;
}

// By id: a level's unload may take a model before the lists are emptied.
int CreateHiddenModel(IGSObject* module, const char* mesh, const char* skin, bool character) {
  // A null module, an unregistered class or an object that is no model all end in the return of 0.
  // The caller stores that 0 like any id, so the positions in the list stay fixed.
  CRTTI* record = g_pClassLookup ? g_pClassLookup->FindClass("ModelObject") : nullptr;
  IGSObject* object = module && record ? module->CreateObject(record, false, nullptr) : nullptr;
  auto* model = dynamic_cast<IModelObject*>(object);
  if (!model) return 0;
  // Mesh and skin are named before InitObject, so the object is initialised with them already set.
  model->SetMeshName(mesh);
  if (skin) model->SetSkinName(skin);
  object->InitObject(nullptr);
  // A character's animation ids are ready before the first player joins.
  if (character) GetObjectPropertiesStore().GetAnimatedMeshProperties(model);
  return object->GetID();
}

// Skips the 0 of a model that was not created and ids whose object is already gone. The list is
// empty afterwards, so a second call does nothing.
void DeleteModels(std::vector<int>& ids) {
  for (int id : ids) {
    if (IGSObject* object = id ? engine::ObjectManager().FindObjectByID(id) : nullptr) {
      engine::ObjectManager().DeleteObject(object);
    }
  }
  ids.clear();
}

}  // namespace

const std::vector<int>& PrecacheNet::GetCharacterModels() { return Lists().characters; }
const std::vector<int>& PrecacheNet::GetEquipmentModels() { return Lists().equipment; }

void PrecacheNet::OnCreate() {
  GamePrecache::OnCreate();
  PrecacheEffects();
}

// The timed calls go first, so none can reach an object being torn down, and the module hears of
// the end before the base class cleans up.
void PrecacheNet::OnDestroy() {
  StopTimers();
  if (auto* module = dynamic_cast<BrimelModuleNet*>(GetLevel())) module->OnPrecacheNetDestroyed();
  GamePrecache::OnDestroy();
}

// Appends to the lists, so a second run needs ReleaseModelLists before it. The order is team,
// class, level: "Net1RedSniper" is entry 0, and "Net2BlueSniper" is entry 1 x 12 + 0 x 3 + 1 = 13.
// The 48 characters and 5 meshes advance the progress 53 times by 1/53.
void PrecacheNet::PrecacheModels(IGSObject* module) {
  ModelLists& lists = Lists();
  for (const char* team : kTeams) {
    for (const char* kind : kClasses) {
      for (int level = 1; level <= 3; ++level) {
        const std::string name = "Net" + std::to_string(level) + team + kind;
        // A character without properties still takes its place, without a mesh.
        const ObjectProperties* properties = GetObjectPropertiesStore().GetObjectProperties(name.c_str());
        lists.characters.push_back(CreateHiddenModel(module, properties ? properties->m_MeshFileName.c_str() : "",
                                                     properties ? properties->m_SkinName.c_str() : nullptr, true));
        engine::Precaching().AdvanceLoadingProgress(kProgressStep);
      }
    }
  }
  for (const char* mesh : kEquipmentMeshes) {
    lists.equipment.push_back(CreateHiddenModel(module, mesh, nullptr, false));
    engine::Precaching().AdvanceLoadingProgress(kProgressStep);
  }
}

void PrecacheNet::ReleaseModelLists() {
  DeleteModels(Lists().characters);
  DeleteModels(Lists().equipment);
}

void PrecacheNet::PrecacheEffects() {
  engine::CPrecacheServices& fx = engine::Precaching();
  // The joined name is a temporary that lives until the call returns; the first one is
  // "BulletBloodTraceGround_trace.fx".
  for (const char* surface : kTraceSurfaces) fx.PrecacheEffect(("BulletBloodTrace" + std::string(surface) + "_trace.fx").c_str(), kTrace);
  for (const char* surface : kTraceSurfaces) fx.PrecacheEffect(("Oil" + std::string(surface) + "_trace.fx").c_str(), kTrace);
  fx.PrecacheEffect("BulletHitFleshTrace.fx", kFleshTrace);
  for (const char* hit : kHitNames) {
    fx.PrecacheEffect(("BulletHit" + std::string(hit) + "_emiter.fx").c_str(), kEmitter);
    fx.PrecacheEffect(("BulletHit" + std::string(hit) + "_particle.fx").c_str(), kParticle);
  }
  for (const char* surface : kBulletTraces) fx.PrecacheEffect(("BulletTrace" + std::string(surface) + "_trace.fx").c_str(), kTrace);
}

// A map path named by the network module wins over the level's own file name. An empty one is
// ignored, and without a level the path stays empty.
void PrecacheNet::PrecacheLevelData() {
  ILevel* level = GetLevel();
  std::string path = level ? level->GetLevelFileName() : std::string();
  if (const auto* module = dynamic_cast<const BrimelModuleNet*>(level)) {
    const std::string named = module->GetNetMapPath();
    if (!named.empty()) path = named;
  }
  engine::Precaching().PreloadLevelData(path.c_str());
}

// State 1 alone starts the game; any other value counts as a lost connection. Leaving waits for
// the end of the frame, so the message box is requested while the level is still active.
void PrecacheNet::CheckAnswerServerState() {
  if (engine::Network().GetServerAnswerState() == 1) {
    StartGame();
    return;
  }
  StopTimers();
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_PrecacheNetExitServerAndReturnToMenu));
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) {
    game->ShowMessageBox(1, 0, "&NetError_Title&", "&NetError_ClientDisconnected&", 1);
  }
}

// The object deletes itself, and callers such as CheckAnswerServerState are still running inside
// it. The deletion is therefore queued for the end of the frame.
void PrecacheNet::StartGame() {
  StopTimers();
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_GameObjectDeleteMethod));
}

void PrecacheNet::ExitServerAndReturnToMenu() {
  if (ILevel* level = GetLevel()) level->Activate(false);
  // The menu comes back in its after-a-network-game entry.
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->ReturnToMenu(6);
}

// Cancels both calls together, so whichever of them runs first also keeps the other from running
// later.
void PrecacheNet::StopTimers() {
  DisableCallMethod(&g_PrecacheNetCheckAnswerServerState);
  DisableCallMethod(&g_PrecacheNetStartGame);
}

void PrecacheNet::Finish() {
  StopTimers();
  StartGame();
}
