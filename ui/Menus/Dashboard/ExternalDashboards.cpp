/*
 * Passes dashboard requests to the platform and brings its answers back to the game. The
 * platform_dashboard functions make the calls for both ExternalDashboard and
 * MiniInternalDashboard; a box's receiver is kept in m_pMsgBoxOwner until OnMessageBoxClosed
 * delivers the answer. DashboardXbox adds a save notification layer driven by m_Queue, and
 * DashboardPs3 watches the count of received invites. Both put off work by handing method
 * descriptors to CallMethodIn or CallOnFrameEnd.
 */
#include "ui/Menus/Dashboard/ExternalDashboards.h"

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/platform_events.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<ExternalDashboard> ExternalDashboard::s_RTTI("ExternalDashboard", ExternalDashboard::kClassId,
                                                             &NoRTTIFields, &DashboardModule::s_RTTI);
CRTTIGameScript<MiniInternalDashboard> MiniInternalDashboard::s_RTTI("MiniInternalDashboard",
                                                                     MiniInternalDashboard::kClassId, &NoRTTIFields,
                                                                     &InternalDashboard::s_RTTI);
CRTTIGameScript<DashboardXbox> DashboardXbox::s_RTTI("DashboardXbox", DashboardXbox::kClassId, &NoRTTIFields,
                                                     &ExternalDashboard::s_RTTI);
// Besides exposing the method to scripts, this object is the handle UpdateNotificationState uses
// to schedule and cancel its own next call.
const CRTTIVoidMethod g_DashboardXboxUpdateNotificationStateMethod(
    &DashboardXbox::s_RTTI, "UpdateNotificationState",
    &ScriptMethod<DashboardXbox, &DashboardXbox::UpdateNotificationState>);
CRTTIGameScript<DashboardPs3> DashboardPs3::s_RTTI("DashboardPs3", DashboardPs3::kClassId, &NoRTTIFields,
                                                   &MiniInternalDashboard::s_RTTI);
const CRTTIVoidMethod g_DashboardPs3DelayedCallOnSystemUIClosedMethod(
    &DashboardPs3::s_RTTI, "DelayedCallOnSystemUIClosed",
    &ScriptMethod<DashboardPs3, &DashboardPs3::DelayedCallOnSystemUIClosed>);

namespace {

constexpr const char* ExtkScreenFolder = "data\\menu\\scr\\";
constexpr int ExtkLayerNotification = 7;

int ExtRegisterLayer(DashboardModule* module, const char* layout) {
  const std::string path = std::string(ExtkScreenFolder) + layout;
  return module->RegisterUIScreen(path.c_str(), ExtkLayerNotification, 0, nullptr, -1);
}

}  // namespace

// ---- the platform's side ----------------------------------------------------------------------

namespace platform_dashboard {

bool ShowMessageBox(IGSObject* module, int type, const std::wstring& title, const std::wstring& text,
                    const std::wstring& firstButton, const std::wstring& secondButton, int kind) {
  // The box's type comes back with the answer; the kind only shapes the box.
  return engine::Platform().OpenMessageBox(module, type, title, text, firstButton, secondButton, kind);
}

void ShowSignIn(int value) { engine::Platform().ShowSignInUI(value != 0); }

void ShowGamerProfile(uint32_t idLow, uint32_t idHigh) {
  // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined; high
  // 1 and low 2 give 0x100000002.
  engine::Platform().ShowGamerCard((static_cast<uint64_t>(idHigh) << 32) | idLow);
}

void ShowPlatformUi(int value) { engine::Platform().ShowPlatformRequest(value, std::wstring(), std::wstring()); }

}  // namespace platform_dashboard

// ---- external -----------------------------------------------------------------------------------

bool ExternalDashboard::ShowMessageBox(int type, const std::wstring& title, const std::wstring& text,
                                       const std::wstring& firstButton, const std::wstring& secondButton, int kind,
                                       IDashboardMsgBoxOwner* receiver) {
  // Stored before the box is requested, so an answer that arrives during the call already finds
  // its receiver.
  m_pMsgBoxOwner = receiver;
  return platform_dashboard::ShowMessageBox(this, type, title, text, firstButton, secondButton, kind);
}

void ExternalDashboard::OnMessageBoxClosed(int type, int button) {
  IDashboardMsgBoxOwner* receiver = m_pMsgBoxOwner;
  // Cleared before the call, because the receiver may open another box from OnMessageBoxResult;
  // clearing afterwards would wipe that box's receiver.
  m_pMsgBoxOwner = nullptr;
  if (receiver) receiver->OnMessageBoxResult(type, button);
}

void ExternalDashboard::OnSystemUiOpened() {
  if (m_pOwner) m_pOwner->OnSystemUiOpened(1);
}

void ExternalDashboard::OnSystemUiClosed() {
  if (m_pOwner) m_pOwner->OnSystemUiClosed();
}

// ---- mini internal ------------------------------------------------------------------------------

bool MiniInternalDashboard::ShowMessageBox(int type, const std::wstring& title, const std::wstring& text,
                                           const std::wstring& firstButton, const std::wstring& secondButton,
                                           int kind, IDashboardMsgBoxOwner* receiver) {
  // The box is the platform's, not the one InternalDashboard draws, but the answer still returns
  // through the inherited InternalDashboard::OnMessageBoxClosed, which reads this field.
  m_pMsgBoxOwner = receiver;
  return platform_dashboard::ShowMessageBox(this, type, title, text, firstButton, secondButton, kind);
}

void MiniInternalDashboard::OnSystemUiOpened() {
  if (m_pOwner) m_pOwner->OnSystemUiOpened(1);
}

void MiniInternalDashboard::OnSystemUiClosed() {
  if (m_pOwner) m_pOwner->OnSystemUiClosed();
}

// ---- save notifications -------------------------------------------------------------------------

void DashboardXbox::OnCreate() {
  ExternalDashboard::OnCreate();
  RegisterFrameHandler(kFrameMask);
}

void DashboardXbox::OnActivate() {
  ExternalDashboard::OnActivate();
  UpdateNotificationState();
}

void DashboardXbox::OnFrame() {
  ExternalDashboard::OnFrame();
  // Adding, changing or clearing a notification touches only the queue, so this poll brings the
  // layer in line. Time is added after the test: with frames of 0.2 s the timer reads 0.6 at the
  // start of the fourth frame, and that one updates.
  if (m_fPollTimer > kPollSeconds) {
    UpdateNotificationState();
    m_fPollTimer = 0.0f;
  }
  m_fPollTimer += GetTimeDelta();
}

void DashboardXbox::RegisterUiElements() {
  ExternalDashboard::RegisterUiElements();
  g_DashboardScreenIds.ids[DashboardScreenIds::kSaveNotification] =
      ExtRegisterLayer(this, "DashboardSaveNotification.xui");
}

uint32_t DashboardXbox::AddSaveNotification(float seconds) { return static_cast<uint32_t>(m_Queue.Add(seconds)); }

void DashboardXbox::UpdateSaveNotification(uint32_t handle, float seconds) {
  m_Queue.SetDuration(static_cast<int>(handle), seconds);
}

void DashboardXbox::UpdateNotificationState() {
  // Showing or hiding the layer may come back here through the module.
  if (m_nUpdateDepth > 0) return;
  // Every path from here must reach the decrement at the end; an early return would leave the
  // depth above 0 and block all later updates.
  ++m_nUpdateDepth;
  DisableCallMethod(&g_DashboardXboxUpdateNotificationStateMethod);
  m_Queue.RemoveExpired();
  std::string text;
  if (m_Queue.GetFirst(text)) {
    ShowSaveNotification();
  } else if (IsSaveNotificationVisible()) {
    HideSaveNotificationNow();
    DisableCallMethod(&g_DashboardModuleHideSaveNotificationUiMethod);
  }
  const float next = m_Queue.GetShortestRemaining();
  // A negative value means no entry is waiting to run out. Otherwise the call comes slightly late,
  // 3.1 s for 3.0 s remaining, so that RemoveExpired finds the entry already past its end.
  if (next >= 0.0f) CallMethodIn(&g_DashboardXboxUpdateNotificationStateMethod, next + kExpiryMargin);
  --m_nUpdateDepth;
}

// ---- invites ------------------------------------------------------------------------------------

DashboardPs3::DashboardPs3() { SetUpdatePeriod(kInvitePollSeconds); }

void DashboardPs3::OnCreate() {
  // Calls DashboardModule directly and so skips InternalDashboard::OnCreate, whose sign-in test is
  // repeated on the next line; going through it would run StartLive twice.
  DashboardModule::OnCreate();
  if (IsUserSignedIn()) StartLive();
  // Invites come without a sign-in of the game's own, so the check always runs.
  RefreshAndStartLive();
}

void DashboardPs3::RegisterUiElements() {
  MiniInternalDashboard::RegisterUiElements();
  g_DashboardScreenIds.ids[DashboardScreenIds::kNotification] = ExtRegisterLayer(this, "DashboardNotification.xui");
}

void DashboardPs3::UpdateLive() {
  const int count = engine::Platform().GetReceivedInviteCount();
  if (count > 0 && m_nLastInvites < count) {
    // From 2 to 3 invites takes the single text, from 2 to 4 the plural. A notification still on
    // screen also makes it plural, since the new text replaces it.
    const bool several = count - m_nLastInvites > 1 || IsScreenVisible(DashboardScreenIds::kNotification);
    const char* key = several ? kInvitesKey : kInviteKey;
    ShowNotification(g_pTools ? std::wstring(g_pTools->TranslateText(key).c_str()) : std::wstring(), -1.0f);
  }
  // Also recorded when the count falls: after 3 drops to 1, a rise to 2 is announced again.
  m_nLastInvites = count;
}

void DashboardPs3::OnSystemUiClosed() {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_DashboardPs3DelayedCallOnSystemUIClosedMethod));
}

// The qualified name is needed: a plain OnSystemUiClosed() would reach the override above and
// queue this method again at each frame's end.
void DashboardPs3::DelayedCallOnSystemUIClosed() { MiniInternalDashboard::OnSystemUiClosed(); }
