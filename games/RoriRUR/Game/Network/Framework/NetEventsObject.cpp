/*
 * Runs the shared behaviour of an events object: its visibility, its progress effect, its use and
 * death hooks and its save data. Appear and Disappear are the common route for a visibility
 * change, whether it comes from level data through DelayedInit, from replication or from a loaded
 * save. The server copies m_Visible into repl_Visible before sending, and a copy applies the
 * received value when it differs. Each frame UpdateEvents runs ahead of the effect update, so a
 * change it makes to the progress flag shows at once. The effect template is shared and counted,
 * so OnCreate and OnDestroy must pair up.
 */
#include "games/RoriRUR/Game/Network/Framework/NetEventsObject.h"

#include "foundation/qrv_vector.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/net/net_session.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<NetEventsObject> NetEventsObject::s_RTTI("NetEventsObject", NetEventsObject::kClassId,
                                                         &NetEventsObject::RegisterFields, &Actor::s_RTTI);

namespace {

// One template serves every events object of the process.
struct EventsProgressShared {
  int templateHandle = 0;
  int living = 0;
};
EventsProgressShared& EventsProgress() {
  static EventsProgressShared shared;
  return shared;
}

// The events mode may place more of them while a game runs; clients copy them.
const bool g_NetEventsObjectAllowed = (net::AllowCreatedClass(&NetEventsObject::s_RTTI), true);

const CRTTIVoidMethod g_NetEventsObjectDelayedInit(&NetEventsObject::s_RTTI, "DelayedInit",
                                                   &ScriptMethod<NetEventsObject, &NetEventsObject::DelayedInit>);

}  // namespace

void NetEventsObject::RegisterFields() {
  (void)g_NetEventsObjectAllowed;
  RTTIFields<NetEventsObject> f(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  f.Value<CRTTIFieldBool>(&NetEventsObject::repl_Visible, "repl_Visible", "f:S_REPLICATE;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldBool>(&NetEventsObject::m_Visible, "m_Visible",
                          "f:EDIT;c:EVENTS;d:Indicates weather object is visible on started or disappeared;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Value<CRTTIFieldInt>(&NetEventsObject::m_PointsForInvoking, "m_PointsForInvoking",
                         "f:EDIT;c:EVENTS;d:Points to add player when object is successfully invoked;");
  f.Value<CRTTIFieldFloat>(&NetEventsObject::m_WalletForInvoking, "m_WalletForInvoking",
                           "f:EDIT;c:EVENTS;d:Wallet money to add player when object is successfully invoked;");
  f.String<qrv::string, &NetEventsObject::sReadyText>(
      "sReadyText", "f:EDIT;e:EDIT;c:EVENTS;d:Progress text shown when object is ready to be used;");
  f.EnumValue<int>(&NetEventsObject::m_Team, "m_Team",
                   "f:EDIT;c:EVENTS;d:Team that will see progress of execution. None means visible for both teams;",
                   {{0, "ETeam::NONE", ""}, {1, "ETeam::BLUE", ""}, {2, "ETeam::RED", ""}});
  f.EnumValue<EDamageType>(
      &NetEventsObject::m_OnlyDamageType, "m_OnlyDamageType",
      "f:EDIT;c:DAMAGE_RECEIVER;e:ADVANCED;d:Only type of damage received by object (ALL disables this filter);",
      DamageTypeFieldValues());
  f.Pointers<ActionList, Action>(&NetEventsObject::m_OnDamageFromRed, actions, "m_OnDamageFromRed",
                                 "f:EDIT;e:EXPANDABLE|ADVANCED;c:DAMAGE_RECEIVER;d:Actions run when object got hit "
                                 "from red team player;");
  f.Pointers<ActionList, Action>(&NetEventsObject::m_OnDamageFromBlue, actions, "m_OnDamageFromBlue",
                                 "f:EDIT;e:EXPANDABLE|ADVANCED;c:DAMAGE_RECEIVER;d:Actions run when object got hit "
                                 "from blue team player;");
  s_RTTI.SetFlags(0x10);
}

NetEventsObject::NetEventsObject() {
  nOnExecuteTimes = 1;
  bForceWholeObjectCollision = true;
  m_ActiveVisibleElementsParam = "-1,50,A;-1,0,V";
}

// ---- life cycle ----

void NetEventsObject::OnCreate() {
  Actor::OnCreate();
  CallMethodIn(&g_NetEventsObjectDelayedInit, 0.0f);
  repl_Visible = m_Visible;
  EventsProgressShared& shared = EventsProgress();
  // Three objects take the living count to 1, 2 and 3 but load the template once. A load that
  // returned 0 is tried again by the next object created.
  if (shared.templateHandle == 0) shared.templateHandle = engine::FXManager().LoadTemplate(kProgressEffect);
  ++shared.living;
  m_AxisOffset = m_UpOffset = 0.0f;
  m_EffectTemplate = shared.templateHandle;
  RegisterFrameHandler(0x200000);
}

void NetEventsObject::OnPostCreate() {
  Actor::OnPostCreate();
  m_NetModule = dynamic_cast<BrimelModuleNet*>(GetLevel());
}

void NetEventsObject::OnFrame() {
  Actor::OnFrame();
  UpdateEvents();
  UpdateProgressEffect();
}

void NetEventsObject::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  resources.push_back(qrv::string(kProgressEffect));
}

void NetEventsObject::OnDestroy() {
  // The instance goes before the template it was made from, since the last object to leave
  // releases that template. With two living objects the first OnDestroy leaves the template alone
  // and the second releases it; clearing the handle makes a later OnCreate load it afresh.
  DestroyProgressEffect();
  EventsProgressShared& shared = EventsProgress();
  if (shared.living > 0 && --shared.living == 0) {
    if (shared.templateHandle) engine::FXManager().ReleaseTemplate(shared.templateHandle);
    shared.templateHandle = 0;
  }
  m_EffectTemplate = 0;
  Actor::OnDestroy();
}

// Goes through Appear or Disappear even though m_Visible already holds the value, because the
// actor's own state and rendering have to follow the flag. OnCreate schedules it and PostLoad
// calls it directly.
void NetEventsObject::DelayedInit() { m_Visible ? Appear(nullptr) : Disappear(nullptr); }

// ---- visibility ----

void NetEventsObject::Appear(IGSObject* reference) {
  m_Visible = true;
  Actor::Appear(reference);
  EnableRendering(true);
  UpdateEvents();
  UpdateProgressEffect();
}

void NetEventsObject::Disappear(IGSObject* reference) {
  m_Visible = false;
  Actor::Disappear(reference);
  UpdateEvents();
  UpdateProgressEffect();
  engine::FXManager().ReleaseAttachedTo(GetID());
}

void NetEventsObject::OnReplicatePrepare() {
  Actor::OnReplicatePrepare();
  // Only a server refreshes the value to send; elsewhere repl_Visible keeps what it last held, so
  // a client does not overwrite what it received.
  if (engine::Network().GetRole() == CNetSession::ERole::Server) repl_Visible = m_Visible;
}

void NetEventsObject::OnReplicateResolve() {
  Actor::OnReplicateResolve();
  // Only a copy follows; the authority's own value is what it sends.
  if (GetRole() >= kRoleAuthority || repl_Visible == m_Visible) return;
  repl_Visible ? Appear(nullptr) : Disappear(nullptr);
}

// ---- the progress effect ----

void NetEventsObject::DestroyProgressEffect() {
  if (m_EffectInstance) engine::FXManager().ReleaseAttached(m_EffectInstance);
  m_EffectInstance = 0;
}

void NetEventsObject::UpdateProgressEffect() {
  if (m_SequenceName.empty() || !m_ShowProgress) {
    DestroyProgressEffect();
    return;
  }
  IFXManager& fx = engine::FXManager();
  const vec3 where = GetWorldPosition() + GetForwardVector() * m_AxisOffset + vec3(0.0f, 1.0f, 0.0f) * m_UpOffset;
  if (!m_EffectInstance) m_EffectInstance = fx.CreateSequence(m_EffectTemplate, 0, &where);
  if (!m_EffectInstance) return;
  fx.SetAttachedPosition(m_EffectInstance, where);
  fx.SetAttachedEmitting(m_EffectInstance, true);
}

// ---- use and death ----

bool NetEventsObject::IsUsableBy(IUsingActor* player) {
  GameMode* mode = CurrentGameMode();
  if (mode && mode->m_LockResultsCounting) return false;
  // CanBeUsedBy is false in this class, so a plain events object is refused; a derived class opens
  // use by overriding it.
  return m_Visible && Actor::IsUsableBy(player) && CanBeUsedBy(player);
}

void NetEventsObject::ReceiveUseRequest(int playerNetId, int type) {
  // The request brings a network id and no actor, so an override of CanBeUsedBy has to cope with
  // null.
  if (!CanBeUsedBy(nullptr)) return;
  Actor::ReceiveUseRequest(playerNetId, type);
}

// The count drops before the actions and again after them, so the single
// execution an events object is made with never runs them.
void NetEventsObject::RunOnExecute(IUsingActor* player) {
  (void)player;
  // A negative count is never lowered, so the actions run on each call. A count of 3 drops to 2,
  // runs the actions and ends at 1; the next call drops it to 0 and runs nothing.
  if (nOnExecuteTimes == 0) return;
  if (nOnExecuteTimes > 0) --nOnExecuteTimes;
  if (nOnExecuteTimes == 0) return;
  RunActionChain(aOnExecute);
  if (nOnExecuteTimes > 0) --nOnExecuteTimes;
}

void NetEventsObject::OnDeath() {
  Actor::OnDeath();
  // Team 1 is blue and 2 is red, as in the values of m_Team; the default 0 runs neither list.
  // SetAttackerTeam has to be called before the death for the right list to run.
  if (m_AttackerTeam == 1 && !m_OnDamageFromBlue.empty()) RunActionChain(m_OnDamageFromBlue);
  if (m_AttackerTeam == 2 && !m_OnDamageFromRed.empty()) RunActionChain(m_OnDamageFromRed);
}

// ---- save ----

void NetEventsObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  Actor::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  // Load reads the byte and the string in this same order, so a change here needs the same change
  // there.
  out->WriteByte(m_Visible ? 1 : 0);
  out->WriteString(m_SequenceName.c_str());
}

void NetEventsObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  Actor::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_Visible = in->ReadByte() != 0;
  m_SequenceName = in->ReadString().c_str();
}

void NetEventsObject::PostLoad() {
  Actor::PostLoad();
  ForgetLastUseRequest();
  repl_Visible = true;
  // Load only stored the flag; this makes the actor match it. The effect instance is then dropped,
  // and the next frame builds a new one if progress is still shown.
  DelayedInit();
  DestroyProgressEffect();
}
