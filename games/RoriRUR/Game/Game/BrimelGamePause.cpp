// The pause and loading overlays. Only the main thread may switch the
// overlay; the save thread, network callbacks and level loading started
// elsewhere post requests that the game carries out one per frame.

#include <algorithm>
#include <mutex>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Game/MainThread.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"

namespace {

// The queue lives for the whole process, beyond any one game object.
struct PauseQueue {
  std::mutex lock;
  std::vector<PauseRequest> requests;
  // Lets ProcessPauseQueue leave without taking the lock on frames where nothing was posted; the
  // list itself is touched only under the lock.
  std::atomic<bool> pending{false};
};

PauseQueue& ThePauseQueue() {
  static PauseQueue queue;
  return queue;
}

constexpr const char* kRaceLoadingScreenClassName = "KelvoBackgroundLoadingScreen";

}  // namespace

// Without a loading module neither the flags nor the display change. The forced output buffer set
// here is released again by HidePauseScreen.
void BrimelGame::ShowPauseScreen(int reason) {
  ILevel* loading = g_GameMenuModules.backgroundLoadingModule;
  if (!loading) return;
  loading->Activate(false);
  g_BrimelGameState.pauseShown = true;
  g_BrimelGameState.outputBufferForced = true;
  SetEngineVariable("i_out_buffer_on", 1);
  if (auto* overlay = dynamic_cast<IPauseScreenModule*>(loading)) overlay->ShowPauseScreen(reason);
  if (g_pTools) g_pTools->SwitchModuleDisplay(1, loading, true, 0, 0, 30);
}

// Sets the same flags as ShowPauseScreen but switches no display.
void BrimelGame::MarkLoadingFromMenu() {
  g_BrimelGameState.pauseShown = true;
  g_BrimelGameState.outputBufferForced = true;
}

void BrimelGame::HidePauseScreen() {
  g_BrimelGameState.pauseShown = false;
  if (!g_GameMenuModules.backgroundLoadingModule) return;
  ILevel* menu = g_GameMenuModules.mainMenuModule;
  if (g_pTools) g_pTools->SwitchModuleDisplay(0, menu, false, 0, 0, 30);
  g_BrimelGameState.outputBufferForced = false;
  // A missing menu makes the cast null, so the engine variable is then reset directly.
  if (auto* keeper = dynamic_cast<IMenuOutputBuffer*>(menu)) {
    keeper->RestoreOutputBuffer();
  } else {
    SetEngineVariable("i_out_buffer_on", 0);
  }
}

void BrimelGame::QueueShowPauseScreen(int reason) {
  PauseQueue& queue = ThePauseQueue();
  std::lock_guard<std::mutex> guard(queue.lock);
  queue.requests.push_back(PauseRequest{reason, std::this_thread::get_id(), false, false});
  queue.pending = true;
}

// Marks only requests posted by the calling thread, so one thread cannot take down an overlay
// another still needs. The entries stay in the list until ProcessPauseQueue has switched the
// display.
void BrimelGame::QueueHidePauseScreen() {
  PauseQueue& queue = ThePauseQueue();
  const std::thread::id self = std::this_thread::get_id();
  std::lock_guard<std::mutex> guard(queue.lock);
  for (PauseRequest& request : queue.requests) {
    if (request.threadId == self) request.hideRequested = true;
  }
  queue.pending = true;
}

// Hides go before shows. If a thread posts a show and a hide before the next frame, that frame
// hides and erases the entry, and the overlay is not shown for it. The lock is held during the
// switch and std::mutex is not recursive, so nothing called from there may use the queue
// functions.
void BrimelGame::ProcessPauseQueue() {
  PauseQueue& queue = ThePauseQueue();
  if (!queue.pending) return;
  std::lock_guard<std::mutex> guard(queue.lock);
  auto hide = std::find_if(queue.requests.begin(), queue.requests.end(),
                           [](const PauseRequest& request) { return request.hideRequested; });
  if (hide != queue.requests.end()) {
    // One switch per frame: the next frame looks at the rest.
    HidePauseScreen();
    queue.requests.erase(hide);
    return;
  }
  auto show = std::find_if(queue.requests.begin(), queue.requests.end(),
                           [](const PauseRequest& request) { return !request.shown && !request.hideRequested; });
  if (show != queue.requests.end()) {
    ShowPauseScreen(show->reason);
    show->shown = true;
  }
  // Stays set after a show, so one more pass looks for further work; a pass that finds none clears
  // it. The shown entry remains listed, waiting for its thread to ask for the hide.
  queue.pending = show != queue.requests.end();
}

std::vector<PauseRequest> BrimelGame::GetPauseQueueSnapshot() {
  PauseQueue& queue = ThePauseQueue();
  std::lock_guard<std::mutex> guard(queue.lock);
  return queue.requests;
}

// Forgets the requests but does not take down an overlay that is already up.
void BrimelGame::ResetPauseQueue() {
  PauseQueue& queue = ThePauseQueue();
  std::lock_guard<std::mutex> guard(queue.lock);
  queue.requests.clear();
  queue.pending = false;
}

void BrimelGame::ShowPauseScreenOnAnyThread(int reason) {
  if (game_thread::IsMainThread()) {
    ShowPauseScreen(reason);
  } else {
    QueueShowPauseScreen(reason);
  }
}

void BrimelGame::HidePauseScreenOnAnyThread() {
  if (game_thread::IsMainThread()) {
    HidePauseScreen();
  } else {
    QueueHidePauseScreen();
  }
}

void BrimelGame::ShowPauseWait() { ShowPauseScreenOnAnyThread(_PAUSE_WAIT); }

void BrimelGame::HidePauseWait() { HidePauseScreenOnAnyThread(); }

// The flag bit remembers how the wait screen was last shown. Shown during background rendering, a
// later hide is ignored; a show outside it clears the bit, and the next hide works again.
void BrimelGame::ShowNetworkWaitScreen(bool show) {
  if (m_BlockNetworkWaitScreen) return;
  if (show) {
    if (IsBackgroundRender()) {
      m_WaitScreenFlags |= kWaitScreenFromBackgroundRender;
    } else {
      m_WaitScreenFlags &= static_cast<uint8_t>(~kWaitScreenFromBackgroundRender);
    }
    ShowPauseScreenOnAnyThread(_PAUSE_WAIT);
    return;
  }
  // An overlay shown while the engine rendered in the background stays up.
  if (m_WaitScreenFlags & kWaitScreenFromBackgroundRender) return;
  HidePauseScreenOnAnyThread();
}

bool BrimelGame::IsPauseScreenShown() {
  return g_GameMenuModules.backgroundLoadingModule && g_BrimelGameState.pauseShown;
}

void BrimelGame::SetLoadingScreenMode(int mode) {
  auto* host = dynamic_cast<IScreenHost*>(g_GameMenuModules.backgroundLoadingModule);
  if (!host) return;
  IGSObject* screen = host->GetCurrentScreen();
  CRTTI* raceScreen = engine::rtti::FindClassByName(kRaceLoadingScreenClassName);
  // Other loading screens are left alone, even if they offer the mode interface.
  if (!screen || !raceScreen || !screen->GetRTTI()->FromClass(raceScreen)) return;
  if (auto* target = dynamic_cast<ILoadingScreenMode*>(screen)) target->SetLoadingScreenMode(mode);
}

bool BrimelGame::IsAfterIntro() const {
  return g_BrimelGameState.startupBegun && g_BrimelGameState.introFinished;
}

// Before the intro ends the text goes straight to the intro module; afterwards only the changed
// flag is raised, for HasLoadingInfoChanged to report. The text must not be null, as it is
// assigned to a std::string.
void BrimelGame::StoreLoadingInfo(const char* text) {
  std::lock_guard<std::mutex> guard(m_LoadingInfoLock);
  m_LoadingInfoText = text;
  if (IsAfterIntro()) {
    m_LoadingInfoChanged = true;
    return;
  }
  if (auto* intro = dynamic_cast<IIntroLoadingText*>(g_BrimelGameState.introModule)) {
    intro->SetLoadingInfoText(m_LoadingInfoText.c_str());
  }
}

void BrimelGame::SetLoadingInfo(int kind) {
  if (kind == 1) {
    StoreLoadingInfo("&Loading_DLC&");
  } else if (kind == 2) {
    StoreLoadingInfo("&Loading_Achievements&");
  } else {
    // Every kind other than 1 and 2, such as 0, restores the default text.
    StoreLoadingInfo(kDefaultLoadingText);
  }
}

void BrimelGame::ClearLoadingInfo() { StoreLoadingInfo(kDefaultLoadingText); }

void BrimelGame::RefreshLoadingInfo() {
  std::lock_guard<std::mutex> guard(m_LoadingInfoLock);
  if (IsAfterIntro()) {
    m_LoadingInfoChanged = false;
    return;
  }
  auto* intro = dynamic_cast<IIntroLoadingText*>(g_BrimelGameState.introModule);
  // Without an intro module to take the text, the changed flag keeps its value.
  if (!intro) return;
  intro->SetLoadingInfoText(m_LoadingInfoText.c_str());
  m_LoadingInfoChanged = false;
}

bool BrimelGame::HasLoadingInfoChanged() {
  // Another thread may be storing a text this very moment.
  std::lock_guard<std::mutex> guard(m_LoadingInfoLock);
  return m_LoadingInfoChanged;
}

void BrimelGame::GetLoadingInfoText(std::string& out) {
  std::lock_guard<std::mutex> guard(m_LoadingInfoLock);
  // Copied under the lock, because a pointer into the member could be invalidated by the next
  // store.
  out = m_LoadingInfoText;
}
