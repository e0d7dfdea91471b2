/*
 * Gives objectives a side and keeps, beside the base manager's full list, a second one holding
 * just the NetObjective entries, sorted by id. The base switches call the manager, whose overrides
 * here run the base step first and then add the network part: the sound on enabling, accomplishing
 * on a final state. Accomplish() and SetState() can therefore call each other through the manager;
 * the accomplished flag, set before the manager is told, ends that circle. The second list has to
 * be emptied and filled in step with the base list.
 */
#include "games/RoriRUR/Game/Objectives/NetObjectives.h"

#include <algorithm>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Objectives/Location.h"
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"

CRTTIGameScript<NetObjective> NetObjective::s_RTTI("NetObjective", NetObjective::kClassId, &NetObjective::RegisterFields,
                                                   &Objective::s_RTTI);
CRTTIGameScript<NetObjectivesManager> NetObjectivesManager::s_RTTI("NetObjectivesManager",
                                                                   NetObjectivesManager::kClassId, &NoRTTIFields,
                                                                   &ObjectivesManager::s_RTTI);

const CRTTIVoidMethod g_NetObjectivePlaySoundAnnouncementMethod(
    &NetObjective::s_RTTI, "PlaySoundAnnouncement", &ScriptMethod<NetObjective, &NetObjective::PlaySoundAnnouncement>);

namespace {

// Indices into the names of ObjectiveStateName(): 3 prints as "Accomplished", 4 as "Failed". A new
// order of that table has to be followed here.
constexpr int kStateAccomplished = 3;
constexpr int kStateFailed = 4;
constexpr int kWave2DFlags = 2;

}  // namespace

// ---- NetObjective ----------------------------------------------------------------------

void NetObjective::RegisterFields() {
  RTTIFields<NetObjective> fields(s_RTTI);
  fields.EnumValue<ETeam>(&NetObjective::m_Team, "m_Team", "f:EDIT;c:NETOBJECTIVE;d:Team that this objective is assigned to;",
                          {{0, "ETeam::NONE", ""}, {1, "ETeam::BLUE", ""}, {2, "ETeam::RED", ""}});
  // The numbers repeat the values of the enum, so a new action needs an entry here as well as a
  // case in Accomplish().
  fields.EnumValue<EAdditionalActionOnObjectiveAccomplish>(
      &NetObjective::m_AdditionalAction, "m_AdditionalAction",
      "f:EDIT;c:NETOBJECTIVE;d:Additional action to invoke on accomplish;",
      {{0, "EAdditionalActionOnObjectiveAccomplish::None", ""},
       {1, "EAdditionalActionOnObjectiveAccomplish::DisableLocation", ""},
       {2, "EAdditionalActionOnObjectiveAccomplish::SetAccomplishedState", ""}});
  fields.String<qrv::string, &NetObjective::m_SoundAnnouncement>("m_SoundAnnouncement",
                                                                 "f:EDIT;e:EDIT;d:Sound to play on enable objective;");
  fields.Value<CRTTIFieldFloat>(&NetObjective::m_SoundAnnouncementDelay, "m_SoundAnnouncementDelay",
                                "f:EDIT;e:EDIT;d:Delay of m_SoundAnnouncement;");
}

void NetObjective::Accomplish() {
  ObjectivesManager* manager = GetManager();
  // MarkAccomplished() is true just for the first call, so the manager's notice and the additional
  // action happen once, until Unaccomplish() resets the flag.
  if (!manager || !MarkAccomplished()) return;
  manager->OnObjectiveAccomplished(this);
  switch (m_AdditionalAction) {
    case EAdditionalActionOnObjectiveAccomplish::DisableLocation:
      for (EditorLocation* location : LinkedLocations()) location->Disable();
      break;
    case EAdditionalActionOnObjectiveAccomplish::SetAccomplishedState:
      // On a server this comes back through the manager's OnObjectiveStateChanged() into
      // Accomplish(), which ends at the flag set above.
      SetState(kStateAccomplished);
      break;
    case EAdditionalActionOnObjectiveAccomplish::None:
      break;
  }
}

void NetObjective::AnnounceEnabled() {
  if (m_SoundAnnouncement.empty()) return;
  DisableCallMethod(&g_NetObjectivePlaySoundAnnouncementMethod);
  // A delay of zero or less plays the sound inside the enabling call itself.
  if (m_SoundAnnouncementDelay > 0.0f) {
    CallMethodIn(&g_NetObjectivePlaySoundAnnouncementMethod, m_SoundAnnouncementDelay);
  } else {
    PlaySoundAnnouncement();
  }
}

void NetObjective::PlaySoundAnnouncement() {
  if (!m_SoundAnnouncement.empty()) PlayWave2D(m_SoundAnnouncement.c_str(), false, 0.0f, 1.0f, 1.0f, kWave2DFlags);
}

void NetObjective::DescribeState(std::string& out) {
  Objective::DescribeState(out);
  out += " team=" + std::to_string(static_cast<int>(m_Team));
}

// ---- NetObjectivesManager ------------------------------------------------------------------

void NetObjectivesManager::CollectObjectives() {
  // Emptied first: the base call reaches the AddObjective() below for the objectives it finds, and
  // that fills this list again.
  m_NetObjectives.clear();
  ObjectivesManager::CollectObjectives();
}

void NetObjectivesManager::ReleaseObjectives() {
  m_NetObjectives.clear();
  ObjectivesManager::ReleaseObjectives();
}

// Each side's objectives are numbered by id; a new one goes in front of
// those of its id.
void NetObjectivesManager::AddObjective(Objective* objective) {
  ObjectivesManager::AddObjective(objective);
  auto* net = dynamic_cast<NetObjective*>(objective);
  if (!net) return;
  const auto at = std::find_if(m_NetObjectives.begin(), m_NetObjectives.end(),
                               [net](const NetObjective* listed) { return listed->GetId() >= net->GetId(); });
  m_NetObjectives.insert(at, net);
}

void NetObjectivesManager::OnObjectiveStateChanged(Objective* objective) {
  ObjectivesManager::OnObjectiveStateChanged(objective);
  // Off the server the state goes no further than the locations; the accomplished flag arrives by
  // replication instead.
  if (!objective || !IsServerMode()) return;
  const int state = objective->GetState();
  if (state == kStateAccomplished || state == kStateFailed) objective->Accomplish();
}

// Counts the objectives of the same side listed ahead of the one asked for, so the result starts
// at 0. With ids 1 BLUE, 2 RED and 3 BLUE, id 3 gets 1 and id 2 gets 0. An objective that is not
// listed, or is no NetObjective, gets -1.
int NetObjectivesManager::GetObjectiveIndex(const Objective* objective, bool perTeam) const {
  if (!perTeam) return ObjectivesManager::GetObjectiveIndex(objective, false);
  const auto* net = dynamic_cast<const NetObjective*>(objective);
  if (!net) return -1;
  int index = 0;
  for (const NetObjective* listed : m_NetObjectives) {
    if (listed == net) return index;
    if (listed->m_Team == net->m_Team) ++index;
  }
  return -1;
}

void NetObjectivesManager::OnObjectiveEnabled(Objective* objective) {
  ObjectivesManager::OnObjectiveEnabled(objective);
  // The notification switch is off while a save is applied, so a restored objective stays silent.
  if (auto* net = dynamic_cast<NetObjective*>(objective); net && GetNotificationsOn()) net->AnnounceEnabled();
}

void NetObjectivesManager::RemoveObjective(Objective* objective) {
  // A plain objective casts to null, which this list never holds, so nothing is erased for it.
  std::erase(m_NetObjectives, dynamic_cast<NetObjective*>(objective));
  ObjectivesManager::RemoveObjective(objective);
}

bool NetObjectivesManager::IsServerMode() const {
  const auto* module = dynamic_cast<const BrimelModule*>(OwnerModule());
  const IGSObject* mode = module ? module->GetCurrentGameMode() : nullptr;
  return IsServerRole(mode);
}
