#pragma once
// What the online and LAN hubs share: joining the server a quick search
// chose, the version refusal, the custom-tournament picker and the layout
// of the hub's buttons by the installed content.

#include <memory>

#include "platform/engine/net/net_discovery.h"

class UIMainMenuScreen;
class IUIElement;

namespace kelvo_hub {

inline constexpr int kNetworkVersion = 10001;
inline constexpr int kSwitchMode = 17;
// Quick-match states.
inline constexpr int kStateIdle = -2, kStateSearching = -1, kStateJoining = 0;
// Dialog type codes.
inline constexpr int kDlgScanning = 34, kDlgJoining = 35, kDlgMpFromSp = 37, kDlgVersionMismatch = 77,
                     kDlgCreating = 98, kDlgNoServerQuestion = 43, kDlgLookupFailed = 63;
inline constexpr float kDialogPoll = 1.0f, kDialogTimeOut = 10.0f;
// The scanning dialog stays up at least this long.
inline constexpr float kLeastScanSeconds = 3.0f;
inline constexpr int kNetErrorCouldNotConnect = 15, kNetErrorCreateFailed = 21;

using Server = net::discovery::Record;

// The installed content has pack 1.
bool HasFirstPack();
// The content mask a server needs and this installation's.
uint32_t ServerContentMask(const Server& server);
uint32_t InstalledContentMask();
int32_t ServerVersion(const Server& server);
// The query's filter: any plain server this installation's content can run.
net::discovery::Filter QuickSearchFilter();

// Hands the player over and joins, or refuses another version. Answers the
// quick-match state that follows. The online hub's joining dialog can not be
// cancelled; the LAN hub's can.
int JoinChosenServer(UIMainMenuScreen& screen, const Server* server, bool cancellable);
void ShowJoinVersionMismatch(UIMainMenuScreen& screen, int32_t version);

// The tournament browser in the given picking mode, the core list or (dlc)
// the first pack's when the manager holds it. False when there is no browser.
bool OpenCustomTournament(UIMainMenuScreen& screen, int browserMode, bool dlc);

// The buttons group, the custom buttons, the options and Back button placed
// by whether pack 1 is installed.
void LayoutHubButtons(UIMainMenuScreen& screen, IUIElement* buttons, IUIElement* options);

// Closes the quick-match query.
void CloseQuery(int& handle);

}  // namespace kelvo_hub
