/*
 * Turns incoming notices into HUD lines and sounds, and moves players' pawns out of their first
 * state. A notice enters through QueueNotice as a private copy; AddNotice shows it at once if
 * Prepare can build it, and otherwise parks it in m_Pending. Validate then retries the parked
 * notices on a timer that runs only while something waits. Both routes end in ShowNotice, which
 * needs a built notice and passes its text to the callback. The observer is separate: each refresh
 * walks the pawns of its game mode.
 */
#include "games/RoriRUR/Game/Network/NetMessageManager.h"

#include <utility>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/media/sound_layer.h"

CRTTIGameScript<NetMessageManager> NetMessageManager::s_RTTI("NetMessageManager", NetMessageManager::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<GameObserver> GameObserver::s_RTTI("GameObserver", GameObserver::kClassId, &NoRTTIFields,
                                                   &GameObject::s_RTTI);

namespace {
// ScheduleValidate cancels and requests the timed call through this one object, so both must keep
// using the same address.
const CRTTIVoidMethod g_NoticeValidate(&NetMessageManager::s_RTTI, "Validate",
                                       &ScriptMethod<NetMessageManager, &NetMessageManager::Validate>);
// Notice sounds play in the interface's group.
constexpr int kNoticeSoundGroup = 3;
}  // namespace

NetMessageManager::~NetMessageManager() = default;

void NetMessageManager::OnCreate() {
  GameObject::OnCreate();
  net_notice::RefreshColours();
}

void NetMessageManager::OnDestroy() {
  m_Callback = nullptr;
  m_Pending.clear();
  GameObject::OnDestroy();
}

bool NetMessageManager::QueueNotice(const INetNotice& notice) {
  // The caller keeps its notice; the queue works on a copy that can outlive it. A named notice is
  // copied as a plain NetMessage, so an OnShown override in a derived class would not run here.
  if (const auto* own = dynamic_cast<const NetMessage*>(&notice)) return AddNotice(std::make_unique<NetMessage>(*own));
  // Another notice class: carried over field by field as the wire would.
  auto copy = std::make_unique<NetMessage>(notice.GetType(), notice.GetContentText());
  copy->SetPlayers(notice.GetFirstPlayer(), notice.GetSecondPlayer(), notice.GetTeam());
  copy->text2 = notice.GetSecondText();
  copy->add_info = notice.GetValue();
  return AddNotice(std::move(copy));
}

// False means not shown now: either the pointer was null or the notice is waiting. A notice shown
// at once is destroyed on return.
bool NetMessageManager::AddNotice(std::unique_ptr<NetMessage> notice) {
  if (!notice) return false;
  if (notice->Prepare(m_Callback)) {
    ShowNotice(notice.get());
    return true;
  }
  // Room is made before the push: with 64 waiting, the first is erased and the new one brings the
  // count back to 64.
  if (m_Pending.size() >= kMaxPending) m_Pending.erase(m_Pending.begin());
  m_Pending.push_back(std::move(notice));
  // Only the step from empty to one starts the timer; with more waiting, a Validate call is
  // already due and rearms itself.
  if (m_Pending.size() == 1) ScheduleValidate();
  return false;
}

void NetMessageManager::ScheduleValidate() {
  DisableCallMethod(&g_NoticeValidate);
  CallMethodIn(&g_NoticeValidate, kRetryInterval);
}

void NetMessageManager::Validate() {
  // One handle for the process: the engine keeps the counter for good.
  static const int counter = engine::Profiler().RegisterCounter("BeingPerformance/NetMsgValidate");
  engine::Profiler().OpenSection(counter);
  for (auto it = m_Pending.begin(); it != m_Pending.end();) {
    NetMessage* notice = it->get();
    // Prepare comes before the expiry test, so a notice whose player turns up by the last try is
    // still shown. Prepare is also what a waiting notice needs to be called for on each pass.
    if (notice->Prepare(m_Callback)) {
      ShowNotice(notice);
      it = m_Pending.erase(it);
    } else if (notice->IsExpired()) {
      it = m_Pending.erase(it);
    } else {
      ++it;
    }
  }
  // An empty queue ends the polling until AddNotice starts it again.
  if (!m_Pending.empty()) ScheduleValidate();
  engine::Profiler().CloseSection(counter);
}

std::wstring NetMessageManager::ShowNotice(NetMessage* notice) {
  if (!notice) return std::wstring();
  const std::wstring text = notice->GetText();
  if (m_Callback) {
    const NetColor colour = notice->GetColor();
    if (notice->IsForLog()) m_Callback->ShowLogMessage(text, colour);
    // The urgent line is beige unless the notice asks for its own colour; the log and symbolic
    // lines take that colour regardless.
    if (notice->IsForUrgent()) m_Callback->ShowUrgentMessage(text, notice->IsUrgentColored() ? colour : net_notice::Beige());
    if (notice->IsForSymbolic()) m_Callback->ShowSymbolicMessage(notice->GetSymbolicText(), colour);
    // Called once per notice, even when it went to several lines, and not at all when this machine
    // is outside its audience.
    if (notice->IsForLog() || notice->IsForUrgent() || notice->IsForSymbolic()) m_Callback->OnNoticeShown(text);
  }
  // The sound depends on neither the callback nor the audience masks, only on no level load being
  // in progress.
  if (!BrimelGame::GetLevelLoadState().loadInProgress) PlayNoticeSound(notice->GetSound(), notice->GetVolume());
  notice->OnShown();
  return text;
}

void NetMessageManager::PlayNoticeSound(const std::string& sound, float volume) {
  if (sound.empty()) return;
  // The name is tried as given first, so "hit" is looked up as "hit", "hit.wav", then "hit.ogg".
  // The first one found plays; if none exists the notice stays silent.
  for (const char* extension : {"", ".wav", ".ogg"}) {
    const std::string name = sound + extension;
    if (!engine::Sound().SoundFileExists(name)) continue;
    SoundPlaySound2D(this, name.c_str(), false, volume, kNoticeSoundGroup, 0);
    return;
  }
}

// ---- observer ----

void GameObserver::OnCreate() {
  GameObject::OnCreate();
  m_Module = dynamic_cast<BrimelModule*>(GetLevel());
}

void GameObserver::UpdatePawns() {
  // An unset mode, or one that is not a GameMode, gives null here and the refresh does nothing.
  auto* mode = dynamic_cast<GameMode*>(m_GameMode);
  if (!mode) return;
  for (Pawn* pawn : mode->GetPawns()) UpdatePawn(pawn);
}

void GameObserver::UpdatePawn(Pawn* pawn) {
  if (!pawn || !pawn->GetPlayerInterface()) return;
  auto* state = dynamic_cast<INetPawnState*>(pawn);
  // Only state 1 is moved on, so repeated refreshes leave a pawn already in state 2 or any other
  // state alone.
  if (state && state->GetPawnState() == 1) state->SetPawnState(2);
}
