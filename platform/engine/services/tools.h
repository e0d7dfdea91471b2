#pragma once
// The engine's host services (ITools) that the game reaches through its
// script manager: text lookup, clocks, shared effect files and the build
// texts; the profile store, data protection, devices and the sound layer.
// The stand-in draws nothing: effect files are only counted and logged, so
// tests can ask what the game loaded and released.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_map.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "platform/engine/services/profile_service.h"
#include "platform/engine/services/texts_table.h"

namespace engine::sound {
struct EffectRecord;
struct Filter;
}

#pragma GCC visibility push(default)

class CRTTI;
class IGSObject;
struct SAnimIdTableHandle;
class ISGChunk;
class ILevel;

class ITools {
 public:
  virtual ~ITools() = default;

  // The UTF-8 text with every "&Key&" translated; unknown keys stay as written.
  virtual qrv::wstring TranslateText(const char* text) = 0;
  // A developer message on screen in a colour (0 .. 1 per channel).
  virtual void ShowDeveloperMessage(const char* text, float red, float green, float blue) {
    (void)text, (void)red, (void)green, (void)blue;
  }
  // The level editor's message and warning outputs; the game never shows them.
  virtual void EditorMessage(const char* text) { (void)text; }
  virtual void EditorWarning(const char* text, int level) { (void)text, (void)level; }

  // The engine clock in seconds; it moves only when the engine steps it.
  virtual double GetTime() = 0;
  // The length of the last step, in seconds.
  virtual float GetTimeDelta() = 0;

  // A handle of the effect file (0 for an empty path); loading a path again
  // answers the same handle and counts one more use.
  virtual int LoadEffectFile(const char* path) = 0;
  // One use less; the handle is forgotten after its last use.
  virtual void ReleaseEffectFile(int handle) = 0;
  // A handle of a data file held open for the caller; 0 when it does not
  // open. Mode 4 opens a picture the UI is about to show.
  virtual int OpenFile(const char* path, int mode) { return (void)path, (void)mode, 0; }
  // Closes the handle; an unknown handle is ignored.
  virtual void ReleaseFile(int handle) { (void)handle; }

  // The pieces of the version text: "<major>.<minor>.<patch>." + build +
  // configuration, then "-" + language code when that is not empty.
  virtual const char* GetBuildText() = 0;
  virtual const char* GetConfigurationText() = 0;
  virtual const char* GetLanguageCode() = 0;
  // The language service's second answer: the installed edition is the
  // regional one of its language. Off unless the installation says so.
  virtual bool IsRegionalEdition() = 0;
  // The game hands its object over once start-up is through; the host keeps
  // it as the game of the process.
  virtual void RegisterGameObject(IGSObject* game) = 0;
  // The folder the game's data archives and folders sit in, ending in "/"
  // (empty: the working directory).
  virtual std::string GetDataDirectory() = 0;
  // Names of the installed downloadable-content packages, in install order.
  virtual void ListInstalledContent(std::vector<std::wstring>& out) = 0;
  // Adds the texts of a texts file (texts_table.h) to the running game's
  // texts; false, adding nothing, when the file does not read.
  virtual bool AddTextsFile(const char* path) = 0;
  // Defines or replaces a key's text above the texts table: a texts file
  // added later does not overwrite it. The flag is the game's own.
  virtual void SetTextEntry(const char* key, const wchar_t* text, int flag) = 0;
  // The installation's region ("us", "de", ...); empty when it names none.
  virtual const char* GetRegionCode() = 0;
  // The pad button that accepts in menus: the first face button (0xF00)
  // here, the second (0xF01) where the platform's convention swaps them.
  virtual int GetPadAcceptButton() = 0;
  // The audio service loads an audio script (its sound definitions).
  virtual void LoadAudioScript(const char* path) = 0;

  // The pieces of the text between any of the separator characters; runs of
  // separators give no empty pieces.
  virtual void SplitText(qrv::vector<qrv::wstring>& pieces, const wchar_t* text, const wchar_t* separators) = 0;

  // Save chunks (save_chunks.h); every chunk is closed by deleting it.
  virtual ISGChunk* SGCreateChunk(ISGChunk* parent, int id) = 0;
  virtual ISGChunk* SGCreateRootChunk(void* bytes, int length) = 0;
  virtual ISGChunk* SGOpenChunk(ISGChunk* parent) = 0;
  virtual ISGChunk* SGOpenRootChunk(int length, const void* bytes) = 0;
  // The engine's own state in a save (engine_state_save.cpp): the clock and
  // which id each object the level's file made holds, so a save read into a
  // freshly loaded level finds its objects there. The load answers false,
  // changing nothing, for a damaged chunk; the check reads it the same way
  // and changes nothing in any case.
  virtual void SGSaveEngineState(ISGChunk* chunk, ILevel* level) = 0;
  virtual bool SGLoadEngineState(ISGChunk* chunk, ILevel* level) = 0;
  // The same, but the engine's, the frame loop's and the level's clocks run
  // on as they stand: a level put back in the middle of a running game.
  virtual bool SGLoadEngineStateKeepingClocks(ISGChunk* chunk, ILevel* level) = 0;
  virtual bool SGCheckEngineState(ISGChunk* chunk) = 0;
  // The objects the level made while it loaded (its module's own) that the
  // last engine-state load matched with the save's: each with the id it had
  // in the saved level. They keep their own ids, since whatever holds them
  // by id would lose them; the save's records find them through this list.
  // Taken once.
  virtual std::vector<std::pair<int, IGSObject*>> SGTakeMatchedMadeObjects() = 0;
  // The same objects a load of the chunk would match, found before it and
  // changing nothing: what the save will not stand for can go while every
  // id still names the object it was given to. False for a damaged chunk.
  virtual bool SGFindMatchedMadeObjects(ISGChunk* chunk, ILevel* level, std::vector<IGSObject*>& found) = 0;
  // The profile store (platform/engine/services/profile_store.h). The game names the
  // profile file, loads it for a user and polls the status while it loads:
  // 0 ready, 1 busy, 2 the last load failed.
  virtual void SetProfileFileName(const char* name) = 0;
  virtual bool LoadProfile(int user) = 0;
  // From now on the profile lives in memory only (CProfileStore::SetScratch):
  // loads start it empty, saves write no file.
  virtual void UseScratchProfile() = 0;
  virtual int GetProfileStatus() = 0;
  // "out/Profiles/<name>.pro" of the current profile, empty without one.
  virtual qrv::string GetCurrentProfilePath() = 0;
  // Writes the current values to the profile that path names; empty: the
  // current profile.
  virtual bool SaveProfile(const char* path) = 0;
  virtual bool CreateProfile(const char* name) = 0;
  virtual bool DeleteProfile(const char* name) = 0;
  virtual void ListProfiles(qrv::vector<qrv::string>& out) = 0;
  // The host's sign-in, messages and friends (platform/engine/services/profile_service.h):
  // the profile file to sign in with, a sign-in with a password and whether
  // the online service is wanted, a sign-out, and the signed-in query (kind 0
  // local, 1 online) that answers 0 or 1.
  virtual void SelectProfileFile(const char* fileName) = 0;
  virtual bool SignInProfile(const char* password, bool online) = 0;
  virtual void SignOutProfile(int user) = 0;
  virtual int IsProfileSignedIn(int kind) = 0;
  // Where user 0's last sign-in stands: 1 signing in, 2 signed in, 3 wrong
  // password, 7 no profile to read, 0 nothing started or the online service
  // unusable, 14 for the frame of a sign-out; 4 for another user; detail is 0.
  virtual int GetSignInState(int user, int& detail) = 0;
  // Registers the current profile's account (its name, password verifier
  // and address) with the online service; its progress is read with
  // GetSignInState: 12 registering, 11 registered, 10 the name is taken.
  virtual void StartOnlineRegistration(int user) = 0;
  // The named profile's online data into buffer (size bytes, at least
  // engine::live::kProfileDataBytes): start asks anew. 0 waiting, 1 done
  // without data, 2 filled. This host answers a frame after the start, well
  // inside any time-out the caller gives.
  virtual int RequestProfileData(const char* name, void* buffer, int size, int timeoutMs, bool start) = 0;
  // The profiles with their account records (profile_accounts.h): true to
  // start again, false for the next; false when no record was filled.
  virtual bool EnumerateProfiles(engine::accounts::Record& record, bool restart) = 0;
  // The current profile's account record, and the settings' one call that
  // stores its name, online flag, password, address and remembered password.
  virtual bool GetProfileAccount(engine::accounts::Record& record) = 0;
  virtual bool SetProfileAccount(const engine::accounts::Update& update) = 0;
  // The next message record of engine::live::kMessageRecordBytes bytes (type 0
  // when none), its deletion and its read mark, by its two id words.
  virtual void GetNextMessage(void* record, int size) = 0;
  virtual void DeleteMessage(uint32_t idLow, uint32_t idHigh) = 0;
  virtual void MarkMessageRead(uint32_t idLow, uint32_t idHigh, int flag) = 0;
  // The friend list into records the caller made; count in: how many the
  // buffer holds, out: the list's size. Answers 4 when a (larger) buffer is
  // needed, 2 when the records are filled.
  virtual int GetFriendList(engine::live::Friend* records, int& count) = 0;
  // Sending to a player by id as user 0: a text, a friend request, a friend
  // answer (3 accept, 4 decline, 9 remove, 10 cancel), a game invite and an
  // invite answer (1 accept, 0 decline). 0 sent; engine::live::kInviteInOnlineGame
  // for an invite to a player already in an online game; other values refused.
  virtual int SendTextMessage(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body) = 0;
  virtual int SendFriendRequest(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body) = 0;
  virtual int SendFriendAnswer(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body, int answer) = 0;
  virtual int SendGameInvite(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body) = 0;
  virtual int SendInviteAnswer(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body, int answer) = 0;
  virtual void MarkMessageReplied(uint32_t idLow, uint32_t idHigh) = 0;
  // A player's id by nick: start asks anew; 0 running, 1 no such user, 2 found
  // (the id filled), 3 failed.
  virtual int LookUpUser(const char* nick, uint32_t& idLow, uint32_t& idHigh, int timeoutMs, bool start) = 0;
  // A player's record by nick (id, nick and the two statistics): 0 waiting, 2 filled, others failed.
  virtual int FetchUserProfile(const char* nick, engine::live::Friend& record, int timeoutMs, bool start) = 0;
  // Why a game invite cannot go out now (0: it can).
  virtual int GetInviteAvailability(int user) = 0;
  virtual bool DoesInviterGameExist(uint32_t idLow, uint32_t idHigh) = 0;
  // 0 while the player is signed in to the online service.
  virtual int GetOnlineState() = 0;
  // A change of the online profile: the status answers 0 done, 42 running,
  // others failed with detail (30: the old password was wrong).
  virtual void StartProfileUpdate(const char* mail, const char* newPassword, const char* oldPassword) = 0;
  virtual int GetProfileUpdateStatus(int& detail) = 0;

  // Named values of the current profile. Kinds: 1 integer, 2 text, 3 wide
  // text, 4 binary; -1 for a missing value. A get of another kind answers
  // false and leaves the output alone.
  virtual bool ProfileValueExists(const char* name) = 0;
  virtual int GetProfileValueKind(const char* name) = 0;
  virtual bool GetProfileValueInt(const char* name, int& value) = 0;
  virtual bool GetProfileValueText(const char* name, qrv::string& value) = 0;
  virtual bool GetProfileValueWText(const char* name, qrv::wstring& value) = 0;
  // Bytes of a binary value, -1 when there is none.
  virtual int GetProfileValueBinarySize(const char* name) = 0;
  // Copies a binary value; its size, or -1 when missing or larger than capacity.
  virtual int GetProfileValueBinary(const char* name, void* buffer, int capacity) = 0;
  virtual bool SetProfileValueInt(const char* name, int value) = 0;
  virtual bool SetProfileValueText(const char* name, const char* value) = 0;
  virtual bool SetProfileValueWText(const char* name, const wchar_t* value) = 0;
  virtual bool SetProfileValueBinary(const char* name, const void* data, int size) = 0;
  virtual bool DeleteProfileValue(const char* name) = 0;

  // Per-user data protection of stored secrets (platform/engine/services/data_protection.h);
  // false when the value cannot be sealed or does not open.
  virtual bool ProtectData(const char* clear, qrv::string& out) = 0;
  virtual bool UnprotectData(const char* stored, qrv::string& out) = 0;

  // Devices (platform/engine/services/devices.h): polled state, pads and display.
  virtual bool IsKeyDown(int scanCode) = 0;
  virtual bool IsMouseButtonDown(int button) = 0;
  virtual bool IsJoyButtonDown(int pad, int code) = 0;
  // A pad axis's polled value in [-1, 1]; 0 where no pad is known.
  virtual float GetJoyAxisState(int pad, int axis) { return (void)pad, (void)axis, 0.0f; }
  virtual bool IsAnyJoyButtonDown() = 0;
  // A key event of the game's own with its source number (1 and above); it
  // reaches the receivers in the next input stage. False for a code that is
  // neither a scan code nor a pad-button code.
  virtual bool InjectKeyEvent(int code, bool pressed, int source) = 0;
  // The game turns the pads into keys for the UI (devices.h).
  virtual void SetPadKeysConverted(bool on) = 0;
  virtual bool IsInputBlocked() = 0;
  // Blocks or unblocks the host's input processing: a flag, not a count.
  virtual void SetInputBlocked(bool blocked) = 0;
  // The pad assigned to the signed-in player, -1 for none.
  virtual int GetAssignedPad() = 0;
  virtual void SetInputScale(float x, float y, float z) = 0;
  virtual void SetPadMotors(int pad, float low, float high) = 0;
  virtual void StopPadMotors(int pad) = 0;
  virtual void SetGamma(float gamma) = 0;
  virtual float GetGamma() = 0;
  virtual void GetGammaRange(float& min, float& max) = 0;
  virtual int GetDisplayDeviceType() = 0;

  // Sound handles and channels (platform/engine/media/sound_layer.h).
  virtual void SetSoundVolume(int handle, float volume) = 0;
  virtual void SetSoundPitch(int handle, float pitch) = 0;
  virtual bool IsSoundValid(int handle) = 0;
  virtual bool IsSoundPlaying(int handle) = 0;
  virtual float GetSoundPosition(int handle) = 0;
  virtual void SetChannelVolume(int channel, float volume) = 0;
  virtual void SetChannelEffects(int channel, const engine::sound::EffectRecord* records, int count) = 0;
  virtual void SetChannelFilters(int channel, const engine::sound::Filter* filters, int count) = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void SetVoiceChatVolume(float volume) = 0;
  virtual bool IsMusicEnabled() = 0;
  // The output's high-cut filter cut-off in Hz; 0 switches it off.
  virtual void SetSoundOutputHighCut(float cutoffHz) = 0;
  // An environment reverb preset forced with an amount, and its release.
  virtual void ForceSoundEnvironment(int preset, float amount) = 0;
  virtual void ReleaseForcedSoundEnvironment() = 0;
  virtual void SetGlobalSoundPitch(float pitch) = 0;
  // A numbered state of one of the sound renderer's slots: the game sets it
  // around a slowed-down moment (a short tutorial window). Headless only
  // recorded in the host call log.
  virtual void SetSoundSlotState(int slot, int value) = 0;

  // Defaults of new cameras, set by the level.
  virtual void SetDefaultFOV(float degrees) = 0;
  virtual void SetDefaultClipNear(float distance) = 0;
  virtual void SetDefaultClipFar(float distance) = 0;
  // A named engine value (an engine variable read as a float; 0 when unset).
  virtual float GetNamedValue(const char* name) = 0;
  // The player's name of a keyboard key (scan code); empty for a code that
  // names no key.
  virtual qrv::wstring GetKeyName(int scanCode) = 0;
  // The name of the key the host asks a player to press to go on; empty
  // when it names none.
  virtual qrv::wstring GetContinueKeyName() { return qrv::wstring(); }
  // A byte the engine keeps for the game in the player's settings (9 until
  // the game hands one over).
  virtual int GetStoredEngineByte() = 0;
  virtual void SetStoredEngineByte(int value) = 0;
  // Where animated meshes find their animation lists: the player data folder
  // and the sub-folder under it. The stand-in keeps and logs them only.
  virtual void SetAnimationFolders(const char* playerFolder, const char* animationFolder) = 0;
  // Animation-id tables (tools_anim_ids.cpp). A table file is loaded for
  // one animation hash and naming-table checksum, null when it is missing,
  // stale or damaged; a bare file name is taken in the cache folder's
  // animation folder. A mesh's animation list is a script in the animation
  // folders naming each animation with its number; its hash is 0 when there
  // is none.
  virtual SAnimIdTableHandle* LoadAnimIdTable(const char* fileName, uint32_t animHash, int32_t checksum) = 0;
  virtual void ReleaseAnimIdTable(SAnimIdTableHandle* table) = 0;
  virtual bool ReadMeshAnimationList(const char* scriptName, qrv::map<qrv::string, int32_t>& list) = 0;
  virtual uint32_t GetAnimHashOfScript(const char* scriptName) = 0;
  // The three platform queries: a console build, then which console. The
  // stand-in is a PC unless a test says otherwise.
  virtual bool IsConsolePlatform() = 0;
  virtual bool IsXboxPlatform() = 0;
  virtual bool IsPs3Platform() = 0;
  // The platform's own answer to an opened dashboard of the user when the
  // game has nothing to say about it.
  virtual bool GetDashboardOpenedDefault(int userIndex) = 0;
  // The engine's module display switch: shows (or hides) a module as the
  // kind of screen given, over the others. A hide without a module clears
  // whatever is shown.
  virtual void SwitchModuleDisplay(int kind, IGSObject* module, bool show, int arg1, int arg2, int arg3) = 0;
  // Which of its own per-profile settings the engine leaves to the game (a
  // bit set the game hands over once at start-up). The stand-in keeps it only.
  virtual void SetGameSettingsMask(int mask) = 0;
  // A millisecond tick. Headless, it is the engine clock in whole
  // milliseconds, so frame-rate measurements see the fixed step.
  virtual uint32_t GetTickCount() = 0;
  // A line of text drawn over the picture for one frame in the colour given.
  // Headless, the last line and the number of lines asked for are kept.
  virtual void OutputText(const char* text, float red, float green, float blue) = 0;

  // A new identifier for an object of the class: each class counts from 1
  // on its own (tools_identifiers.cpp); 0 without a class.
  virtual int NewIdentifier(const CRTTI* record) = 0;

  // Named renderer post-process parameters (tools_postprocess.cpp). Headless
  // nothing consumes them: the values are kept, so a read answers the last
  // write (0 for a name never written).
  virtual void SetPostProcessFloat(const char* name, float value) = 0;
  virtual void SetPostProcessInt(const char* name, int value) = 0;
  virtual void SetPostProcessVector(const char* name, const vec4& value) = 0;
  virtual float GetPostProcessFloat(const char* name) = 0;
  virtual int GetPostProcessInt(const char* name) = 0;
  virtual vec4 GetPostProcessVector(const char* name) = 0;
  // The same store holds the varlist's other kinds: three-component vectors
  // (kept with w 0) and texts, which live apart from the numbers.
  virtual void SetPostProcessVec3(const char* name, const vec3& value) = 0;
  virtual void SetPostProcessString(const char* name, const char* value) = 0;
  virtual std::string GetPostProcessString(const char* name) = 0;
  // Named global shader values the HUD's materials read (a gauge's level, a
  // blink phase). Headless they are kept for the UI snapshot; a read answers
  // the last write (0 for a name never written).
  virtual void SetGlobalShaderFloat(const char* name, float value) = 0;
  virtual float GetGlobalShaderFloat(const char* name) = 0;
  // The player's setting that allows the hit, shoot, splat and damage
  // screen effects (on unless switched off).
  virtual bool AreHitScreenEffectsAllowed() = 0;
  // The vector turned by the angle (degrees) about the axis, right-handed.
  virtual vec3 RotateVectorAroundAxis(const vec3& vector, float degrees, const vec3& axis) = 0;

  // Developer tweak values: named floats in groups that a developer panel
  // shows and edits. A handle is 0 for none; a released handle is dead.
  virtual int CreateTweakValue(const char* group, const char* name) = 0;
  virtual void ReleaseTweakValue(int handle) = 0;
  virtual void SetTweakValue(int handle, float value) = 0;
  virtual float GetTweakValue(int handle) = 0;
};

class CTools final : public ITools {
 public:
  struct EffectCall {
    bool load;         // false for a release
    std::string path;  // of the handle, empty for an unknown handle
    int handle;
  };

  // Build texts of this stand-in.
  static constexpr const char* kBuildText = "1207";
  static constexpr const char* kConfigurationText = "r";

  qrv::wstring TranslateText(const char* text) override;
  // The stand-in shows nothing: the host call log keeps each message.
  void ShowDeveloperMessage(const char* text, float red, float green, float blue) override;
  void EditorMessage(const char* text) override;
  void EditorWarning(const char* text, int level) override;
  double GetTime() override { return time_; }
  float GetTimeDelta() override { return delta_; }
  int LoadEffectFile(const char* path) override;
  void ReleaseEffectFile(int handle) override;
  int OpenFile(const char* path, int mode) override;
  void ReleaseFile(int handle) override;
  // The path of a handle held open; empty for none.
  std::string GetOpenFilePath(int handle) const;
  int GetOpenFileCount() const { return static_cast<int>(openFiles_.size()); }
  const char* GetBuildText() override { return kBuildText; }
  const char* GetConfigurationText() override { return kConfigurationText; }
  const char* GetLanguageCode() override { return languageCode_.c_str(); }
  bool IsRegionalEdition() override { return regionalEdition_; }
  void RegisterGameObject(IGSObject* game) override;
  std::string GetDataDirectory() override;
  void ListInstalledContent(std::vector<std::wstring>& out) override { out = installedContent_; }
  void SetInstalledContent(std::vector<std::wstring> names) { installedContent_ = std::move(names); }
  bool AddTextsFile(const char* path) override;
  void SetTextEntry(const char* key, const wchar_t* text, int flag) override;
  const char* GetRegionCode() override { return regionCode_.c_str(); }
  void SetRegionCode(const char* region) { regionCode_ = region ? region : ""; }
  int GetPadAcceptButton() override { return padAcceptButton_; }
  // Where a test plays a platform that accepts with the second button.
  void SetPadAcceptButton(int code) { padAcceptButton_ = code; }
  // The flag a key's entry was set with; -1 for one the game never set.
  int GetTextEntryFlag(const char* key) const;
  void LoadAudioScript(const char* path) override;
  void SplitText(qrv::vector<qrv::wstring>& pieces, const wchar_t* text, const wchar_t* separators) override;

  ISGChunk* SGCreateChunk(ISGChunk* parent, int id) override;
  ISGChunk* SGCreateRootChunk(void* bytes, int length) override;
  ISGChunk* SGOpenChunk(ISGChunk* parent) override;
  ISGChunk* SGOpenRootChunk(int length, const void* bytes) override;
  void SGSaveEngineState(ISGChunk* chunk, ILevel* level) override;
  bool SGLoadEngineState(ISGChunk* chunk, ILevel* level) override;
  bool SGLoadEngineStateKeepingClocks(ISGChunk* chunk, ILevel* level) override;
  bool SGCheckEngineState(ISGChunk* chunk) override;
  std::vector<std::pair<int, IGSObject*>> SGTakeMatchedMadeObjects() override;
  bool SGFindMatchedMadeObjects(ISGChunk* chunk, ILevel* level, std::vector<IGSObject*>& found) override;

  void SetProfileFileName(const char* name) override;
  bool LoadProfile(int user) override;
  void UseScratchProfile() override;
  int GetProfileStatus() override;
  qrv::string GetCurrentProfilePath() override;
  bool SaveProfile(const char* path) override;
  bool CreateProfile(const char* name) override;
  bool DeleteProfile(const char* name) override;
  void ListProfiles(qrv::vector<qrv::string>& out) override;
  void SelectProfileFile(const char* fileName) override;
  bool SignInProfile(const char* password, bool online) override;
  void SignOutProfile(int user) override;
  int IsProfileSignedIn(int kind) override;
  int GetSignInState(int user, int& detail) override;
  void StartOnlineRegistration(int user) override;
  int RequestProfileData(const char* name, void* buffer, int size, int timeoutMs, bool start) override;
  bool EnumerateProfiles(engine::accounts::Record& record, bool restart) override;
  bool GetProfileAccount(engine::accounts::Record& record) override;
  bool SetProfileAccount(const engine::accounts::Update& update) override;
  void GetNextMessage(void* record, int size) override;
  void DeleteMessage(uint32_t idLow, uint32_t idHigh) override;
  void MarkMessageRead(uint32_t idLow, uint32_t idHigh, int flag) override;
  int GetFriendList(engine::live::Friend* records, int& count) override;
  int SendTextMessage(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body) override;
  int SendFriendRequest(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body) override;
  int SendFriendAnswer(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body, int answer) override;
  int SendGameInvite(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body) override;
  int SendInviteAnswer(int user, uint32_t idLow, uint32_t idHigh, const wchar_t* body, int answer) override;
  void MarkMessageReplied(uint32_t idLow, uint32_t idHigh) override;
  int LookUpUser(const char* nick, uint32_t& idLow, uint32_t& idHigh, int timeoutMs, bool start) override;
  int FetchUserProfile(const char* nick, engine::live::Friend& record, int timeoutMs, bool start) override;
  int GetInviteAvailability(int user) override;
  bool DoesInviterGameExist(uint32_t idLow, uint32_t idHigh) override;
  int GetOnlineState() override;
  void StartProfileUpdate(const char* mail, const char* newPassword, const char* oldPassword) override;
  int GetProfileUpdateStatus(int& detail) override;
  bool ProfileValueExists(const char* name) override;
  int GetProfileValueKind(const char* name) override;
  bool GetProfileValueInt(const char* name, int& value) override;
  bool GetProfileValueText(const char* name, qrv::string& value) override;
  bool GetProfileValueWText(const char* name, qrv::wstring& value) override;
  int GetProfileValueBinarySize(const char* name) override;
  int GetProfileValueBinary(const char* name, void* buffer, int capacity) override;
  bool SetProfileValueInt(const char* name, int value) override;
  bool SetProfileValueText(const char* name, const char* value) override;
  bool SetProfileValueWText(const char* name, const wchar_t* value) override;
  bool SetProfileValueBinary(const char* name, const void* data, int size) override;
  bool DeleteProfileValue(const char* name) override;
  bool ProtectData(const char* clear, qrv::string& out) override;
  bool UnprotectData(const char* stored, qrv::string& out) override;
  bool IsKeyDown(int scanCode) override;
  bool IsMouseButtonDown(int button) override;
  bool IsJoyButtonDown(int pad, int code) override;
  float GetJoyAxisState(int pad, int axis) override;
  bool IsAnyJoyButtonDown() override;
  bool InjectKeyEvent(int code, bool pressed, int source) override;
  void SetPadKeysConverted(bool on) override;
  bool IsInputBlocked() override;
  void SetInputBlocked(bool blocked) override;
  int GetAssignedPad() override;
  void SetInputScale(float x, float y, float z) override;
  void SetPadMotors(int pad, float low, float high) override;
  void StopPadMotors(int pad) override;
  void SetSoundSlotState(int slot, int value) override;
  void SetGamma(float gamma) override;
  float GetGamma() override;
  void GetGammaRange(float& min, float& max) override;
  int GetDisplayDeviceType() override;
  void SetSoundVolume(int handle, float volume) override;
  void SetSoundPitch(int handle, float pitch) override;
  bool IsSoundValid(int handle) override;
  bool IsSoundPlaying(int handle) override;
  float GetSoundPosition(int handle) override;
  void SetChannelVolume(int channel, float volume) override;
  void SetChannelEffects(int channel, const engine::sound::EffectRecord* records, int count) override;
  void SetChannelFilters(int channel, const engine::sound::Filter* filters, int count) override;
  void SetMusicVolume(float volume) override;
  void SetVoiceChatVolume(float volume) override;
  bool IsMusicEnabled() override;
  void SetSoundOutputHighCut(float cutoffHz) override;
  void ForceSoundEnvironment(int preset, float amount) override;
  void ReleaseForcedSoundEnvironment() override;
  void SetGlobalSoundPitch(float pitch) override;
  void SetDefaultFOV(float degrees) override { defaultFov_ = degrees; }
  void SetDefaultClipNear(float distance) override { defaultClipNear_ = distance; }
  void SetDefaultClipFar(float distance) override { defaultClipFar_ = distance; }
  float GetNamedValue(const char* name) override;
  qrv::wstring GetKeyName(int scanCode) override;
  qrv::wstring GetContinueKeyName() override;
  int GetStoredEngineByte() override { return storedEngineByte_; }
  void SetStoredEngineByte(int value) override { storedEngineByte_ = static_cast<uint8_t>(value); }
  void SetAnimationFolders(const char* playerFolder, const char* animationFolder) override;
  SAnimIdTableHandle* LoadAnimIdTable(const char* fileName, uint32_t animHash, int32_t checksum) override;
  void ReleaseAnimIdTable(SAnimIdTableHandle* table) override;
  bool ReadMeshAnimationList(const char* scriptName, qrv::map<qrv::string, int32_t>& list) override;
  uint32_t GetAnimHashOfScript(const char* scriptName) override;
  bool IsConsolePlatform() override { return platform_[0]; }
  bool IsXboxPlatform() override { return platform_[1]; }
  bool IsPs3Platform() override { return platform_[2]; }
  bool GetDashboardOpenedDefault(int userIndex) override;
  void SwitchModuleDisplay(int kind, IGSObject* module, bool show, int arg1, int arg2, int arg3) override;
  void SetGameSettingsMask(int mask) override { gameSettingsMask_ = mask; }
  uint32_t GetTickCount() override;
  void OutputText(const char* text, float red, float green, float blue) override;
  const std::string& GetLastOutputText() const { return lastOutputText_; }
  int GetOutputTextCount() const { return outputTextCount_; }
  int NewIdentifier(const CRTTI* record) override;
  void SetPostProcessFloat(const char* name, float value) override;
  void SetPostProcessInt(const char* name, int value) override;
  void SetPostProcessVector(const char* name, const vec4& value) override;
  float GetPostProcessFloat(const char* name) override;
  int GetPostProcessInt(const char* name) override;
  vec4 GetPostProcessVector(const char* name) override;
  void SetPostProcessVec3(const char* name, const vec3& value) override;
  void SetPostProcessString(const char* name, const char* value) override;
  std::string GetPostProcessString(const char* name) override;
  bool AreHitScreenEffectsAllowed() override { return hitScreenEffectsAllowed_; }
  vec3 RotateVectorAroundAxis(const vec3& vector, float degrees, const vec3& axis) override;
  int CreateTweakValue(const char* group, const char* name) override;
  void ReleaseTweakValue(int handle) override;
  void SetTweakValue(int handle, float value) override;
  float GetTweakValue(int handle) override;

  static constexpr uint8_t kDefaultStoredEngineByte = 9;

  // Engine side.
  float GetDefaultFOV() const { return defaultFov_; }
  float GetDefaultClipNear() const { return defaultClipNear_; }
  float GetDefaultClipFar() const { return defaultClipFar_; }
  CTextsTable& Texts() { return texts_; }
  const std::string& GetPlayerDataFolder() const { return playerDataFolder_; }
  const std::string& GetAnimationFolder() const { return animationFolder_; }
  void SetTime(double seconds) { time_ = seconds; }
  void AdvanceTime(float seconds);
  void SetLanguageCode(const char* code) { languageCode_ = code ? code : ""; }
  void SetRegionalEdition(bool regional) { regionalEdition_ = regional; }
  IGSObject* GetRegisteredGameObject() const { return registeredGame_; }
  // The newest effect loads and releases, at most kEffectLogCapacity.
  static constexpr size_t kEffectLogCapacity = size_t{1} << 14;
  const std::vector<EffectCall>& GetEffectLog() const { return effectLog_; }
  // Texts files added and audio scripts loaded, in the order asked.
  const std::vector<std::string>& GetAddedTextsFiles() const { return addedTextsFiles_; }
  const std::vector<std::string>& GetLoadedAudioScripts() const { return audioScripts_; }
  // Uses of a loaded handle, 0 once released or never loaded.
  int GetEffectUseCount(int handle) const;
  // Test seam: the answers of the three platform queries.
  void SetPlatformQueries(bool console, bool xbox, bool ps3) { platform_[0] = console, platform_[1] = xbox, platform_[2] = ps3; }
  // The module the display switch last showed (null after a hide or reset)
  // and the kind it was shown as; an address to compare with, the module may
  // have gone since.
  IGSObject* GetDisplayedModule() const { return displayedModule_; }
  int GetDisplayedModuleKind() const { return displayedModuleKind_; }
  // The mask the game handed over last, 0 before it did.
  int GetGameSettingsMask() const { return gameSettingsMask_; }
  // Test seam: the player's screen-effect setting.
  void SetHitScreenEffectsAllowed(bool allowed) { hitScreenEffectsAllowed_ = allowed; }
  // The post-process writes that changed a value, in order ("name=value"),
  // the latest kPostProcessLogLimit of them.
  static constexpr size_t kPostProcessLogLimit = 1024;
  const std::vector<std::string>& GetPostProcessLog() const;
  bool HasPostProcessValue(const char* name) const;
  void SetGlobalShaderFloat(const char* name, float value) override;
  float GetGlobalShaderFloat(const char* name) override;
  // Every global shader value written since the last reset, by name.
  const std::map<std::string, float, std::less<>>& GetGlobalShaderValues() const { return globalShader_; }
  // The live tweak value of that group and name; 0 for none.
  int FindTweakValue(const char* group, const char* name) const;
  int GetTweakValueCount() const { return static_cast<int>(tweaks_.size()); }
  // Texts, clock, language, effect files, platform and display back to a fresh start.
  void Reset();

 private:
  struct LoadedEffect {
    std::string path;
    int uses;
  };

  CTextsTable texts_;
  struct STextEntry {
    std::wstring text;
    int flag;
  };
  std::map<std::string, STextEntry> textEntries_;  // by the key as the game gave it
  std::string regionCode_;
  int padAcceptButton_ = 0xF00;
  double time_ = 0.0;
  std::string lastOutputText_;
  int outputTextCount_ = 0;
  bool LoadEngineState(ISGChunk* chunk, ILevel* level, bool keepClocks);
  std::vector<std::pair<int, IGSObject*>> matchedMadeObjects_;
  float delta_ = 0.0f;
  std::string languageCode_;
  bool regionalEdition_ = false;
  IGSObject* registeredGame_ = nullptr;
  std::map<int, LoadedEffect> effects_;
  std::map<int, std::string> openFiles_;
  int nextFileHandle_ = 1;
  std::vector<EffectCall> effectLog_;
  std::vector<std::string> addedTextsFiles_;
  std::vector<std::string> audioScripts_;
  int nextEffectHandle_ = 1;
  float defaultFov_ = 60.0f;
  float defaultClipNear_ = 5.0f;
  float defaultClipFar_ = 40000.0f;
  uint8_t storedEngineByte_ = kDefaultStoredEngineByte;
  std::vector<std::wstring> installedContent_;
  std::string playerDataFolder_;
  std::string animationFolder_;
  bool platform_[3] = {false, false, false};
  IGSObject* displayedModule_ = nullptr;
  int displayedModuleKind_ = 0;
  int gameSettingsMask_ = 0;
  std::map<std::string, vec4, std::less<>> postProcess_;
  std::map<std::string, std::string, std::less<>> postProcessTexts_;
  std::map<std::string, float, std::less<>> globalShader_;
  // The cameras write their parameters every frame, mostly unchanged: the
  // log keeps the writes as given and spells them out only when read.
  struct PostProcessWrite {
    std::string name;
    int kind = 0;
    vec4 value;
    std::string text;
    int integer = 0;
  };
  void LogPostProcess(std::string_view name, int kind, const vec4& value, std::string_view text, int integer = 0);
  std::deque<PostProcessWrite> postProcessLog_;
  mutable std::vector<std::string> postProcessLogText_;
  bool hitScreenEffectsAllowed_ = true;
  struct TweakValue {
    std::string group, name;
    float value = 0.0f;
  };
  std::map<int, TweakValue> tweaks_;
  int nextTweakHandle_ = 1;
};

namespace engine {
CTools& Tools();
// Profiles, data protection, devices and sounds back to a fresh start (part
// of ResetEngine; profile files and the key file stay).
void ResetHostServices();
// Every class's identifier count back to the start (part of ResetHostServices).
void ResetIdentifiers();
}

#pragma GCC visibility pop
