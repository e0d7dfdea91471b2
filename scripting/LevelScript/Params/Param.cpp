/*
 * Runs parameter objects from an action and keeps a set of the ones that are alive. The
 * constructor and destructor of Param maintain that set, and DeleteOwned consults it when
 * act_ChangeParams is destroyed.
 */
#include "scripting/LevelScript/Params/Param.h"

#include <unordered_set>
#include <utility>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"

namespace {
std::unordered_set<const Param*>& LiveParams() {
  static std::unordered_set<const Param*> live;
  return live;
}
}  // namespace

CRTTIAbstract<Param> Param::s_RTTI("Param", Param::kClassId, &Param::RegisterFields, &GameObject::s_RTTI);

void Param::RegisterFields() { s_RTTI.SetFlags(Action::kBaseClassFlag); }

Param::Param() { LiveParams().insert(this); }
Param::~Param() { LiveParams().erase(this); }

void Param::DeleteOwned(Param* param) {
  // The set is searched by address alone, so a pointer to an object already deleted is not
  // followed. The second listing of one object finds nothing and stops here.
  if (param && LiveParams().count(param) != 0 && g_pObjectManager) g_pObjectManager->DeleteObject(param);
}

CRTTIGameScript<act_ChangeParams> act_ChangeParams::s_RTTI("act_ChangeParams", act_ChangeParams::kClassId,
                                                           &act_ChangeParams::RegisterFields, &Action::s_RTTI);

void act_ChangeParams::RegisterFields() {
  RTTIFields<act_ChangeParams> fields(s_RTTI);
  fields.Pointers<qrv::vector<Param*>, Param>(&act_ChangeParams::aParams, Param::s_RTTI, "aParams",
                                              "f:EDIT;e:EXPANDABLE;d:Params to change;");
}

void act_ChangeParams::InvokeAction() {
  for (size_t i = 0; i < aParams.size(); ++i) {
    if (aParams[i]) aParams[i]->Apply();
  }
}

void act_ChangeParams::OnDestroy() {
  // The list is emptied before the first deletion, so aParams holds no dying pointers meanwhile.
  qrv::vector<Param*> owned = std::move(aParams);
  aParams.clear();
  for (size_t i = 0; i < owned.size(); ++i) Param::DeleteOwned(owned[i]);
  Action::OnDestroy();
}
