/*
 * Keeps one presentation record behind a mutex and reports changes to the host-call log. The
 * setters alter the record in an inner block and log after it, so the mutex is already free when
 * the log runs. With several threads the log lines may therefore come in another order than the
 * changes. Readers get a value or a whole copy, never a reference into the shared record.
 */
#include "platform/engine/ui/presentation_services.h"

#include <mutex>

#include "platform/engine/core/host_call_log.h"

namespace {

std::mutex g_presentationMutex;
PresentationState g_presentation;

void LogPresentation(const std::string& entry) { engine::HostCallLog().Add("Presentation " + entry); }

}  // namespace

namespace engine {

void NonInteractiveSequenceBegin() {
  {
    std::lock_guard<std::mutex> lock(g_presentationMutex);
    ++g_presentation.nonInteractiveDepth;
  }
  LogPresentation("NonInteractiveSequenceBegin");
}

// An End without a Begin leaves the depth at 0 but is still logged: Begin, End, End gives depths
// 1, 0, 0 and three lines.
void NonInteractiveSequenceEnd() {
  {
    std::lock_guard<std::mutex> lock(g_presentationMutex);
    if (g_presentation.nonInteractiveDepth > 0) --g_presentation.nonInteractiveDepth;
  }
  LogPresentation("NonInteractiveSequenceEnd");
}

void NotifyPresentationService(const char* notice) {
  const std::string text = notice ? notice : "";
  {
    std::lock_guard<std::mutex> lock(g_presentationMutex);
    g_presentation.notices.push_back(text);
  }
  LogPresentation("Notify " + text);
}

int GetPresentationDisplayValue(int entry) {
  std::lock_guard<std::mutex> lock(g_presentationMutex);
  if (entry < 0 || entry >= PresentationState::kDisplayValueCount) return 0;
  return g_presentation.displayValues[static_cast<size_t>(entry)];
}

void SetPresentationDisplayValue(int entry, int value) {
  {
    std::lock_guard<std::mutex> lock(g_presentationMutex);
    // Leaves the whole function, so a refused entry adds no log line either; entries 0 to 3 pass.
    if (entry < 0 || entry >= PresentationState::kDisplayValueCount) return;
    g_presentation.displayValues[static_cast<size_t>(entry)] = value;
  }
  LogPresentation("SetDisplayValue " + std::to_string(entry) + " " + std::to_string(value));
}

void SetPadController(int pad, bool controller) {
  {
    std::lock_guard<std::mutex> lock(g_presentationMutex);
    if (pad < 0 || pad >= PresentationState::kPadCount) return;
    g_presentation.padControllers[static_cast<size_t>(pad)] = controller;
  }
  LogPresentation("SetPadController " + std::to_string(pad) + " " + (controller ? "1" : "0"));
}

void SetActiveUser(int user) {
  {
    std::lock_guard<std::mutex> lock(g_presentationMutex);
    g_presentation.activeUser = user;
  }
  LogPresentation("SetActiveUser " + std::to_string(user));
}

PresentationState GetPresentationState() {
  std::lock_guard<std::mutex> lock(g_presentationMutex);
  return g_presentation;
}

void HandFoundServer(const uint8_t* record, size_t size, int first, int second) {
  {
    std::lock_guard<std::mutex> lock(g_presentationMutex);
    // A null record makes an empty range whatever size says: the old description is dropped, the
    // two arguments are still stored and the log shows 0.
    g_presentation.foundServer.assign(record, record ? record + size : record);
    g_presentation.foundServerArgs = {first, second};
  }
  LogPresentation("FoundServer " + std::to_string(record ? size : 0));
}

void SetPresenceContext(int context, int value) {
  {
    std::lock_guard<std::mutex> lock(g_presentationMutex);
    g_presentation.presenceContexts[context] = value;
  }
  LogPresentation("SetPresenceContext " + std::to_string(context) + " " + std::to_string(value));
}

// Brings back the member defaults, such as activeUser -1 and all four pads as controllers. It adds
// no log line and leaves the lines already logged.
void ResetPresentationServices() {
  std::lock_guard<std::mutex> lock(g_presentationMutex);
  g_presentation = PresentationState{};
}

}  // namespace engine
