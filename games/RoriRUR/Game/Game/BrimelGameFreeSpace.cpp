// Free-space checks: before the game writes something that needs room, the
// caller asks here; the answer reaches it through its callback, at once or
// after the player has seen the dialog (and perhaps deleted saves).

#include <string>

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/FreeSpaceCheck.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/save/storage_space.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

// These records are passed by address to calls that run at the end of the frame, so they live at
// file scope and outlast the function that queues the call.
const CRTTIVoidMethod s_FreeSpaceShowUtility(&BrimelGame::s_RTTI, "CallShowDeleteSavegameUtility",
                                             &ScriptMethod<BrimelGame, &BrimelGame::CallShowDeleteSavegameUtility>);
const CRTTIVoidMethod s_FreeSpaceHideUtility(
    &BrimelGame::s_RTTI, "CallOnHideDeleteSavegameUtility",
    &ScriptMethod<BrimelGame, &BrimelGame::CallOnHideDeleteSavegameUtility>);

// One bit each, so a kind can ask for several sorts of room at once.
constexpr int kSpaceMaskSaves = 1;
constexpr int kSpaceMaskProfile = 2;
constexpr int kSpaceMaskUser = 4;
constexpr uint64_t kProfileBytes = 1024;

// Result codes handed to the receiver.
constexpr int kSpaceNotChecked = 0;
// Codes come in pairs, the second of each for a check repeated after the delete utility: 1 and 2
// mean enough room, 3 and 4 mean declined. FinishFreeSpaceCheck also counts 0 as success.
constexpr int kSpaceEnough = 1;
constexpr int kSpaceEnoughAfterUtility = 2;
constexpr int kSpaceDeclined = 3;
constexpr int kSpaceDeclinedAfterUtility = 4;

// Kind 1 combines all three bits to 7. An unknown kind gives 0, which needs no room, so its check
// succeeds.
int SpaceMaskOfKind(int kind) {
  switch (kind) {
    case 1:
      return kSpaceMaskSaves | kSpaceMaskProfile | kSpaceMaskUser;
    case 2:
      return kSpaceMaskSaves;
    case 3:
      return kSpaceMaskProfile;
    case 4:
      return kSpaceMaskUser;
    default:
      return 0;
  }
}

// The numbers are the button sets that ShowMessageBoxTexts understands and must change together
// with them.
int SpaceButtonSetOfKind(int kind) {
  if (kind == 1 || kind == 4) return 3;  // no buttons: the game ends
  if (kind == 2 || kind == 3) return 0;  // yes / no
  return 1;                              // OK
}

// The partial flag matters for kinds 1 and 4, the retry flag for kinds 2 and 3.
const char* SpaceTextKey(int kind, bool retry, bool partial) {
  switch (kind) {
    case 1:
    case 4:
      return partial ? "&Dlg_InsufficientSpaceOnHddB&" : "&Dlg_InsufficientSpaceOnHdd&";
    case 2:
      return retry ? "&Dlg_StillInsufficientSpace_Save&" : "&Dlg_InsufficientSpace_Save&";
    case 3:
      return retry ? "&Dlg_StillInsufficientSpace_Profile&" : "&Dlg_InsufficientSpace_Profile&";
    default:
      return "";
  }
}

// The PC's answer of the platform queries that gate saves and the profile.
bool FreeSpaceOnPersonalComputer() { return !g_pTools || (!g_pTools->IsConsolePlatform() && !g_pTools->IsXboxPlatform()); }

qrv::wstring FreeSpaceDecimalText(uint64_t value) {
  const std::wstring text = std::to_wstring(value);
  return qrv::wstring(text.c_str());
}

}  // namespace

void BrimelGame::CheckFreeSpace(int kind, ICheckFreeSpaceOnHddCallback* receiver) {
  // A request replaces the one in progress, whose receiver hears nothing more:
  // each asker keeps its own state until the answer it asked for.
  m_SpaceCheckKind = kind;
  // Kept as a plain pointer until the answer, which may come many frames later, so the receiver
  // must live that long or be replaced by another request. The answer can also arrive before this
  // call returns.
  m_SpaceCheckCallback = receiver;
  m_SpaceCheckRetry = false;
  if (IsSpaceCheckRequired(kind)) {
    RunFreeSpaceCheck();
  } else {
    FinishFreeSpaceCheck(kSpaceNotChecked);
  }
}

// Room that matches the need exactly is enough. The partial flag is written only for kinds that
// include the user bit, so the caller has to initialise it.
bool BrimelGame::GetFreeSpaceInfo(int kind, uint64_t& free, uint64_t& needed, bool& partial) {
  free = GetFreeSpace();
  needed = GetRequiredSpaceForKind(kind, partial);
  return free >= needed;
}

// Entry for the first check and for each repeat. It either finishes at once or leaves the request
// open behind the dialog, whose answer carries on in OnInsufficientSpaceDialogResult.
void BrimelGame::RunFreeSpaceCheck() {
  uint64_t free = 0;
  uint64_t needed = 0;
  bool partial = false;
  if (GetFreeSpaceInfo(m_SpaceCheckKind, free, needed, partial)) {
    FinishFreeSpaceCheck(m_SpaceCheckRetry ? kSpaceEnoughAfterUtility : kSpaceEnough);
    return;
  }
  LoadGameTexts();
  ShowInsufficientSpaceDialog(m_SpaceCheckKind, free, needed, partial);
}

void BrimelGame::FinishFreeSpaceCheck(int result) {
  const bool success = result == kSpaceNotChecked || result == kSpaceEnough || result == kSpaceEnoughAfterUtility;
  // The receiver is copied and the state reset before the call, so the receiver may start a new
  // check from inside its callback without having it wiped afterwards.
  ICheckFreeSpaceOnHddCallback* receiver = m_SpaceCheckCallback;
  m_SpaceCheckKind = 0;
  m_SpaceCheckCallback = nullptr;
  m_SpaceCheckRetry = false;
  if (receiver) receiver->OnCheckFreeSpaceOnHddResult(success, result);
}

void BrimelGame::ShowInsufficientSpaceDialog(int kind, uint64_t free, uint64_t needed, bool partial) {
  // Both values are unsigned; without the comparison a surplus would turn into a huge number.
  uint64_t missing = needed > free ? needed - free : 0;
  // Whole kilobytes, rounded up.
  if (kind == 1 || kind == 4) missing = (missing >> 10) + ((missing & 1023) != 0 ? 1 : 0);
  const char* key = SpaceTextKey(kind, m_SpaceCheckRetry, partial);
  const qrv::wstring translated = g_pTools ? g_pTools->TranslateText(key) : qrv::wstring();
  const qrv::wstring text = ReplaceTextArgument(translated, FreeSpaceDecimalText(missing));
  m_SpaceCheckDialogText = text.c_str();
  // Once the dialog is open the kind, receiver and retry flag must stay untouched, because the
  // answer is judged by them.
  if (ShowMessageBoxTexts(SpaceButtonSetOfKind(kind), kSpaceCheckBoxKind, L"", text.c_str(), 1)) return;
  // Nobody can be asked: the caller hears that the room is missing.
  CrashLogWarning("BrimelGame: no room for check %d and no dialog to say so\n", kind);
  FinishFreeSpaceCheck(m_SpaceCheckRetry ? kSpaceDeclinedAfterUtility : kSpaceDeclined);
}

// Branches on the kind still stored from the request. With kind 0, when no check is in progress, a
// late answer is ignored.
void BrimelGame::OnInsufficientSpaceDialogResult(int result) {
  switch (m_SpaceCheckKind) {
    case 2:
    case 3:
      if (result == 1) {
        // Result 1 queues the delete utility for the end of the frame and leaves the request open;
        // any other result ends it as declined.
        CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), &s_FreeSpaceShowUtility));
      } else {
        FinishFreeSpaceCheck(m_SpaceCheckRetry ? kSpaceDeclinedAfterUtility : kSpaceDeclined);
      }
      return;
    case 1:
    case 4:
      // Only posts the quit message and returns, so the game still runs until its message loop
      // picks that up. The receiver gets no answer here.
      PostQuitMessage(0);
      return;
    default:
      return;
  }
}

// The retry flag is set before the utility opens, so the next check uses the texts and result
// codes of a repeat even if the utility is not there.
void BrimelGame::ShowDeleteSavegameUtility() {
  m_SpaceCheckRetry = true;
  // Without a utility on this platform the check runs again as if it closed.
  if (!engine::StorageSpace().OpenDeleteSaveGameUtility()) OnDeleteSaveGameUtilityFinished();
}

void BrimelGame::OnDeleteSaveGameUtilityFinished() {
  CallOnFrameEnd(CRTTIVoidFunctor(static_cast<IGSObject*>(this), &s_FreeSpaceHideUtility));
}

// If room is still missing the dialog comes up again, so player and utility can go round as often
// as needed.
void BrimelGame::OnHideDeleteSavegameUtility() { RunFreeSpaceCheck(); }

uint64_t BrimelGame::GetFreeSpace() { return engine::StorageSpace().GetFreeBytes(); }

int32_t BrimelGame::ProfileSpaceCheck(bool toDevice) {
  (void)toDevice;
  // Three answers: -1 without a signed-in user, 1 for enough room, 0 for too little.
  if (!engine::Platform().IsSignedIn(0)) return -1;
  const uint64_t size = GetSaveGameSpace() * 1024;
  return engine::StorageSpace().GetFreeBytes() >= size ? 1 : 0;
}

// Adds up the room for the bits in the mask and leaves the partial flag alone when the user bit is
// missing.
uint64_t BrimelGame::GetRequiredSpace(int mask, bool& partial) {
  uint64_t needed = 0;
  if (mask & kSpaceMaskSaves) needed += GetSaveGameSpace();
  if (mask & kSpaceMaskProfile) needed += GetProfileSpace();
  if (mask & kSpaceMaskUser) {
    const uint64_t first = GetUserSpace(0);
    needed += first;
    // The flag is false only if both user amounts are non-zero; the second is not added to the
    // need. With 500 and 0 the need grows by 500 and the flag is true.
    partial = !(first != 0 && GetUserSpace(1) != 0);
  }
  return needed;
}

uint64_t BrimelGame::GetRequiredSpaceForKind(int kind, bool& partial) {
  return GetRequiredSpace(SpaceMaskOfKind(kind), partial);
}

uint64_t BrimelGame::GetSaveGameSpace() {
  // Saves that cannot be queried count as no need, so they do not hold up a check.
  if (!CanQuerySaves()) return 0;
  return GetSaveGameSlotBytes() * GetSaveGameSlotCount();
}

uint64_t BrimelGame::GetProfileSpace() {
  if (!FreeSpaceOnPersonalComputer()) return 0;
  const std::string path = g_pTools ? std::string(g_pTools->GetCurrentProfilePath().c_str()) : std::string();
  // An existing profile needs no new room. An empty path counts like a missing file and asks for
  // the full 1024 bytes.
  return !path.empty() && fs::exists(path) ? 0 : kProfileBytes;
}
