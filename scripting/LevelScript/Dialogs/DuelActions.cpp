/*
 * Prepares a pistol duel, hands it to the single-player module and lets a script end it. act_Duel
 * reads its difficulty from a script file on creation, and Load may later replace those values
 * with the saved ones. When invoked, it first clears objects between the waypoints and then passes
 * itself to the module, which can read the difficulty through GetParams. act_DuelFinish holds no
 * link to a particular duel: it asks the module whether one is active and ends it through the
 * player.
 */
#include "scripting/LevelScript/Dialogs/DuelActions.h"

#include <strings.h>

#include <cmath>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/AnimActor.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "scripting/LevelScript/FieldHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "scripting/Expressions/Program.h"

CRTTIGameScript<act_Duel> act_Duel::s_RTTI("act_Duel", act_Duel::kClassId, &act_Duel::RegisterFields,
                                           &Action::s_RTTI);
CRTTIGameScript<act_DuelFinish> act_DuelFinish::s_RTTI("act_DuelFinish", act_DuelFinish::kClassId, &NoRTTIFields,
                                                       &Action::s_RTTI);

// m_Params is left out on purpose of design data: it is filled from the script named in
// m_ParamsScriptName and is saved by Save, not edited field by field.
void act_Duel::RegisterFields() {
  RTTIFields<act_Duel> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&act_Duel::fTimeToStart, "fTimeToStart", "f:EDIT;d:Time to start duel;");
  fields.Value<CRTTIFieldFloat>(&act_Duel::fRandomStartDelay, "fRandomStartDelay",
                                "f:EDIT;d:Random time interval change;");
  fields.Pointers<qrv::vector<AnimActor*>, AnimActor>(&act_Duel::acEnemy, AnimActor::s_RTTI, "acEnemy",
                                                      "f:EDIT;e:BROWSE_OBJECT;d:Enemy;");
  fields.Pointers<qrv::vector<ControlObject*>, ControlObject>(&act_Duel::acEnemyWaypoint, ControlObject::s_RTTI,
                                                              "acEnemyWaypoint",
                                                              "f:EDIT;e:BROWSE_OBJECT;d:Waypoint for enemy;");
  fields.Pointer<ControlObject>(&act_Duel::cPlayerWaypoint, ControlObject::s_RTTI, "cPlayerWaypoint",
                                "f:EDIT;e:BROWSE_OBJECT;d:Waypoint for player;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<ActionList, Action>(&act_Duel::cStartAction, Action::s_RTTI, "cStartAction",
                                      "f:EDIT;e:EXPANDABLE;d:Actions run when duel starts;");
  fields.Pointer<Weapon>(&act_Duel::cWeapon, Weapon::s_RTTI, "cWeapon",
                         "f:EDIT;d:Default weapon for player (if do not have any pistol);")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldInt>(&act_Duel::iAmmo, "iAmmo", "f:EDIT;d:Default ammo count for player;");
  fields.Value<CRTTIFieldFloat>(&act_Duel::fFadeOutTime, "fFadeOutTime", "f:EDIT;d:Fade out time;");
  fields.Value<CRTTIFieldFloat>(&act_Duel::fFadeInTime, "fFadeInTime", "f:EDIT;d:Fade in time;");
  script_fields::Flag(fields, &act_Duel::bAutoSave, "bAutoSave", "f:EDIT;e:ADVANCED;d:Auto save after fade in;");
  script_fields::Flag(fields, &act_Duel::bEnablePlayerMove, "bEnablePlayerMove", "f:EDIT;e:ADVANCED;d:Enable player move on prepare;");
  fields.String<qrv::string, &act_Duel::m_ParamsScriptName>(
      "m_ParamsScriptName", "f:EDIT;e:EDIT;d:Script name in which all the duel difficulty params are defined;");
  script_fields::Flag(fields, &act_Duel::m_AnihilateObjects, "m_AnihilateObjects",
       "f:EDIT;e:ADVANCED;d:If to anihilate objects on duel start;");
  fields.Pointers<qrv::vector<ModelObject*>, ModelObject>(&act_Duel::m_Exclude, ModelObject::s_RTTI, "m_Exclude",
                                                          "f:EDIT;e:EXPANDABLE|CONTEXT;d:Objects to exclude from anihilation;");
  fields.String<qrv::string, &act_Duel::m_AnihilatedClassesList>(
      "m_AnihilatedClassesList", "f:EDIT;d:Semicolon separated list of object classes which should be anihilated;");
}

void act_Duel::OnCreate() {
  Action::OnCreate();
  ReadParams();
}

// The script reader logs a missing or mistyped parameter and gives false or
// 0; a file that does not load leaves the defaults.
void act_Duel::ReadParams() {
  // The tree behind main is still used after the program object is cleared, and ReleaseSharedTree
  // at the end lets it go. An early return added inside the loop would miss that release.
  parser::program program;
  parser::sub* main = program.load(m_ParamsScriptName.c_str());
  program.clear();
  if (!main) return;
  parser::function_iterator it;
  // Each call in the script sets one parameter. Names are compared without regard to case, unknown
  // ones are passed over, and a repeated name overwrites the earlier values. Parameters the script
  // does not mention keep their defaults, such as 20 and 30 for duelDuration.
  for (it.start(main); it.current(); it.advance(), it.next()) {
    const char* name = it.current()->name.c_str();
    if (strcasecmp(name, "AIKillFirstShoot") == 0) {
      m_Params.aiKillFirstShot = it.param(0).get_bool();
    } else if (strcasecmp(name, "AIWeaponDrawTime") == 0) {
      // Four values are always read, so a call that gives only 1.5 and 1.2 ends as 1.5, 1.2, 0, 0
      // and does not keep the defaults 0.8 and 0.6.
      for (int i = 0; i < 4; ++i) m_Params.aiWeaponDrawTime[i] = it.get_float(i);
    } else if (strcasecmp(name, "AIWalkFrequency") == 0) {
      m_Params.aiWalkFrequency = it.get_float(0);
    } else if (strcasecmp(name, "AIWalkSpeedMultipl") == 0) {
      m_Params.aiWalkSpeedMultiplier = it.get_float(0);
    } else if (strcasecmp(name, "DuelDuration") == 0) {
      m_Params.duelDuration[0] = it.get_float(0);
      m_Params.duelDuration[1] = it.get_float(1);
    } else if (strcasecmp(name, "PlayerCrosshairSpeedMultipl") == 0) {
      m_Params.playerCrosshairSpeedMultiplier = it.get_float(0);
    }
  }
  parser::ReleaseSharedTree(main);
}

// Appends to the text and does not replace it, so what the caller already collected stays.
// snprintf cuts the line at the buffer's size if the numbers run long.
void act_Duel::DescribeState(std::string& out) {
  const SDuelParams& p = m_Params;
  char text[256];
  std::snprintf(text, sizeof(text),
                "kill_first_shot=%d draw_times=%g,%g,%g,%g walk_frequency=%g walk_speed=%g duration=%g-%g"
                " crosshair_speed=%g",
                p.aiKillFirstShot ? 1 : 0, p.aiWeaponDrawTime[0], p.aiWeaponDrawTime[1], p.aiWeaponDrawTime[2],
                p.aiWeaponDrawTime[3], p.aiWalkFrequency, p.aiWalkSpeedMultiplier, p.duelDuration[0],
                p.duelDuration[1], p.playerCrosshairSpeedMultiplier);
  out += text;
  // The step of the duel it started, while that duel goes on.
  const auto* module = dynamic_cast<const BrimelModuleSingle*>(m_Level);
  // The module may be running a duel started by another action, so the step is added only when the
  // duel is this very object.
  if (module && module->GetDuelProgress().GetDuel() == this) {
    out += " duel=";
    out += DuelProgress::StateName(module->GetDuelProgress().GetState());
  }
}

// Needs at least one enemy and a BrimelModule level, otherwise nothing happens at all.
void act_Duel::InvokeAction() {
  if (acEnemy.empty()) return;
  auto* module = dynamic_cast<BrimelModule*>(m_Level);
  if (!module) return;
  // AnihilateBetweenWaypoints reads both waypoints without testing them, so these checks are its
  // precondition. Only the first enemy waypoint counts, and if it is null the removal is skipped
  // while the duel still starts.
  if (m_AnihilateObjects && cPlayerWaypoint && !acEnemyWaypoint.empty() && acEnemyWaypoint[0]) {
    AnihilateBetweenWaypoints();
  }
  // Comes after the removal, so the objects are gone before the module takes over the duel. Other
  // modules get the removal but no duel.
  if (auto* single = dynamic_cast<BrimelModuleSingle*>(module)) single->StartDuelWith(this);
}

// The anihilator's class joins the game later; until then nothing is removed.
void act_Duel::AnihilateBetweenWaypoints() {
  CRTTI* record = FindGameClass("ObjectsAnihilator");
  IGSObject* object = record ? CreateObject(record, true, nullptr) : nullptr;
  auto* anihilator = dynamic_cast<IObjectsAnihilator*>(object);
  if (anihilator) {
    // Exclusions, classes, box and position must all be in place before AnihilateOnce, which is
    // the single call that acts on them.
    for (ModelObject* excluded : m_Exclude) {
      if (excluded) anihilator->AddExclusion(excluded);
    }
    anihilator->SetAnihilatedClasses(m_AnihilatedClassesList.c_str());
    const vec3 player = cPlayerWaypoint->GetWorldPosition();
    const vec3 enemy = acEnemyWaypoint[0]->GetWorldPosition();
    // The absolute difference keeps the box size positive whichever waypoint has the larger
    // coordinate. With the player at (0, 0, 0) and the enemy at (10, 2, 4) the span is (10, 2, 4)
    // and the half extents are (5, 1, 2).
    const vec3 span(std::fabs(player.x - enemy.x), std::fabs(player.y - enemy.y), std::fabs(player.z - enemy.z));
    anihilator->SetBox(vec3(), vec3(span.x * 0.5f, span.y * 0.5f, span.z * 0.5f));
    if (auto* placed = dynamic_cast<IControlObject*>(object)) {
      // The box has no offset of its own, so the object has to stand at the midpoint for the box
      // to reach both waypoints: (5, 1, 2) in the example above.
      placed->SetWorldPosition(vec3((player.x + enemy.x) * 0.5f, (player.y + enemy.y) * 0.5f,
                                    (player.z + enemy.z) * 0.5f));
    }
    anihilator->AnihilateOnce();
  }
  // Placed outside the branch so that an object which was created but does not offer the
  // anihilator interface is deleted too.
  if (object && g_pObjectManager) g_pObjectManager->DeleteObject(object);
}

// The difficulty is saved with the game, so a loaded game keeps its values even if the script file
// gives others by then.
void act_Duel::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Action::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  out->WriteBool(m_Params.aiKillFirstShot);
  WriteDuelParamFloats(*out, m_Params);
}

// Order is the format: four draw times, walk frequency, walk speed, shortest and longest duration,
// crosshair speed. No names or counts are written, so a change here must be matched in
// ReadDuelParamFloats, and the length of the array is part of the layout as well.
void WriteDuelParamFloats(ISGChunk& out, const SDuelParams& params) {
  for (float time : params.aiWeaponDrawTime) out.WriteFloat(time);
  out.WriteFloat(params.aiWalkFrequency);
  out.WriteFloat(params.aiWalkSpeedMultiplier);
  out.WriteFloat(params.duelDuration[0]);
  out.WriteFloat(params.duelDuration[1]);
  out.WriteFloat(params.playerCrosshairSpeedMultiplier);
}

// Does not test for a failed read. The caller checks the chunk afterwards and should pass a
// temporary, as act_Duel::Load does.
void ReadDuelParamFloats(ISGChunk& in, SDuelParams& params) {
  for (float& time : params.aiWeaponDrawTime) time = in.ReadFloat();
  params.aiWalkFrequency = in.ReadFloat();
  params.aiWalkSpeedMultiplier = in.ReadFloat();
  params.duelDuration[0] = in.ReadFloat();
  params.duelDuration[1] = in.ReadFloat();
  params.playerCrosshairSpeedMultiplier = in.ReadFloat();
}

void act_Duel::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Action::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  // Reads into a local copy and takes it over only if the whole read succeeded. A short chunk
  // therefore leaves the values from the parameter script instead of a mixture of both.
  SDuelParams params;
  params.aiKillFirstShot = in->ReadBool();
  ReadDuelParamFloats(*in, params);
  if (!in->Failed()) m_Params = params;
}

void act_DuelFinish::InvokeAction() {
  auto* module = dynamic_cast<BrimelModuleSingle*>(m_Level);
  // Without an active duel the action does nothing, so a script may invoke it at any time.
  if (!module || !module->IsDuelActive()) return;
  // A missing player and a player without the duel interface both give null here, and the duel is
  // then left running.
  if (auto* duel = dynamic_cast<IPlayerDuel*>(module->GetPlayer())) duel->FinishDuel();
}
