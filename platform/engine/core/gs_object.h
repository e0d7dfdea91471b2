#pragma once
// The engine's object model: every object the engine owns, names and finds is
// an IGSObject. Objects register with the object manager when constructed
// (which gives them their id) and leave it when destroyed.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/core/rtti.h"

#pragma GCC visibility push(default)

class IOdeManagerBind;

class CRTTIVoidFunctor;
class ILevel;
class ISaveManager;
class ISGChunk;
class ICountersSystem;
class IClassWriter;
struct SpyEngineValues;
struct SSaveDataUtilityContext;

// Engine object flag: the level file created the object.
inline constexpr uint32_t kGSOFlagLevelLoad = 0x1;

class IGSObject : public CRTTIObject {
 public:
  // Network role of an object whose state this process decides.
  static constexpr int kRoleAuthority = 4;

  IGSObject();
  IGSObject(const IGSObject&) = delete;
  IGSObject& operator=(const IGSObject&) = delete;
  ~IGSObject() override;

  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;

  int GetID() const { return id_; }
  // A seed for the object's own random draws that names the object, not its
  // place in the process's creation order: ids grow with every level a
  // process loads and shift with every object placed before it, so a stream
  // seeded from them gives another run on the second game or after a new
  // placement. The class and the name; the same in every run.
  uint64_t GetStableSeed() const;
  const char* GetName() const { return name_.c_str(); }
  void SetName(const char* name) { name_ = name ? name : ""; }
  ILevel* GetLevel() const { return level_; }
  void SetLevel(ILevel* level);
  // The id the network layer gives a replicated object; 0 until it has one.
  int GetNetID() const { return netId_; }
  void SetNetID(int netId) { netId_ = netId; }
  int GetRole() const { return role_; }
  void SetRole(int role) { role_ = role; }

  // Creates an object of the class in this object's level; `activate` makes
  // it active on the module at once. Null for unknown, abstract or interface
  // classes and for classes that are not engine objects.
  IGSObject* CreateObject(CRTTI* record, bool activate, const char* name);
  // The object deletes itself through the object manager (its OnDestroy
  // first); nothing may touch it afterwards.
  void DeleteThis();
  // CreateObject in two halves, for a creator that sets the object up before
  // its OnCreate, as a level file sets fields: the object stands in this
  // object's level, not yet created, until it is told CompleteCreation.
  IGSObject* CreateObjectUncreated(CRTTI* record, const char* name);
  void CompleteCreation(bool activate);
  // The physics world the object's bodies live in (physics_world.h).
  IOdeManagerBind* OdeManagerBind() const;

  // An object that was not active hears of its activation through
  // OnActivateOnModule, once its creation is over.
  void ActivateOnModule();
  // An active object hears of its deactivation through OnDeactivateOnModule.
  void DeactivateOnModule();
  bool IsActiveOnModule() const { return active_; }

  // One mark per guarded pair the object belongs to.
  void MarkPointerGuarded(bool guarded) { guardCount_ += guarded ? 1 : -1; }
  int GetGuardCount() const { return guardCount_; }

  // Deferred calls of registered script methods (scheduler.cpp). A call never
  // runs inside the call that scheduled it: the earliest is the next frame's
  // call stage. Deleting the object cancels them.
  void CallMethodIn(const CRTTIVoidMethod* method, float seconds);
  // First run after `firstDelay`, then every `period` seconds.
  void CallMethodEvery(const CRTTIVoidMethod* method, float period, float firstDelay);
  void DisableCallMethod(const CRTTIVoidMethod* method);
  void DisableCallMethods();
  // Held calls keep their time left and run nothing until unfrozen; calls
  // scheduled meanwhile run as usual. Disabling also takes held calls.
  void FreezeCallMethods();
  void UnfreezeCallMethods();
  void UnfreezeCallMethod(const CRTTIVoidMethod* method);
  // OnFrame and OnPostUpdate every frame, in registration order; the
  // post-update class 0x2000000 without the frame bit 0x200000 asks for
  // OnPostUpdate only.
  void RegisterFrameHandler(uint32_t mask);
  void UnregisterFrameHandler();
  // The engine clock and its last step.
  double GetTime() const;
  float GetTimeDelta() const;

  // The object this one is private to; kept by id, so an owner deleted since
  // reads as none.
  IGSObject* GetPrivateOwner() const;
  void MakePrivate(IGSObject* owner) { privateOwnerId_ = owner ? owner->GetID() : 0; }
  // Moves the object to the next free id.
  void AssignNewID();
  // CreateObject under the given id when no live object holds it (else a new id).
  IGSObject* CreateObjectWithID(CRTTI* record, int id, bool activate, const char* name);
  // The engine's own part of the object in a save (gs_object_save.cpp): name,
  // object flags, activation, the pending CallMethodIn/CallMethodEvery calls
  // (method, time left, period) and the state of the object's placed, model,
  // light and rigid-body parts. SGLoad answers false when the chunk failed or
  // holds a value no live object could have; the part where that happened
  // keeps its state.
  virtual void SGSave(ISGChunk* chunk);
  virtual bool SGLoad(ISGChunk* chunk);
  // Only the pending calls of that part, for an object the save keeps no
  // record of (a widget of a layout the loaded level builds again); false,
  // its calls as they were, for a damaged chunk.
  void SGSaveCalls(ISGChunk* chunk) const;
  bool SGLoadCalls(ISGChunk* chunk);

  // Where the object stands among the objects its level file made (-1 when
  // no level file made it).
  int GetLevelFileIndex() const { return levelFileIndex_; }
  void SetLevelFileIndex(int index) { levelFileIndex_ = index; }
  // Where the object stands among the other objects its level made while it
  // loaded (the module's own: cameras, managers, racers), in the order they
  // were made; -1 for objects made later or elsewhere.
  int GetLevelMadeIndex() const { return levelMadeIndex_; }
  void SetLevelMadeIndex(int index) { levelMadeIndex_ = index; }
  uint32_t GetGSOFlags() const { return gsoFlags_; }
  void SetGSOFlags(uint32_t flags) { gsoFlags_ |= flags; }
  void ClearGSOFlags(uint32_t flags) { gsoFlags_ &= ~flags; }
  // Input requests: the object receives events of the kind in the input stage
  // of each frame, higher priorities first (platform/engine/services/devices.h).
  void RegisterKeyRequest(int priority = 0);
  void RegisterMouseButtonRequest(int priority = 0);
  void RegisterMouseAxisRequest(int priority = 0);
  void RegisterJoyButtonRequest(int priority = 0);
  void RegisterJoyAxisRequest(int priority = 0);
  void UnregisterKeyRequest();
  void UnregisterMouseButtonRequest();
  void UnregisterMouseAxisRequest();
  void UnregisterJoyButtonRequest();
  void UnregisterJoyAxisRequest();

  // Sounds of the object (platform/engine/media/sound_layer.h); each start answers
  // the sound's handle, 0 when nothing started.
  int PlaySound2D(const char* name, bool loop, float volume, float startOffset, float pan, int flags);
  int PlayWave2D(const char* wave, bool loop, float startOffset, float volume, float pitch, int flags);
  bool IsWavePlaying(int handle) const;
  void StopWave(int handle);
  void SetWaveVolume(int handle, float volume);
  // The volume the handle's wave plays at; 0 for a handle that plays nothing.
  float GetWaveVolume(int handle) const;
  void StopSound(int handle, float fadeSeconds);
  // A sound at a place in the world (gs_object_sound3d.cpp): the range and
  // volume go with it; the third value rides along for the mixer we lack.
  int PlaySound3D(const char* name, const vec3& position, float range, float volume, float value, float pitch,
                  int flags);

  // Callbacks.
  // Input events asked for; answering true consumes the event.
  virtual bool OnInputKey(int key, bool pressed) { return (void)key, (void)pressed, false; }
  // The same with the key's source: 0 from a device, else the number the
  // injector gave (platform/engine/services/devices.h). The engine calls
  // this one; receivers that tell sources apart override it.
  virtual bool OnInputKey(int key, bool pressed, int source) { return (void)source, OnInputKey(key, pressed); }
  virtual bool OnInputMouseButton(int button, bool pressed) { return (void)button, (void)pressed, false; }
  virtual bool OnInputMouseAxis(int axis, float delta) { return (void)axis, (void)delta, false; }
  virtual bool OnInputJoyButton(int pad, int code, bool pressed) { return (void)pad, (void)code, (void)pressed, false; }
  virtual bool OnInputJoyAxis(int pad, int axis, float value) { return (void)pad, (void)axis, (void)value, false; }
  virtual bool OnInputJoyPOV(int pad, int hat, int value) { return (void)pad, (void)hat, (void)value, false; }
  virtual bool OnInputJoyState(int pad, bool connected) { return (void)pad, (void)connected, false; }
  virtual void OnCreate() {}
  // Instead of OnCreate while the game runs inside the level editor.
  virtual void OnCreateEditor() {}
  // Level-editor notices (editor_notices.h), told only inside the editor: the
  // designer changed the object's fields; the preview ticked; an object was
  // added beside this selected one (`flag`: the editor's own placement mode); `copy` was
  // made of `source` (`flag`: the engine's clone mode keeping links).
  virtual void OnUpdateEditorAttributes() {}
  virtual void OnTestEditor() {}
  virtual void OnEditorObjectAdd(IGSObject* added, bool flag) { (void)added, (void)flag; }
  virtual void OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) {
    (void)source, (void)copy, (void)flag;
  }
  // `deleted` goes: told to each object of its level once for every
  // reference field of the object that holds it (`flag` false).
  virtual void OnEditorObjectDel(IGSObject* deleted, const char* field, bool flag) {
    (void)deleted, (void)field, (void)flag;
  }
  // The editor writes a field it was told of into the level file even when
  // it holds its default.
  void EditorMarkAttributeToSave(const char* field);
  bool IsEditorAttributeMarkedToSave(const char* field) const;
  // Adds the bytes the object holds beyond its own size to the engine's
  // memory report (engine::CalcObjectsMemoryUsage sums every object).
  virtual void CalcMemoryUsage(size_t& bytes) const { (void)bytes; }
  // Writes the engine's part of the object as one class block (class_writer.cpp).
  void ClassWriterSave(IClassWriter* writer, bool root) const;
  // OnCreateEditor in the editor, OnCreate otherwise.
  void RunCreateCallback();
  // After every object of a level file got its OnCreate.
  virtual void OnPostCreate() {}
  // The object became active on its module: an object of a level file that
  // is still active once every object of the file had its OnPostCreate, and
  // any created object each time it goes from inactive to active.
  virtual void OnActivateOnModule() {}
  // The object went from active to inactive on its module.
  virtual void OnDeactivateOnModule() {}
  // Ends the object's creation: from here on activations are told
  // (level.cpp, CreateObject); `tellNow` tells an active object at once.
  void FinishActivationSetup(bool tellNow);
  virtual void OnDestroy() {}
  // A movie this object was handed to the level's movie player with started, or ended.
  virtual void OnStartMovie() {}
  virtual void OnEndMovie() {}
  // Around a rebuild of the audio device (engine::ReinitializeAudio): what
  // still plays is noted before, and started again after.
  virtual void OnAudioPreReinitialize() {}
  virtual void OnAudioReinitialize() {}
  virtual void OnFrame() {}
  virtual void OnPostUpdate() {}
  // A frame handler that answers false skips this frame's OnPostUpdate
  // (a UI element that cannot update does no per-frame work).
  virtual bool HearsPostUpdate() const { return true; }
  // An object that stops and starts its level's timer from its own frame
  // (a replay's playback) still hears its frames while the level stands.
  virtual bool HearsFramesWhileLevelStands() const { return false; }
  // An object that answers for what a film does to the world while the
  // film holds the game (a wheel rolling as the film carries it) hears its
  // OnFrame in the held frames too; its OnPostUpdate waits for the game.
  virtual bool HearsHeldFrames() const { return false; }
  // Debug drawing for this frame, while the game asked for visualisation.
  virtual void OnRenderVis() {}
  // A network message for this object; read it through engine::Network()
  // (net_session.h) before acting on it.
  virtual void OnMessage() {}
  // Opens a message to this object's copies on the other machines.
  bool MessageNew(int type) const;
  // Replication (net_session.h): before the engine packs this object's
  // replicated fields, and after it applied values that arrived.
  virtual void OnReplicatePrepare() {}
  virtual void OnReplicateResolve() {}
  // Connections, told to every object with a network id of the session:
  // a client connected (server), a client left (server; owner 0 when a
  // client lost its server), this client joined its server, and a client's
  // network failed for good (its server went away).
  virtual void OnClientConnected(int ownerId) { (void)ownerId; }
  virtual void OnHostLeftGame(int ownerId) { (void)ownerId; }
  virtual void OnHostJoinGame(int ownerId) { (void)ownerId; }
  // The platform's answer to an arbitration registration made for this
  // object, in a frame after it was made.
  virtual void OnClientArbitrated(int ownerId, bool arbitrated) { (void)ownerId, (void)arbitrated; }
  virtual void OnCriticalNetworkError(int code) { (void)code; }
  // Creates an object of the class in this object's level on every machine
  // of the network game (net_session.h); null on a client or offline.
  IGSObject* CreateObjectNet(CRTTI* record, int ownerId, const char* name);
  // A guarded object this object watches is being destroyed.
  virtual void OnGuardedObjectDestroy(IGSObject* object) { (void)object; }
  // Finishes an object created outside a level file: its OnPostCreate. The
  // stand-in keeps no hierarchy of engine objects, so the parent rides along.
  void InitObject(IGSObject* parent);
  // Progress of a level load, 0..1, for objects that show it.
  virtual void OnLoadingProgress(float progress) { (void)progress; }

  // Repeating call whose period lies in [minPeriod, maxPeriod]: the engine
  // takes the middle, so runs stay the same from one run to the next.
  void CallMethodEveryMinMax(const CRTTIVoidMethod* method, float minPeriod, float maxPeriod, float firstDelay);
  // One call after a delay in [minDelay, maxDelay], taken the same way.
  void CallMethodInMinMax(const CRTTIVoidMethod* method, float minDelay, float maxDelay);
  // Lengths of waves in seconds: of a playing one by handle (0 when unknown),
  // of any by name (every wave that does not loop lasts the sound layer's length).
  float GetWaveDuration(int handle) const;
  float GetWaveDuration(const char* wave) const;
  // Position and length of a playing wave in milliseconds (0 when unknown).
  int64_t GetPlayingWavePos(int handle) const;
  int64_t GetPlayingWaveLen(int handle) const;
  // Moves a playing wave to that many milliseconds into its file.
  void SetPlayingWavePos(int handle, int64_t milliseconds);
  // A paused wave is not playing but keeps its place for UnPauseWave.
  void PauseWave(int handle);
  void UnPauseWave(int handle);
  // A filter (an EAudioFilter::TYPE and its two values) on one sound.
  void SetSoundFilter(int handle, int type, float first, float second);
  // The distance from which a 3D sound fades out with the listener's.
  void SetSoundMinDistance(int handle, float distance);
  // The network player owning the object (-1: none).
  void ChangeNetOwner(int owner) { netOwner_ = owner; }
  int GetNetOwner() const { return netOwner_; }
  // The owner id messages about the object go to: the session's owner of an
  // object it knows by network id, else the owner set here (-1: none).
  int GetNetOwnerID() const;
  // Whether this process decides the object's state: the owner is this
  // process's owner id, or no network player owns the object.
  bool GetNetIsOwner() const;
  // Whether the object's level is being unloaded, its objects going with it.
  bool IsLevelShutdown() const;

 private:
  int netOwner_ = -1;
  friend class CObjectManager;

  int id_ = 0;
  std::string name_;
  ILevel* level_ = nullptr;
  int netId_ = 0;
  int role_ = kRoleAuthority;
  bool active_ = false;
  bool activationTold_ = false;
  int guardCount_ = 0;
  uint32_t gsoFlags_ = 0;
  int privateOwnerId_ = 0;
  int levelFileIndex_ = -1;
  int levelMadeIndex_ = -1;
  std::vector<std::string> editorMarkedFields_;
};

// The game object the engine drives (main_loop.cpp). The engine object part is
// a virtual base so that a game class can also derive from the library's own
// object base without holding two engine objects.
class IGame : public virtual IGSObject {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;

  // Reads the engine switches from the command line, then runs the game's
  // creation operations: OnCreate, LoadConfiguration, OnInitialize,
  // OnRendererInitialized. 0 on success; 1 for a malformed engine switch.
  int Initialize(const char* commandLine, int showCommand, void* icon, int reserved1, int reserved2);
  // One engine frame; posts the quit message once a frame or time limit is met.
  void OnPaint();
  // Lets the game wind down after the message loop ended.
  virtual bool TryQuit();
  // The game asks to end: the quit message is posted once.
  void ExitGame();

  // Runs at the end of the current frame (FIFO); a call posted while the
  // queue drains runs at the end of the next frame.
  void CallOnFrameEnd(const CRTTIVoidFunctor& functor);
  void RemoveFromFrameEnd(const CRTTIVoidFunctor& functor);
  virtual ISaveManager* GetSaveManager();
  // A level script says a named region starts or ends; headless the engine
  // only records it in the host call log.
  virtual void OnBubbleEnter(const char* name);
  virtual void OnBubbleLeave(const char* name);
  double GetGameTime() const { return GetTime(); }
  bool IsNetGame() const;
  bool IsServer() const;

  // The game's creation operations, called by Initialize in this order.
  virtual void LoadConfiguration(char** arguments, int count) {
    (void)arguments;
    (void)count;
  }
  virtual void OnInitialize() {}
  virtual void OnRendererInitialized() {}

  // Requests the headless engine records (game_requests.h) instead of
  // drawing, capturing or rendering.
  void SetGameName(const char* name);
  void AddUIClassIdRange(int first, int last);
  void ChooseAVICodecAndExit();
  void EnableAVIRecording(const char* file, float frameRate, bool flag);
  void DisableAVIRecording();
  void StartAVIRecording();
  void StopAVIRecording();
  void EnableContinuousScreenshotRecording(const char* name, float frameRate);
  void PauseContinuousScreenshotRecording(bool pause);
  void EnableConstantGrain(float frameRate);
  void SetScreenshotSlices(int slices);
  void SetSafeMode(bool safeMode);
  // The game's default engine configuration, asked for once the command line
  // is read; the values go to the engine's setters in order.
  virtual void SetDefaultEngineConfiguration() {}
  void PushDefaultConfiguration(const std::vector<int>& values);
  void DebugDisableHyperThreading();
  void TimersStart();
  void TimersStop();
  void SetRenderDebugVis(bool enable);
  void LoadFontsStyleScript(const char* path);
  void LoadFontsScript(const char* path, bool flag);
  void RegisterFont(const char* name, const char* face, int size, int flags, const char* text, float scale);
  void SetDefaultFont(const char* name);
  // The font SetDefaultFont named; empty before any.
  const char* GetDefaultFont() const;
  void RemoveFonts();
  // The engine's scale for a font: 1 unless scaling is allowed, then the
  // "FontScale" engine variable (1 when unset).
  virtual float GetProperFontScale(const char* name, int size, bool allowScaling);
  // Whether the class id lies inside a range the game keeps for its UI.
  virtual bool IsReservedUIClassId(int classId) { return (void)classId, false; }
  // The developer asked to read the configuration again.
  virtual void ReloadConfigurationRequest() {}
  // Named engine variables (switches and settings); see game_requests.h.
  void SetEngineVariable(const char* name, int value);
  void SetEngineVariable(const char* name, float value);
  void ExecuteConsoleCommand(const char* command);
  // The display's size in pixels.
  int GetScreenWidth() const;
  int GetScreenHeight() const;
  // What layout pixels are worth on this display: 1 horizontal, 2 vertical.
  float GetScreenResolutionScale(int axis) const;
  // Whether a resource pack is loaded (new content must then not be announced).
  bool IsAnyRPackLoaded() const;
  // The platform's system UI (its own overlay over the game) opened or
  // closed; a headless PC never shows one.
  virtual void OnSystemUIOpened() {}
  virtual void OnSystemUIClosed() {}
  // A level module built or dropped its UI: the game sets up (or releases)
  // what it draws over levels.
  virtual void OnInitGui() {}
  virtual void OnReleaseGui() {}
  // The engine shows its loading screen; the start-up's free-space check;
  // what the running session plays (-1 when the game cannot say).
  virtual void OnShowLoadScreen() {}
  virtual void InitialCheckHddSpace() {}
  virtual int GetCurrentGameModeType() { return -1; }
  virtual int GetCurrentlyLoadingTrack() { return -1; }
  // Once a frame, after the objects' updates: the game's own debug drawing.
  virtual void DrawRoute() {}
  // The engine starts its frame-time measurement afresh.
  void ResetPerformanceTest();
  int GetPerformanceTestResets() const;
  // The engine's render counters (counters_system.h).
  ICountersSystem* GetCountersSystem();
  // Fills the engine's own measurements into a performance report.
  void UpdateSpy(SpyEngineValues& values);

  // Start-up services (game_requests.h records them).
  // The game runs inside the level editor (never headless unless a test says so).
  bool IsGameInEditor() const;
  void SetLoadingPercentage(float from, float to);
  // Resource packs by full path; false for an empty path.
  bool LoadPack(const char* path);
  void FreePack(const char* path);
  // The process becomes a dedicated server.
  void GoDedicated();
  // GoDedicated was called.
  bool IsDedicatedServer() const;
  // The engine renders in the background (a minimised or covered window).
  bool IsBackgroundRender() const;
  // The text an input recording carries besides its events: the stand-in's
  // recordings are text files whose first line is that text. Empty when the
  // file is missing or holds none.
  std::string ReadAdditionalTextFromInputFile(const char* file);
  // Reads the whole input recording as playback would take it. False when it
  // cannot be played, with why in problem ("line 7: ..." for a bad line).
  bool CheckInputFile(const char* file, std::string& problem);
  // Ends the process with the text in the crash log.
  void CrashExit(const char* text);
  // The engine's millisecond tick (its clock in whole milliseconds).
  uint32_t GetTickCount() const;
  static void SetGameInEditor(bool inEditor);

  // Level modules (game_modules.cpp). Loads the level file as a module of the
  // class the file names (level.h); the owner, parameter text and number ride
  // along for the module's own use. Null when the file does not load.
  ILevel* LoadModule(const char* path, IGSObject* owner, const char* parameter, int number);
  // The level time a module loaded next starts at.
  void SetDefaultModuleStartTime(float seconds);
  float GetDefaultModuleStartTime() const;
  // A stretch (a level load) in which no input reaches the game.
  void NonInteractiveSequenceBegin();
  void NonInteractiveSequenceEnd();
  bool IsInNonInteractiveSequence() const;
  // A player profile was signed in (loaded); the game reads its settings.
  virtual void OnProfileSignedIn() {}

  // Input recording and playback, and sound recording (input_capture.h).
  // The level name is the recording's first line.
  void EnableInputRecording(const char* file, float frameRate, const char* levelName);
  // False (and nothing played) when the file does not read as a recording.
  bool EnableInputPlaying(const char* file, float frameRate);
  void StartSoundRecording(const char* file);
  // The game's own integers in a recording: written while recording, read back
  // in the same order during playback (0 once none are left, or outside one).
  void WriteInputValue(int32_t value);
  int32_t ReadInputValue();
  // Once per input frame while the engine records or plays input.
  virtual void OnInputRecord() {}
  virtual void OnInputPlay() {}
  // A screenshot was taken under this name; the game may note the camera.
  virtual void WriteCameraPosition(const char* name) { (void)name; }
  // The engine's own build version, dotted ("1.0.0.1207").
  std::string GetBuildVersion() const;
  // The platform's save-data dialog is about to open for the record's
  // operation kind; the game fills in what it shows (save_data_utility.h).
  virtual void GetSaveDataUtilityContext(SSaveDataUtilityContext& context) { (void)context; }
};

#pragma GCC visibility pop
