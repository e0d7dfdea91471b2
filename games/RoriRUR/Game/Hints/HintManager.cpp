/*
 * Keeps a level's hints in two lists, those that can still show and those used up, with one
 * current hint at a time. CheckHints drives it: TryShowNext moves used hints to the retired list,
 * PickNext chooses by priority, and a timed call repeats the check while a ready hint still waits.
 * A hint that ends reports to OnHintFinished, which clears the current hint and checks again at
 * once. Game events and unlocking also end in CheckHints, so new code that makes a hint ready
 * should call it too. The lists hold plain pointers, and nothing here deletes a hint.
 */
#include "games/RoriRUR/Game/Hints/HintManager.h"

#include <algorithm>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Hints/Hint.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/NetServerSettings.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/World/TextWriter.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<HintManager> HintManager::s_RTTI("HintManager", HintManager::kClassId, &NoRTTIFields,
                                                 &GameObject::s_RTTI);

namespace {

// Timed calls are named by the address of these objects: CallMethodIn schedules one and
// DisableCallMethod cancels the same one.
const CRTTIVoidMethod g_HintManagerCheckHintsMethod(&HintManager::s_RTTI, "CheckHints",
                                                    &ScriptMethod<HintManager, &HintManager::CheckHints>);
const CRTTIVoidMethod g_HintManagerLockHintsMethod(&HintManager::s_RTTI, "LockHints",
                                                   &ScriptMethod<HintManager, &HintManager::LockHints>);
const CRTTIVoidMethod g_HintManagerUnLockHintsMethod(&HintManager::s_RTTI, "UnLockHints",
                                                     &ScriptMethod<HintManager, &HintManager::UnLockHints>);

constexpr const char* kUsedHintsHeader = "!Hint(s)";
// A hint name is a short identifier; a longer one in the file is cut.
constexpr size_t kHintNameLimit = 255;

}  // namespace

HintManager::HintManager() { SetMarks(SaveMarks::kSaveable); }
HintManager::~HintManager() = default;

void HintManager::OnCreate() {
  GameObject::OnCreate();
  // Null when the level is of another class, so each use of the module tests it first.
  m_pModule = dynamic_cast<BrimelModule*>(GetLevel());
  LoadHints();
}

void HintManager::OnDestroy() {
  // Cancels the pending check and unlock, which would otherwise be left scheduled for a manager
  // that is going away.
  DisableCallMethods();
  m_Active.clear();
  m_Retired.clear();
  m_pCurrent = nullptr;
  GameObject::OnDestroy();
}

IGSObject* HintManager::GetCurrentHint() const { return m_pCurrent; }

// Without a DurationTimePerChar entry the default time per character stays. Each hint reads its
// block before AddHint, so it already has its name and settings when it joins the list and learns
// its manager.
void HintManager::LoadHints() {
  if (m_sHintsFile.empty()) return;
  ScriptRef root = LoadScript(m_sHintsFile.c_str());
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("Hint")) {
      auto* hint = dynamic_cast<Hint*>(CreateObject(&Hint::s_RTTI, false, nullptr));
      if (!hint) continue;
      hint->ReadFromScript(keyword);
      AddHint(hint);
    } else if (keyword.IsKeyword("DurationTimePerChar")) {
      m_fDurationPerChar = keyword.GetFloat(0);
    }
  }
  root.Release();
}

float HintManager::ClampDuration(float seconds) const {
  // The upper bound is raised to the minimum because std::clamp is undefined when the bounds
  // cross. With 3 and 15, 20 seconds gives 15 and 1 gives 3; with a maximum of 2, every length
  // gives 3.
  return std::clamp(seconds, m_fMinDuration, std::max(m_fMinDuration, m_fMaxDuration));
}

void HintManager::AddHint(Hint* hint) {
  if (!hint) return;
  m_Active.push_back(hint);
  hint->SetManager(this);
}

void HintManager::RemoveHint(Hint* hint) {
  auto found = std::find(m_Active.begin(), m_Active.end(), hint);
  if (found != m_Active.end()) m_Active.erase(found);
}

void HintManager::RetireHint(int index) {
  if (index < 0 || index >= static_cast<int>(m_Active.size())) return;
  Hint* hint = m_Active[static_cast<size_t>(index)];
  m_Active.erase(m_Active.begin() + index);
  m_Retired.push_back(hint);
}

void HintManager::RetireUsedHints() {
  // The index advances only when nothing was removed. If B and C are used in A, B, C, D, retiring
  // B at 1 moves C to 1, and the next turn must look there again.
  for (int i = 0; i < static_cast<int>(m_Active.size());) {
    if (m_Active[static_cast<size_t>(i)]->IsUsed()) {
      RetireHint(i);
    } else {
      ++i;
    }
  }
}

Hint* HintManager::FindHint(const std::string& name, const std::vector<Hint*>& list) const {
  // An empty name matches nothing, so a hint without a name cannot be found this way. Of two hints
  // with the same name, the first in the list wins.
  if (name.empty()) return nullptr;
  for (Hint* hint : list) {
    if (hint && hint->GetHintName() == name) return hint;
  }
  return nullptr;
}

void HintManager::Start(int kind) {
  // The kind is updated even when the manager is already running; the rest happens only on the
  // first start.
  m_bStartKind = kind != 0;
  if (m_bStarted) return;
  m_bStarted = true;
  m_fLastChangeTime = Now();
  if (m_pCurrent) m_pCurrent->Activate();
}

void HintManager::Stop() {
  if (!m_bStarted) return;
  // Cleared before the current hint goes, so that the check made when it finishes finds the
  // manager stopped and shows no other hint.
  m_bStarted = false;
  if (m_pCurrent) m_pCurrent->Deactivate();
}

void HintManager::CheckHints() {
  // Drops the call already pending, so checks asked for from several places leave one timer and
  // not many.
  DisableCallMethod(&g_HintManagerCheckHintsMethod);
  if (!TryShowNext()) CallMethodIn(&g_HintManagerCheckHintsMethod, kCheckPeriod);
}

// False keeps the polling going, as during a movie. A stopped manager answers true, which ends the
// polling until something calls CheckHints again.
bool HintManager::TryShowNext() {
  if (m_pModule && m_pModule->GetCurrentMovie()) return false;
  // A time equal to the last change passes, so a hint may follow in the same moment that another
  // one finished.
  if (Now() < m_fLastChangeTime) return false;
  RetireUsedHints();
  if (!m_bStarted) return true;
  return PickNext();
}

// The result is true when no ready hint is waiting besides the current one. A ready hint whose
// next allowed time is still ahead makes it false, so the polling comes back for it.
bool HintManager::PickNext() {
  bool result = true;
  Hint* best = nullptr;
  const float now = Now();
  for (Hint* hint : m_Active) {
    if (hint == m_pCurrent || !hint->IsReady()) continue;
    result = false;
    if (hint->GetNextAllowedTime() > now) continue;
    if (!best) {
      // The lock is tested only for the first candidate. While locked that must be a pause-game
      // hint, whose priority 2 is the highest, so no later hint can replace it. Equal priorities
      // keep the earlier hint in the list.
      if (!m_bLocked || hint->IsPauseGame()) best = hint;
    } else if (hint->GetPriority() > best->GetPriority()) {
      best = hint;
    }
  }
  if (!best) return result;
  // The current hint stays on a tie: a priority 1 hint does not replace another of priority 1, but
  // a pause-game hint does. Polling can stop here because OnHintFinished checks again.
  if (m_pCurrent && m_pCurrent->GetPriority() >= best->GetPriority()) return true;
  if (m_pCurrent) m_pCurrent->Deactivate();
  ShowHint(best);
  return result;
}

void HintManager::ShowHint(Hint* hint) {
  // Set before Activate, so that the manager already knows its current hint while that hint
  // starts. A null hint just clears it.
  m_pCurrent = hint;
  if (!hint) return;
  hint->Activate();
  if (IHudHintDisplay* hud = m_pModule ? m_pModule->GetHudHintDisplay() : nullptr) {
    qrv::wstring text;
    hint->GetText(text);
    hud->ShowHudHint(hint->GetTextKey(), std::wstring(text.c_str(), text.length()));
  }
}

void HintManager::OnHintFinished() {
  if (!m_pCurrent) return;
  IHudHintDisplay* hud = m_pModule ? m_pModule->GetHudHintDisplay() : nullptr;
  // Must run while m_pCurrent is still set, since the hint itself says whether its tip is on the
  // HUD.
  if (hud && (hud->GetHudHintState() == IHudHintDisplay::kStateShown || m_pCurrent->ShowsTipOnHud())) {
    m_pModule->RemoveHudHint();
  }
  m_fLastChangeTime = Now();
  m_pCurrent = nullptr;
  CheckHints();
}

void HintManager::DeactivateCurrent() {
  if (m_pCurrent) m_pCurrent->Deactivate();
}

void HintManager::LockHints() {
  // Cancels an unlock left from an earlier timed lock, which would end this one too soon. The flag
  // is set before the current hint goes, so the check that follows already sees the lock.
  DisableCallMethod(&g_HintManagerUnLockHintsMethod);
  m_bLocked = true;
  DeactivateCurrent();
}

void HintManager::LockHintsFor(float seconds) {
  // The order matters: LockHints cancels a pending unlock, so the new one has to be scheduled
  // after it.
  LockHints();
  ScheduleUnlock(seconds);
}

void HintManager::UnLockHints() {
  m_bLocked = false;
  CheckHints();
}

void HintManager::ScheduleUnlock(float seconds) { CallMethodIn(&g_HintManagerUnLockHintsMethod, seconds); }

void HintManager::DisableWaitingHints() {
  for (Hint* hint : m_Active) {
    // Leaves the current hint and the used ones alone. The others can be enabled again later by an
    // event or a script.
    if (hint != m_pCurrent && hint->IsEnabled() && !hint->IsUsed()) hint->SetEnabled(false);
  }
}

void HintManager::OnGameEvent(int eventId) {
  for (Hint* hint : m_Active) hint->OnGameEvent(eventId);
  // The event may have disabled the hint on screen, so it is taken down before the next one is
  // chosen.
  if (m_pCurrent && !m_pCurrent->IsEnabled()) m_pCurrent->Deactivate();
  CheckHints();
}

void HintManager::EnableHint(const std::string& name, act_HintWait* waitingAction) {
  Hint* hint = FindActiveHint(name);
  // A retired hint stays used: finding it is all that happens.
  if (!hint) return;
  hint->AttachWaitAction(waitingAction);
  if (hint->IsHighPriority() && hint->IsReadyNow(Now())) {
    // A pause-game menu on screen is not interrupted, even for a high-priority hint. The new hint
    // is already enabled and gets its turn from the check made when the menu finishes.
    if (m_pCurrent && m_pCurrent->IsShown() && m_pCurrent->IsPauseGame()) return;
    DeactivateCurrent();
    m_fLastChangeTime = Now();
  }
  CheckHints();
}

IGSObject* HintManager::FindHint(const std::string& id) {
  // Retired hints are searched too, so a script can still get hold of a hint that has been used.
  if (Hint* hint = FindActiveHint(id)) return hint;
  return FindHint(id, m_Retired);
}

void HintManager::SetHintUsed(IGSObject* hint) {
  if (auto* found = dynamic_cast<Hint*>(hint)) found->MarkUsed();
}

void HintManager::Lock(float seconds) {
  // A negative time locks until something unlocks; zero or more schedules the unlock.
  if (seconds < 0.0f) {
    LockHints();
  } else {
    LockHintsFor(seconds);
  }
}

// True means that a hint of this name is in the active list, not that it is on screen. A null id
// is taken as an empty name and gives false.
bool HintManager::StartHint(const char* hintId, act_HintWait* listener) {
  const std::string name = hintId ? hintId : "";
  if (!FindActiveHint(name)) return false;
  EnableHint(name, listener);
  return true;
}

void HintManager::LoadUsedHints() {
  if (m_sUsedHintsFile.empty()) return;
  ScriptRef root = LoadScript(m_sUsedHintsFile.c_str());
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Hint")) continue;
    // Looks among the active hints, so the hints file has to be loaded first. Names that match no
    // hint are skipped.
    if (Hint* hint = FindActiveHint(keyword.GetString(0).c_str())) hint->MarkUsed();
  }
  root.Release();
  RetireUsedHints();
}

bool HintManager::SaveUsedHints() {
  if (m_sUsedHintsFile.empty()) return false;
  // Collects hints used since the last check, because only the retired list is written.
  RetireUsedHints();
  STextWriter writer;
  if (!OpenTextFile(writer, m_sUsedHintsFile)) return false;
  std::string text = std::string(kUsedHintsHeader) + "\n\n";
  for (const Hint* hint : m_Retired) {
    if (!hint || !hint->IsUsed()) continue;
    text += "Hint(" + server_settings::QuoteScriptText(hint->GetHintName(), kHintNameLimit) + ")\n";
  }
  WriteTextCRLF(writer, text.size(), text.c_str());
  return CloseTextFile(writer);
}

// Load reads these values in exactly this order, so a change here needs the same change there. The
// module is not written; PostLoad takes it from the level.
void HintManager::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteBool(m_bStarted);
  out->WriteBool(m_bLocked);
  SgWriteActorRefs(m_Active, &chunk);
  SgWriteActorRefs(m_Retired, &chunk);
  SgSaveObjectRef(&chunk, m_pCurrent);
  out->WriteFloat(m_fLastChangeTime);
  out->WriteFloat(m_fDurationPerChar);
  out->WriteFloat(m_fMinDuration);
  out->WriteFloat(m_fMaxDuration);
  out->WriteBool(m_bStartKind);
}

void HintManager::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the manager's own fields as they were.
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  m_bStarted = in->ReadBool();
  m_bLocked = in->ReadBool();
  SgReadActorRefs(&chunk, m_Active);
  SgReadActorRefs(&chunk, m_Retired);
  m_pCurrent = dynamic_cast<Hint*>(SgLoadObjectRef(&chunk));
  m_fLastChangeTime = in->ReadFloat();
  m_fDurationPerChar = in->ReadFloat();
  m_fMinDuration = in->ReadFloat();
  m_fMaxDuration = in->ReadFloat();
  m_bStartKind = in->ReadBool();
}

// References resolve only once every object is back: the hints learn their
// manager then, and a list entry that is no hint is dropped.
void HintManager::PostLoad() {
  GameObject::PostLoad();
  m_pModule = dynamic_cast<BrimelModule*>(GetLevel());
  for (auto* list : {&m_Active, &m_Retired}) {
    list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    for (Hint* hint : *list) hint->SetManager(this);
  }
}
