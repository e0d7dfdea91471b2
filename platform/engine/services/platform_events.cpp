/*
 * Carries platform reports from whichever thread raises them to the game, and plays the platform's
 * part in dialogs and sign-in. Raise puts an event in a queue under the mutex; DeliverPending
 * swaps the queue out, dispatches the events one by one to the game's IPlatformEvents side and
 * then closes the open message box. The mutex guards the event queue, while the box, sign-in and
 * profile fields are used without it and so belong to one thread. Most of the remaining operations
 * just write a log line and return a stored or fixed answer.
 */
#include "platform/engine/services/platform_events.h"

#include <utility>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"

namespace engine {

// Built on the first call; the language makes that first construction happen once even when
// several threads arrive together.
CPlatformService& Platform() {
  static CPlatformService service;
  return service;
}

}  // namespace engine

namespace {

// Set on the thread that hands events to the game while it does so.
thread_local bool tl_platformDelivering = false;

// Guards the per-user arrays: a negative index cast to size_t would otherwise land far outside
// them.
bool IsPlatformUser(int user) { return user >= 0 && user < engine::platform::kUserCount; }

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new EventKind without a case here. A kind without a case would be dropped silently.
void DispatchPlatformEvent(IPlatformEvents& sink, const engine::platform::Event& event) {
  using engine::platform::EventKind;
  switch (event.kind) {
    case EventKind::kStorageDeviceChanged: return sink.OnStorageDeviceChanged();
    case EventKind::kStorageDeviceSelectionCompleted: return sink.OnStorageDeviceSelectionCompleted(event.a != 0);
    case EventKind::kReadErrorException: return sink.OnReadErrorException();
    case EventKind::kContentCorrupted: return sink.OnContentCorrupted();
    case EventKind::kSignInResult: return sink.OnSignInResult();
    case EventKind::kReadProfileError: return sink.OnReadProfileError(event.a != 0);
    case EventKind::kWriteProfileError: return sink.OnWriteProfileError();
    case EventKind::kWriteProfileSuccess: return sink.OnWriteProfileSuccess();
    case EventKind::kProfileChangedReload: return sink.OnProfileChangedReload();
    case EventKind::kProfileSignedIn: return sink.OnProfileSignedIn();
    case EventKind::kBlockInputProcessing: return sink.OnBlockInputProcessing();
    case EventKind::kDeleteSaveGameUtilityFinished: return sink.OnDeleteSaveGameUtilityFinished();
    case EventKind::kForceProgressDialogTimeoutReset: return sink.ForceProgressDialogTimeoutReset();
    case EventKind::kLoadMultiplayerMap: return sink.OnLoadMultiplayerMap(event.a, event.b, event.c, event.d);
    // The text pointer belongs to the event, which lives until DeliverPending returns; a handler
    // that needs it later must copy it. The same goes for the session bytes of an invitation.
    case EventKind::kNetworkError: return sink.OnNetworkError(event.a, event.text.c_str());
    case EventKind::kNetworkCableUnplugged: return sink.OnNetworkCableUnplugged();
    case EventKind::kSignInUserStateChanged: return sink.OnXSignInUserStateChanged();
    case EventKind::kLiveConnectionChanged: return sink.OnLiveConnectionChanged();
    case EventKind::kInviteAccepted: return sink.OnInviteAccepted(event.session.data(), event.a);
    case EventKind::kInviteRejected: return sink.OnInviteRejected(event.a);
    case EventKind::kMpFromSpSessionParamsModified: return sink.OnMpFromSpsessionParamsModified();
    case EventKind::kProfileMissing: return sink.OnProfileMissing();
    case EventKind::kNoStorageDevice: return sink.OnNoStorageDevice();
    case EventKind::kProfileStorageFull: return sink.OnProfileStorageFull();
    case EventKind::kProfileDamaged: return sink.OnProfileDamaged();
    case EventKind::kReloadConfigurationAndNotify: return sink.ReloadConfigurationAndNotify();
    case EventKind::kMakeMpFromSpDecision: return sink.OnMakeMpFromSpDecision(event.a);
  }
}

}  // namespace

// Invitations are checked here because the handler receives a bare pointer without a length and
// counts on the full record. Other kinds are queued as they come.
bool CPlatformService::Raise(const Event& event) {
  if (event.kind == EventKind::kInviteAccepted &&
      (event.session.size() != engine::platform::kSessionRecordSize || !IsPlatformUser(event.a))) {
    return false;
  }
  std::lock_guard<std::mutex> guard(lock_);
  pending_.push_back(event);
  return true;
}

bool CPlatformService::RaiseNetworkError(int code, const char* text) {
  Event event;
  event.kind = EventKind::kNetworkError;
  event.a = code;
  // Building a std::string from a null pointer is undefined, so null becomes an empty text.
  event.text = text ? text : "";
  return Raise(event);
}

// Does no checking of its own: a record of 431 bytes or a user index of 4 is turned down by Raise,
// and that false is passed on.
bool CPlatformService::RaiseInviteAccepted(const std::vector<uint8_t>& session, int userIndex) {
  Event event;
  event.kind = EventKind::kInviteAccepted;
  event.a = userIndex;
  event.session = session;
  return Raise(event);
}

// The count may be out of date as soon as it is returned, since another thread can raise an event
// right after the lock is released.
int CPlatformService::GetPendingCount() const {
  std::lock_guard<std::mutex> guard(lock_);
  return static_cast<int>(pending_.size());
}

// The swap empties the queue in one short locked step. Handlers then run without the lock, which
// they need: the mutex is not recursive, so a handler calling Raise would otherwise block itself.
std::vector<CPlatformService::Event> CPlatformService::TakePending() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<Event> events;
  events.swap(pending_);
  return events;
}

bool CPlatformService::IsDelivering() const { return tl_platformDelivering; }

int CPlatformService::DeliverPending(IGame* game) {
  if (!game) game = engine::GetGame();
  // The queue is emptied before the sink is known. With a null game, or one that does not
  // implement IPlatformEvents, the events are gone and the result is 0.
  const std::vector<Event> events = TakePending();
  auto* sink = dynamic_cast<IPlatformEvents*>(game);
  tl_platformDelivering = true;
  if (sink) {
    for (const Event& event : events) DispatchPlatformEvent(*sink, event);
  }
  // Runs even without a sink, as the box's owner is found separately. Since it follows the events,
  // a box opened by one of their handlers is closed in this same call unless boxes are held. The
  // delivering flag is still set, so IsDelivering is true inside OnMessageBoxClosed too.
  AnswerOpenBox();
  tl_platformDelivering = false;
  return sink ? static_cast<int>(events.size()) : 0;
}

void CPlatformService::AnswerOpenBox() {
  // A held box stays open until AnswerMessageBox has supplied a result.
  if (!boxOpen_ || (holdBoxes_ && !answerGiven_)) return;
  int result = 0;
  // The direct answer comes before the scripted ones and uses none of them up. With 2 and 1 queued
  // and no direct answer, three boxes in a row close with 2, 1 and 0.
  if (answerGiven_) {
    result = givenAnswer_;
  } else if (!answers_.empty()) {
    result = answers_.front();
    answers_.pop_front();
  }
  // Both flags are cleared before the owner is told, so its handler can open the next box at once.
  // That one waits for a later delivery.
  answerGiven_ = false;
  boxOpen_ = false;
  // The open box is the last record, because OpenMessageBox appends and refuses while another is
  // open.
  MessageBoxRecord& box = boxes_.back();
  box.answered = true;
  box.result = result;
  Log("platform: message box " + std::to_string(box.kind) + " closed " + std::to_string(result));
  IGSObject* owner = engine::ObjectManager().FindObjectByID(box.ownerId);
  // A null owner makes the cast null, and nobody is told. The reference to the record must not be
  // used after this call: a handler that opens a box grows the vector and may move its elements.
  if (auto* listener = dynamic_cast<IMessageBoxOwner*>(owner)) listener->OnMessageBoxClosed(box.kind, result);
}

bool CPlatformService::OpenMessageBox(IGSObject* owner, int kind, const std::wstring& title,
                                      const std::wstring& text, const std::wstring& firstButton,
                                      const std::wstring& secondButton, int flag) {
  // Refusal leaves no record and no log line, so the recorded boxes are those that really opened.
  if (boxOpen_ || busy_) return false;
  MessageBoxRecord box;
  // Without an owner the id is 0.
  box.ownerId = owner ? owner->GetID() : 0;
  box.kind = kind;
  box.title = title;
  box.text = text;
  box.firstButton = firstButton;
  box.secondButton = secondButton;
  box.flag = flag;
  boxes_.push_back(std::move(box));
  boxOpen_ = true;
  Log("platform: message box " + std::to_string(kind) + " opened");
  return true;
}

bool CPlatformService::IsMessageBoxOpen() const { return boxOpen_; }

// Answers may be queued before a box is open; they wait until a box takes them or Reset clears
// them.
void CPlatformService::QueueMessageBoxAnswer(int result) { answers_.push_back(result); }

// Only stores the result; the box remains open, and a second call before the delivery replaces the
// first answer.
bool CPlatformService::AnswerMessageBox(int result) {
  if (!boxOpen_) return false;
  answerGiven_ = true;
  givenAnswer_ = result;
  return true;
}

bool CPlatformService::IsSignedIn(int user) const {
  return IsPlatformUser(user) && signedIn_[static_cast<size_t>(user)];
}

void CPlatformService::SetSignedIn(int user, bool signedIn) {
  if (IsPlatformUser(user)) signedIn_[static_cast<size_t>(user)] = signedIn;
}

std::string CPlatformService::GetProfileName(int user) const {
  return IsPlatformUser(user) ? profileNames_[static_cast<size_t>(user)] : std::string();
}

uint64_t CPlatformService::GetProfileId(int user) const {
  return IsPlatformUser(user) ? profileIds_[static_cast<size_t>(user)] : 0;
}

// Leaves the signed-in state and the current user alone; a null name is stored as empty.
void CPlatformService::SetProfile(int user, const char* name, uint64_t id) {
  if (!IsPlatformUser(user)) return;
  profileNames_[static_cast<size_t>(user)] = name ? name : "";
  profileIds_[static_cast<size_t>(user)] = id;
}

bool CPlatformService::SignInUser(int user) {
  // Logged ahead of the checks, so refused attempts appear as well. A refusal changes neither the
  // signed-in flags nor the current user.
  Log("platform: sign in user " + std::to_string(user));
  if (!IsPlatformUser(user) || !signInAnswer_) return false;
  signedIn_[static_cast<size_t>(user)] = true;
  currentUser_ = user;
  return true;
}

bool CPlatformService::SendInvitation(int user, const std::wstring& text) {
  // The log gets the length of the text in wide characters, not the text. ShowSendInvites and
  // SetSessionProfile do the same with theirs.
  Log("platform: send invitations " + std::to_string(user) + " " + std::to_string(text.size()));
  return IsPlatformUser(user);
}

void CPlatformService::ShowSendInvites(const std::wstring& title, const std::wstring& text, int kind) {
  Log("platform: send invitations ui " + std::to_string(title.size()) + " " + std::to_string(text.size()) + " " +
      std::to_string(kind));
}

void CPlatformService::ShowReceivedInvites() { Log("platform: received invitations ui"); }
void CPlatformService::NotifyOnlineMenu() { Log("platform: online menu"); }
// The std::string around the first literal is needed: two plain literals cannot be joined with +.
void CPlatformService::ShowSignInUI(bool online) { Log(std::string("platform: sign-in ui ") + (online ? "online" : "local")); }
void CPlatformService::ContinueAfterSignIn(int value) { Log("platform: continue after sign-in " + std::to_string(value)); }

void CPlatformService::LeaveSession() { Log("platform: leave session"); }

void CPlatformService::CloseConnection(bool flag) { Log(std::string("platform: close connection ") + (flag ? "1" : "0")); }

void CPlatformService::EndNetworkGame() { Log("platform: end network game"); }

void CPlatformService::MarkNetworkDestroyed() { Log("platform: network destroyed"); }
void CPlatformService::ResetNetworkErrorState() { Log("platform: network error reset"); }

// The answer comes from SetMpFromSpSessionAnswer and is logged either way; no session state is
// kept here.
bool CPlatformService::OpenMpFromSpSession() {
  Log(std::string("platform: open mp-from-sp session ") + (mpFromSpAnswer_ ? "accepted" : "refused"));
  return mpFromSpAnswer_;
}

void CPlatformService::StartMpFromSpSession() { Log("platform: start mp-from-sp session"); }

void CPlatformService::ShowShop(int item) { Log("platform: show shop " + std::to_string(item)); }

bool CPlatformService::ShowGamerCard(uint64_t playerId) {
  Log("platform: gamer card " + std::to_string(playerId) + " unavailable");
  return false;
}

bool CPlatformService::ShowPlatformRequest(int value, const std::wstring& first, const std::wstring& second) {
  (void)first, (void)second;
  Log("platform: request " + std::to_string(value) + " unavailable");
  return false;
}

// Where device selection is not supported, the call returns before logging, so the log shows only
// selectors that were offered.
bool CPlatformService::ReselectStorageDevice() {
  if (!storageDevices_) return false;
  Log("platform: select storage device");
  return true;
}

// The flag is stored for IsProfileReadEnabled; changing it starts no read.
void CPlatformService::SetProfileReadEnabled(bool enabled) {
  profileReadEnabled_ = enabled;
  Log(std::string("platform: profile read ") + (enabled ? "on" : "off"));
}

void CPlatformService::RetryProfileRead() { Log("platform: retry profile read"); }

bool CPlatformService::JoinServer(const std::vector<uint8_t>& session, bool flag, int value) {
  // Only the size is checked, not the contents, and a refused record leaves no log line.
  if (session.size() != engine::platform::kSessionRecordSize) return false;
  Log("platform: join server " + std::string(flag ? "1 " : "0 ") + std::to_string(value));
  return true;
}

void CPlatformService::SetSessionProfile(const std::wstring& nickName, int statistic1, int statistic2, int ranking) {
  Log("platform: session profile " + std::to_string(nickName.size()) + " " + std::to_string(statistic1) + " " +
      std::to_string(statistic2) + " " + std::to_string(ranking));
}

void CPlatformService::Log(const std::string& entry) { engine::HostCallLog().Add(entry); }

// Brings the fields back to the initial values in the class definition, which are repeated here by
// hand: a new field needs a line in both places. A box still open is forgotten without telling its
// owner, and entries already in the host-call log stay.
void CPlatformService::Reset() {
  std::lock_guard<std::mutex> guard(lock_);
  pending_.clear();
  boxes_.clear();
  boxOpen_ = holdBoxes_ = busy_ = answerGiven_ = false;
  mpFromSpAnswer_ = true;
  ratingRestricted_ = chatRestricted_ = false;
  multiplayerPrivilege_ = invitesAllowed_ = true;
  receivedInvites_ = 0;
  directInvites_ = false;
  networkCheckFailing_ = false;
  platformQueryAnswer_ = false;
  storageDevices_ = false;
  systemOverlayOpen_ = false;
  profileSaving_ = false;
  contentStatus_ = {};
  givenAnswer_ = 0;
  answers_.clear();
  signedIn_.fill(false);
  profileNames_.fill(std::string());
  profileIds_.fill(0);
  online_ = false;
  // Offline mode is a flag of its own and not the reverse of online_: SetOnline leaves it as it
  // is, so the two are reset separately.
  offline_ = true;
  currentUser_ = 0;
  signInAnswer_ = true;
  changingStatus_ = false;
  ranked_ = false;
  privateSession_ = false;
  storageReady_ = true;
  profileReadFailing_ = false;
  profileReadEnabled_ = true;
}
