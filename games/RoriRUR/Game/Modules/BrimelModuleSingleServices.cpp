// The single-player services the level's objects reach through the module:
// bullet time, the duel, queued explosions of destroyable objects, the human
// AI list and the one under the crosshair, the lasso hint, listed objects,
// developer spawning, and the auto-aiming binders.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/Being/BulletTime.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingleAutoAiming.h"
#include "games/RoriRUR/Game/Weapons/Projectiles/Bullet.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/physics/physics_movie.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/run_report.h"
#include "platform/engine/core/scheduler.h"
#include "scripting/LevelScript/Action.h"

// Keeps the single-player state the level's objects ask for, with each group resting on its own
// members of the module. The duel takes most of the code: m_DuelState holds the step, and
// m_DuelProgress stands beside it when an act_Duel drives the duel, its OnDuelProgress handlers
// keeping m_DuelState in line. Fades, saves and starts come back through delayed calls, so the
// step functions test the current step first and ignore a call that comes late. After a load,
// PostLoad schedules the two delayed updates here, which pick the duel up again and reset the
// lasso hint.
CRTTIInterface IAutoAiming::s_RTTI("IAutoAiming");

namespace {
void RegisterAutoAimingBinderFields() { BrimelModuleSingle::AutoAimingBinder::s_RTTI.AddInterface(&IAutoAiming::s_RTTI); }
}  // namespace

// Statics of one source file are initialised from top to bottom, so IAutoAiming::s_RTTI is already
// built when this constructor receives the function that adds it as an interface.
CRTTIGameScript<BrimelModuleSingle::AutoAimingBinder> BrimelModuleSingle::AutoAimingBinder::s_RTTI(
    "BrimelModuleSingle::AutoAimingBinder", BrimelModuleSingle::AutoAimingBinder::kClassId,
    &RegisterAutoAimingBinderFields, nullptr, IGSObject::GetNativeClass());

extern const CRTTIVoidMethod g_BrimelModuleSingleOnDuelFadeInEndMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleQuickSaveForDuelMethod;
extern const CRTTIVoidMethod g_BrimelModuleSingleOnDuelTimerMethod;

namespace {

constexpr float kLassoChangeInterval = 2.0f;
// The save waits for the duel's fade to have begun.
constexpr float kDuelSaveDelay = 0.1f;
constexpr float kRecentLoadWindow = 120.0f;
constexpr float kSpawnDistance = 400.0f;
constexpr float kSpawnDropDistance = 2000.0f;

bool IsListed(const std::vector<IGSObject*>& list, const IGSObject* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

// Takes out every entry equal to the pointer and keeps the order of the rest; an object that is
// not in the list changes nothing.
void RemoveFromList(std::vector<IGSObject*>& list, const IGSObject* object) {
  list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

}  // namespace

// ---- bullet time ------------------------------------------------------------------------

namespace {
// A dynamic_cast of null gives null, so the callers' single check covers both a module without a
// bullet time object and an object of another class.
BulletTime* AsBulletTime(IGSObject* object) { return dynamic_cast<BulletTime*>(object); }
}  // namespace

void BrimelModuleSingle::StartBulletTime() {
  if (BulletTime* slow = AsBulletTime(m_BulletTime)) slow->Start();
}

// The flag counts even when no bullet time object is active. StopBulletTime and CancelBulletTime
// clear it at once but merely send a request to the object, so this can stay true for as long as
// the object still reports itself active.
bool BrimelModuleSingle::IsBulletTimeChanged() const {
  const BulletTime* slow = AsBulletTime(m_BulletTime);
  return (slow && slow->IsActive()) || m_BulletTimeFlag;
}

void BrimelModuleSingle::StopBulletTime() {
  m_BulletTimeFlag = false;
  if (BulletTime* slow = AsBulletTime(m_BulletTime)) slow->RequestStop();
}

void BrimelModuleSingle::CancelBulletTime() {
  m_BulletTimeFlag = false;
  if (BulletTime* slow = AsBulletTime(m_BulletTime)) slow->RequestCancel();
}

float BrimelModuleSingle::GetBulletTimeFactor() const {
  const BulletTime* slow = AsBulletTime(m_BulletTime);
  return slow ? slow->GetSlomo() : 1.0f;
}

float BrimelModuleSingle::GetBulletTimeScale() const {
  const BulletTime* slow = AsBulletTime(m_BulletTime);
  return slow ? slow->GetTimeFactor() : 1.0f;
}

// Without a bullet time object the answer is -1, which a caller can tell from 0 seconds left; the
// two factor getters above fall back to 1, the value that leaves a product unchanged.
float BrimelModuleSingle::GetBulletTimeLeft() const {
  const BulletTime* slow = AsBulletTime(m_BulletTime);
  return slow ? slow->GetRemainingTime() : -1.0f;
}

void BrimelModuleSingle::StepBulletTime() {
  BulletTime* slow = AsBulletTime(m_BulletTime);
  if (slow && slow->IsActive()) slow->UpdateBy(slow->LevelDelta());
}

// ---- the duel ------------------------------------------------------------------------------

// A gunman's draw: a duel standing ready runs now, before its timer would
// run it; in any other step it changes nothing.
void BrimelModuleSingle::StartDuel() {
  if (m_DuelState == kDuelReady) OnDuelTimer();
}

void BrimelModuleSingle::StartDuelWith(IGSObject* starter) {
  // A duel under way is not replaced: a second starter is ignored until the first duel is over.
  if (IsDuelActive()) return;
  if (auto* duel = dynamic_cast<act_Duel*>(starter)) {
    // The fade time is stored before Start, so whatever Start sets going already finds this duel's
    // value. m_DuelState is not set on this path; OnDuelProgressStarted does that.
    m_DuelFadeTime = duel->fFadeInTime;
    m_DuelProgress.Start(FindLevelPlayer(this), duel);
    return;
  }
  m_DuelStarter = starter;
  m_DuelTimeLeft = 0.0f;
  m_DuelState = kDuelStarted;
}

void BrimelModuleSingle::PrepareDuel() {
  OnDuelPrepareFade();
  const auto* starter = dynamic_cast<const IModuleDuelStarter*>(m_DuelStarter);
  // The delayed call goes to QuickSaveForDuel, which files a request, so the save itself runs at
  // the end of that later frame. A starter that does not implement IModuleDuelStarter gets no
  // save.
  if (starter && starter->SavesBeforeDuel()) CallMethodIn(&g_BrimelModuleSingleQuickSaveForDuelMethod, kDuelSaveDelay);
}

void BrimelModuleSingle::StartDuelSequence() {
  StopBulletTime();
  OnDuelFadeOutEnd();
}

void BrimelModuleSingle::OnDuelFadeOutEnd() {
  // Only a duel that has just started moves on from here, so a repeated call cannot throw a later
  // step back to preparing.
  if (m_DuelState != kDuelStarted) return;
  // With a duel action the progress object is moved and m_DuelState follows in
  // OnDuelProgressPlaced; a plain starter has no progress, so its step is set directly.
  if (m_DuelProgress.GetState() == DuelProgress::kStarted) {
    m_DuelProgress.Place();
  } else {
    m_DuelState = kDuelPreparing;
  }
}

void BrimelModuleSingle::OnDuelPrepareFade() {
  // A fade time of 0 schedules nothing here. RunDuelFadeIn handles that case for a duel action by
  // calling OnDuelFadeInEnd itself.
  if (IsDuelActive() && m_DuelFadeTime > 0.0f) CallMethodIn(&g_BrimelModuleSingleOnDuelFadeInEndMethod, m_DuelFadeTime);
}

void BrimelModuleSingle::OnDuelFadeInEnd() {
  // The call may arrive after the duel was ended during its fade; the step is then kDuelNone and
  // nothing must be made ready.
  if (m_DuelState != kDuelPreparing) return;
  if (m_DuelProgress.GetState() == DuelProgress::kPlaced) {
    m_DuelProgress.Draw();
  } else {
    m_DuelState = kDuelReady;
  }
  ClearBulletTimeStartValue();
}

void BrimelModuleSingle::OnDuelTimer() {
  // StartDuel and FireDuel can run the duel ahead of its scheduled call. That call still arrives
  // later, finds kDuelFired and returns, so the bell does not ring twice.
  if (m_DuelState != kDuelReady) return;
  // Returns before the lines below because OnDuelProgressRunning sets kDuelFired and rings the
  // bell for a duel action.
  if (m_DuelProgress.GetState() == DuelProgress::kDrawn) return m_DuelProgress.Run();
  m_DuelState = kDuelFired;
  RingDuelBell();
}

void BrimelModuleSingle::FireDuel() {
  if (IsDuelActive()) OnDuelTimer();
}

void BrimelModuleSingle::EndDuel() {
  if (IsNoDuel()) return;
  // A duel action's duel is stopped through its progress, and OnDuelProgressStopped then resets
  // the module's fields; the two lines below serve a plain starter.
  if (m_DuelProgress.GetState() != DuelProgress::kNone) return m_DuelProgress.Stop();
  m_DuelState = kDuelNone;
  m_DuelStarter = nullptr;
}

void BrimelModuleSingle::RingDuelBell() {
  if (m_CountdownTimer) m_CountdownTimer->DeactivateOnModule();
  PlaySound2D(kDuelBell, false, 1.0f, 0.0f, 0.0f, 6);
}

// ---- the duel action's duel ----

void BrimelModuleSingle::OnDuelProgressStarted() {
  m_DuelStarter = m_DuelProgress.GetDuel();
  m_DuelTimeLeft = 0.0f;
  m_DuelFadeInPending = false;
  m_DuelState = kDuelStarted;
}

void BrimelModuleSingle::OnDuelProgressPlaced() {
  m_DuelState = kDuelPreparing;
  NoteDuelStep("placed");
}

void BrimelModuleSingle::RunDuelFadeIn() {
  // Works as a latch: however often this is called during one duel, the fade is scheduled once.
  // The flag is reset when a duel starts, when it stops and after a load, so that the next fade
  // can run.
  if (m_DuelFadeInPending) return;
  m_DuelFadeInPending = true;
  // Without a fade the duel is in at once.
  if (m_DuelFadeTime > 0.0f) return OnDuelPrepareFade();
  OnDuelFadeInEnd();
}

void BrimelModuleSingle::OnDuelProgressDrawn() {
  m_DuelState = kDuelReady;
  NoteDuelStep("drawn");
  ScheduleDuelStart();
}

// Waits the action's fixed time plus an optional random part. A fixed 2.0 with a drawn 0.5 at time
// 10 gives a delay of 2.5 and a start time of 12.5; a negative sum such as -1 becomes 0. After a
// load the whole delay is drawn again, with nothing taken off for time already waited.
void BrimelModuleSingle::ScheduleDuelStart() {
  const act_Duel* duel = m_DuelProgress.GetDuel();
  float delay = duel ? duel->fTimeToStart : 0.0f;
  if (duel && duel->fRandomStartDelay > 0.0f) delay += m_DuelRandom.Float(duel->fRandomStartDelay);
  delay = std::max(delay, 0.0f);
  m_DuelStartTime = static_cast<float>(GetTime()) + delay;
  CallMethodIn(&g_BrimelModuleSingleOnDuelTimerMethod, delay);
}

void BrimelModuleSingle::OnDuelProgressRunning() {
  m_DuelState = kDuelFired;
  const SDuelParams& params = m_DuelProgress.GetParams();
  // The two durations may be given in either order: 8 and 5 give a time between 5 and 8. Equal
  // values are used as they are, without asking the generator.
  const float shortest = std::min(params.duelDuration[0], params.duelDuration[1]);
  const float longest = std::max(params.duelDuration[0], params.duelDuration[1]);
  m_DuelTimeLeft = longest > shortest ? m_DuelRandom.FloatInRange(shortest, longest) : shortest;
  NoteDuelStep("running");
  RingDuelBell();
}

void BrimelModuleSingle::OnDuelProgressStopped() {
  // The report is made before the fields are reset and takes its facts from m_DuelProgress. If
  // that no longer holds a duel, the total is 0 and the name is written as (unnamed).
  const act_Duel* duel = m_DuelProgress.GetDuel();
  const int enemies = duel ? static_cast<int>(duel->acEnemy.size()) : 0;
  NoteDuelStep("over", ": " + std::to_string(m_DuelProgress.CountStandingEnemies()) + " of " +
                           std::to_string(enemies) + " gunmen standing");
  m_DuelState = kDuelNone;
  m_DuelStarter = nullptr;
  m_DuelTimeLeft = 0.0f;
  m_DuelFadeInPending = false;
}

// Headless nobody sees the duel fade in or the gunmen draw: the run's
// report tells each step with the level time it came at.
void BrimelModuleSingle::NoteDuelStep(const char* step, const std::string& more) const {
  const act_Duel* duel = m_DuelProgress.GetDuel();
  char time[32];
  std::snprintf(time, sizeof time, " at %.1f s", GetTime());
  // A finished line reads like: duel "(unnamed)" drawn at 12.5 s. The extra text of the last step
  // follows directly, which is why it brings its own colon.
  engine::run_report::Note(std::string("duel \"") + (duel && *duel->GetName() ? duel->GetName() : "(unnamed)") +
                           "\" " + step + time + more);
}

void BrimelModuleSingle::UpdateDuel() {
  // A plain starter's duel has no progress and is not timed here; it ends when EndDuel is called
  // from elsewhere.
  if (m_DuelProgress.GetState() == DuelProgress::kNone) return;
  m_DuelProgress.Update();
  // The state is read again because Update may have moved the duel to another step; the clock runs
  // down in the running step alone.
  if (m_DuelProgress.GetState() != DuelProgress::kRunning) return;
  m_DuelTimeLeft -= GetTimeDelta();
  // The duel ends when its time is used up or no enemy stands, whichever comes first. A frame can
  // overshoot, as 0.02 left less 0.05 is -0.03, so the test is for zero or less and
  // GetDuelTimeLeft never reports a negative time.
  if (m_DuelTimeLeft <= 0.0f || m_DuelProgress.CountStandingEnemies() == 0) EndDuel();
}

float BrimelModuleSingle::GetDuelTimeLeft() const { return std::max(m_DuelTimeLeft, 0.0f); }

void BrimelModuleSingle::DuelDelayedSGUpdate() {
  if (m_DuelProgress.GetState() != DuelProgress::kNone) {
    // The loaded duel goes on from its step: the frame places a started one,
    // a placed one fades in again and a drawn one waits for its start anew.
    m_DuelFadeInPending = false;
    if (m_DuelProgress.GetState() == DuelProgress::kDrawn) ScheduleDuelStart();
    return;
  }
  // A plain duel saved in its first step skips the fade-out and goes straight to preparing, then
  // gets its fade scheduled anew, as the delayed call is not part of the module's save chunk.
  // Ready and fired duels stay as loaded.
  if (m_DuelState == kDuelStarted) m_DuelState = kDuelPreparing;
  if (m_DuelState == kDuelPreparing) OnDuelPrepareFade();
}

void BrimelModuleSingle::CheckLoadDuelChallengeMode() {}

void BrimelModuleSingle::CheckInitDuelChallengeMode() {
  if (!m_DuelChallenge) return;
  CRTTI* starterClass = FindGameClass("DuelStarter");
  const std::vector<IGSObject*> starters = starterClass ? GetObjectsOfClass(starterClass) : std::vector<IGSObject*>{};
  if (starters.empty()) {
    // A level without a starter cannot hold the challenge. Clearing the flag also matters for
    // saving: QuickLoadSaveOnFrameEnd picks save kind 0 while it is set and kind 1 otherwise.
    m_DuelChallenge = false;
    return;
  }
  // The start actions run before the duel begins, and the game mode is told last, once
  // StartDuelWith has been called. Further starters in the level are ignored.
  if (auto* actions = dynamic_cast<IModuleDuelStartActions*>(starters.front())) actions->RunDuelStartActions();
  StartDuelWith(starters.front());
  if (IModuleSingleGameMode* mode = SingleGameMode()) mode->OnDuelChallengeStarted();
}

std::vector<std::string> BrimelModuleSingle::GetDuelChallengeObjects() const { return {}; }

// ---- explosions ---------------------------------------------------------------------------------

void BrimelModuleSingle::QueueDestroyableExplosion(IGSObject* object) {
  if (object) m_ExplosionQueue.push_back(object);
}

void BrimelModuleSingle::RunQueuedExplosions() {
  // Too many at once would stall the frame: the generator picks which go.
  while (static_cast<int>(m_ExplosionQueue.size()) > std::max(nMaxDestroyableExplosionsPerFrame, 0)) {
    const int index = RandomInt(static_cast<int32_t>(m_ExplosionQueue.size()));
    m_ExplosionQueue.erase(m_ExplosionQueue.begin() + index);
  }
  std::vector<IGSObject*> queue;
  // The queue is emptied before anything explodes. An explosion that queues further objects then
  // adds them for the next run and cannot disturb the loop below.
  queue.swap(m_ExplosionQueue);
  for (IGSObject* object : queue) {
    if (auto* destroyable = dynamic_cast<IModuleDestroyable*>(object)) destroyable->ExplodeQueued();
  }
}

// ---- human AI ---------------------------------------------------------------------------------------

void BrimelModuleSingle::CollectHumanAIs() {
  m_HumanAIs.clear();
  CRTTI* record = FindGameClass("NewAIHuman");
  if (!record) return;
  for (IGSObject* ai : GetObjectsOfClass(record)) AddHumanAI(ai);
}

void BrimelModuleSingle::AddHumanAI(IGSObject* ai) {
  if (ai && !IsListed(m_HumanAIs, ai)) m_HumanAIs.push_back(ai);
}

void BrimelModuleSingle::RemoveHumanAI(IGSObject* ai) {
  RemoveFromList(m_HumanAIs, ai);
  // The remembered target is dropped together with its list entry, so no pointer to a removed AI
  // stays behind.
  if (m_AimedHumanAI == ai) m_AimedHumanAI = nullptr;
}

// Returns the AI aimed at and holds on to it for a short while after the aim slips onto something
// else. Aimed at 10.0 with a hold time of 0.5, it is still returned up to and including 10.5, then
// forgotten. With nothing under the crosshair the answer is null, yet the memory stays, so the
// hold can still apply on a later call.
IGSObject* BrimelModuleSingle::GetAimedHumanAI(IGSObject* underCrosshair) {
  if (m_HumanAIs.empty()) {
    m_AimedHumanAI = nullptr;
    return nullptr;
  }
  if (!underCrosshair) return nullptr;
  const auto* aimed = dynamic_cast<const GameObject*>(underCrosshair);
  if (IsListed(m_HumanAIs, underCrosshair) && aimed && aimed->IsNewAI()) {
    m_AimedHumanAI = underCrosshair;
    m_AimedTime = GetLevelTime();
    return underCrosshair;
  }
  // The list is checked again because CollectHumanAIs rebuilds it without touching the remembered
  // AI.
  if (m_AimedHumanAI && GetLevelTime() <= m_AimedTime + m_AimHoldTime && IsListed(m_HumanAIs, m_AimedHumanAI)) {
    return m_AimedHumanAI;
  }
  m_AimedHumanAI = nullptr;
  return nullptr;
}

// Gives -1 for an object without health and for one at zero or below, so 0 does not stand for
// dead. Health 30 of 120 gives 25; a maximum of zero or less counts as 100, which also avoids the
// division.
float BrimelModuleSingle::GetHealthPercent(IGSObject* object) {
  const auto* health = dynamic_cast<const IModuleHealth*>(object);
  if (!health || health->GetHealth() <= 0.0f) return -1.0f;
  if (health->GetMaxHealth() <= 0.0f) return 100.0f;
  return std::clamp(health->GetHealth() / health->GetMaxHealth() * 100.0f, 0.0f, 100.0f);
}

// ---- the lasso hint ----------------------------------------------------------------------------------

void BrimelModuleSingle::SetLassoTarget(IGSObject* target) {
  if (target == m_LassoTarget) return;
  const double now = GetLevelTime();
  if (!m_LassoTimeSet) {
    m_LassoTimeSet = true;
    m_LassoChangeTime = now;
  }
  if (target) {
    // A refused target leaves the current one and its hint as they were.
    if (now - m_LassoChangeTime <= kLassoChangeInterval) return;
    m_LassoChangeTime = now;
  }
  m_LassoTarget = target;
  if (m_LassoHint) target ? m_LassoHint->ActivateOnModule() : m_LassoHint->DeactivateOnModule();
}

// PostLoad schedules this for the end of the frame. The lasso clock starts over because a time
// noted before the load need not fit the loaded level's time, and m_Restarting, set by
// PerformQuickLoad, is taken back here.
void BrimelModuleSingle::DelayedSGUpdate() {
  m_LassoTarget = nullptr;
  m_LassoTimeSet = false;
  m_LassoChangeTime = 0.0;
  if (m_LassoHint) m_LassoHint->DeactivateOnModule();
  if (IUIScreen* black = GetUIScreen(m_BlackLoadingScreen)) black->SetVisible(false);
  m_Restarting = 0;
}

// ---- listed objects, secrets and the level's own objects ---------------------------------------------

void BrimelModuleSingle::AddUniqueListedObject(IGSObject* object) {
  // PostLoad adds the player after the saved list has been read, and that list may already contain
  // him; the check prevents a second entry.
  if (object && !IsListed(m_ListedObjects, object)) m_ListedObjects.push_back(object);
}

void BrimelModuleSingle::RemoveListedObject(IGSObject* object) { RemoveFromList(m_ListedObjects, object); }

void BrimelModuleSingle::ResetListedObjects() {
  // Deactivates the objects of m_AppearingObjects; m_ListedObjects is not touched, and the entries
  // stay in their list.
  for (IGSObject* object : m_AppearingObjects) {
    if (object) object->DeactivateOnModule();
  }
}

void BrimelModuleSingle::ReinitSoundEmitters() { SGReinitializeSoundEmitters(); }

void BrimelModuleSingle::RemoveFlyingBullets() {
  // The level's launched projectiles go (hidden now, deleted a little later);
  // one a weapon holds unlaunched stays with it.
  for (IGSObject* object : GetObjectsOfClass(&Bullet::s_RTTI)) {
    auto* bullet = dynamic_cast<Bullet*>(object);
    if (bullet && bullet->IsRegistered() && !bullet->HasExploded()) bullet->Remove();
  }
}

bool BrimelModuleSingle::WasRecentlyLoaded() const {
  // A load time of 0 or below counts as no load. Loaded at level time 50, the answer is true until
  // just before 170.
  return m_LastLoadTime > 0.0f && GetLevelTime() - m_LastLoadTime < kRecentLoadWindow;
}

IGSObject* BrimelModuleSingle::GetDialogCharacter(IGSObject* character) {
  if (!character) return nullptr;
  for (IGSObject* known : m_DialogCharacters) {
    // Compares class and ID instead of the pointer, so another instance of the same character
    // leads to the one the module knows. A character without a match is returned unchanged.
    if (known->GetRTTI() == character->GetRTTI() && known->GetID() == character->GetID()) return known;
  }
  return character;
}

// ---- developer tools -------------------------------------------------------------------------------------

vec3 BrimelModuleSingle::GetCameraPosition() const {
  IBaseCamera* camera = GetMainCamera();
  return camera ? camera->GetPosition() : vec3();
}

vec3 BrimelModuleSingle::GetCameraBackward() const {
  IBaseCamera* camera = GetMainCamera();
  return camera ? camera->GetForwardVector() * -1.0f : vec3();
}

vec3 BrimelModuleSingle::GetCameraUp() const {
  IBaseCamera* camera = GetMainCamera();
  return camera ? camera->GetUpVector() : vec3();
}

vec3 BrimelModuleSingle::GetCameraLeft() const {
  IBaseCamera* camera = GetMainCamera();
  return camera ? camera->GetLeftVector() : vec3();
}

void BrimelModuleSingle::PlaceInFrontOfCamera(IGSObject* object, float forward, float up) {
  auto* control = dynamic_cast<IControlObject*>(object);
  IBaseCamera* camera = GetMainCamera();
  if (!control || !camera) return;
  control->SetWorldPosition(camera->GetPosition() + camera->GetForwardVector() * forward + camera->GetUpVector() * up);
}

std::string BrimelModuleSingle::SpawnObjectByClassName(const char* className, const char* mesh) {
  CRTTI* record = className ? FindGameClass(className) : nullptr;
  if (!record) return "Incorrect class name!";
  IGSObject* object = CreateObject(record, true, nullptr);
  if (!object) return "Incorrect class name!";
  auto* model = dynamic_cast<IModelObject*>(object);
  if (model && mesh && *mesh) model->SetMeshName(mesh);
  PlaceInFrontOfCamera(object, -kSpawnDistance, 0.0f);
  // Dropped onto whatever lies below, so it does not hang in the air.
  if (auto* placed = dynamic_cast<IControlObject*>(object)) {
    placed->MoveByEllipsoidPure(vec3(0.0f, -kSpawnDropDistance, 0.0f));
  }
  return std::string("Object of class <") + className + "> spawned!\n";
}

void BrimelModuleSingle::SpawnObject(const char* className, const char* mesh) {
  (void)SpawnObjectByClassName(className, mesh);
}

void BrimelModuleSingle::SpawnRagdollTest() {
  // The slot is a reference into the ring, so the new object replaces the old one in place. The
  // index wraps round, which makes the entry deleted the oldest once the ring is full and bounds
  // how many test objects exist.
  IGSObject*& slot = m_RagdollRing[m_RagdollNext];
  DeleteChild(slot);
  slot = CreateChild("RagdollTest", true);
  PlaceInFrontOfCamera(slot, 300.0f, -50.0f);
  m_RagdollNext = (m_RagdollNext + 1) % kRagdollRingSize;
}

void BrimelModuleSingle::SpawnTestCrate() {
  IGSObject*& slot = m_CrateRing[m_CrateNext];
  DeleteChild(slot);
  slot = CreateChild("ActorSinglePhysics", true);
  PlaceInFrontOfCamera(slot, 1000.0f, -50.0f);
  m_CrateNext = (m_CrateNext + 1) % kCrateRingSize;
}

// The developer's physics film: every single-body actor of the level, pushed
// from one point, recorded for eight seconds into "test.pmf" and played back
// from that file.
void BrimelModuleSingle::StartPhysicsMovieRecording() {
  CRTTI* record = FindGameClass("ActorSinglePhysics");
  std::vector<IControlObject*> actors;
  for (IGSObject* object : record ? GetObjectsOfClass(record) : std::vector<IGSObject*>{}) {
    if (auto* actor = dynamic_cast<IControlObject*>(object)) actors.push_back(actor);
  }
  // The movie object is created on the first recording and used again afterwards. PlayPhysicsMovie
  // needs it too and does nothing while it is missing, even if the file is there.
  if (!m_PhysicsMovie) m_PhysicsMovie = CreateChild("PhysicsMovie", true);
  auto* movie = dynamic_cast<IPhysicsMovie*>(m_PhysicsMovie);
  if (!movie) return;
  movie->SetParameters(actors, true, 8.0f, 0.1f);
  movie->AddPositionImpulse(vec3(20948.0f, 4039.0f, 19731.0f), m_PhysicsMovieStrength, 0.01f);
  movie->StartRecording(kPhysicsMovieFile);
}

void BrimelModuleSingle::PlayPhysicsMovie() {
  auto* movie = dynamic_cast<IPhysicsMovie*>(m_PhysicsMovie);
  if (movie && movie->LoadPMF(kPhysicsMovieFile)) movie->StartPlaying();
}

// ---- auto-aiming binders ------------------------------------------------------------------------------------

vec3 BrimelModuleSingle::AutoAimingBinder::GetAimPoint() const {
  if (!m_Wrapped) return vec3();
  vec3 minimum, maximum;
  m_Wrapped->GetMeshExtentsInWorld(minimum, maximum);
  // The middle of the world box: corners (0, 0, 0) and (2, 4, 6) give (1, 2, 3). An empty binder
  // gives a default vec3.
  return (minimum + maximum) * 0.5f;
}

// Measures the mesh in its local extents, unlike GetAimPoint, which needs a place in the world. A
// box of 3 by 4 by 12 gives 13.
float BrimelModuleSingle::AutoAimingBinder::Diagonal() const {
  if (!m_Wrapped) return 0.0f;
  vec3 minimum, maximum;
  m_Wrapped->GetMeshExtentsLocal(minimum, maximum);
  return (maximum - minimum).Length();
}

bool BrimelModuleSingle::AutoAimingBinder::IsAimableStrict() const {
  IGSObject* object = GetAimObject();
  return object && object->IsActiveOnModule();
}

IGSObject* BrimelModuleSingle::AutoAimingBinder::GetAimObject() const {
  return m_Wrapped ? m_Wrapped->GetGSObject() : nullptr;
}

void BrimelModuleSingle::CreateAutoAimingBinders() {
  for (IGSObject* candidate : GetAutoAimingCandidates()) {
    // A candidate that implements IAutoAiming itself can be aimed at directly and needs no binder.
    if (!candidate || dynamic_cast<IAutoAiming*>(candidate)) continue;
    // Owned by this module, never by a level: the level's unload must not
    // delete them under the module.
    auto* binder = new AutoAimingBinder;
    binder->SetWrapped(dynamic_cast<IControlObject*>(candidate));
    // A candidate that is no control object still gets a binder, but an empty one: it is kept for
    // deletion and not offered to the owning module.
    if (binder->GetWrapped()) {
      if (auto* owner = dynamic_cast<BrimelModule*>(candidate->GetLevel())) owner->AddAutoAimingBinder(binder);
    }
    m_Binders.push_back(binder);
  }
}

// PostLoad calls this right before CreateAutoAimingBinders, which only appends; without it a load
// would leave the former binders beside the new ones. Both lists are emptied before the first
// delete, so neither holds a deleted binder while destructors run.
void BrimelModuleSingle::DeleteAutoAimingBinders() {
  std::vector<AutoAimingBinder*> binders;
  binders.swap(m_Binders);
  m_AutoAimingBinders.clear();
  for (AutoAimingBinder* binder : binders) delete binder;
}

// ---- bosses ------------------------------------------------------------------------------

void BrimelModuleSingle::AddBoss(IGSObject* boss) {
  if (!boss) return;
  // Bosses are remembered by ID, not by pointer. An ID the object manager no longer finds is left
  // out by GetBosses, so a boss that is gone without RemoveBoss leaves no dangling pointer.
  const int id = boss->GetID();
  if (std::find(m_BossIds.begin(), m_BossIds.end(), id) == m_BossIds.end()) m_BossIds.push_back(id);
}

void BrimelModuleSingle::RemoveBoss(IGSObject* boss) {
  if (boss) std::erase(m_BossIds, boss->GetID());
}

std::vector<IGSObject*> BrimelModuleSingle::GetBosses() const {
  std::vector<IGSObject*> bosses;
  for (int id : m_BossIds) {
    if (IGSObject* boss = g_pObjectManager ? g_pObjectManager->FindObjectByID(id) : nullptr) bosses.push_back(boss);
  }
  return bosses;
}
