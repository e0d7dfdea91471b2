#pragma once
// Objects a player can use: open, pick up, carry, talk to, enter, buy... A
// trigger decides whether a player may use it now, runs the level-script
// actions of the use, names the icon and text the HUD shows, lets a use take
// time while the player holds the key, forwards a client's use to the
// authority, and can hand its user a sequence of steps to walk through.

#include <cstdint>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class ExecutionInfo;
class IBaseCamera;
class TriggerObject;

// The icons the HUD shows for a highlighted trigger.
enum class EIconUse : int32_t {
  NONE = -1,
  DEFAULT = 0,
  GET = 1,
  OPEN = 2,
  CLOSE = 3,
  UNLOCK = 4,
  LOCK = 5,
  CARRY_OBJECT = 6,
  HEAL = 7,
  HORSE_PAT = 8,
  HORSE_MOUNT = 9,
  HORSE_UNMOUNT = 10,
  HORSE_SADDLE = 11,
  HORSE_UNTIE = 12,
  ENTER_LADDER = 13,
  ENTER_LIFT = 14,
  GET_IN = 15,
  REMOVE_BODY = 16,
  PLANT_BOMB = 17,
  DISARM_BOMB = 18,
  HARE = 19,
  CANTUSE = 20,
  PASSOUT = 21,
  TRANSFER = 22,
  USE = 23,
  TALK = 24,
  PUSH = 27,
  PULL = 28,
  THROW = 29,
  CAST = 30,
  ACCEPT = 31,
  DISMISS = 32,
  RELOAD = 33,
  UNLOAD = 34,
};

// The using actor's side of a use. The actor classes (pawns, AI, vehicles)
// implement it; a trigger reaches its users only through it.
class IUsingActor {
 public:
  virtual ~IUsingActor() = default;
  // May this actor use the object with this type now?
  virtual bool AcceptsUseOf(TriggerObject* object, int type) = 0;
  // A use that takes time begins on the object.
  virtual void BeginUsing(TriggerObject* object) = 0;
  virtual TriggerObject* GetUsedObject() const = 0;
  // When the current timed use began; -1 or less when none runs.
  virtual float GetUseStartTime() const = 0;
  virtual void ClearUsedObject() = 0;
  // Walks the step (none ends the sequence) of the trigger's sequence.
  virtual void ExecuteStep(TriggerObject* trigger, ExecutionInfo* step) = 0;
};

class TriggerObject : public ModelObject, public iact_EnableDisable {
 public:
  static constexpr int kClassId = 0x2000a;
  static constexpr int kSaveChunkId = 121;
  // Use types with a meaning of their own: none, the query-only kind, the default.
  static constexpr int kUseTypeNone = -2;
  static constexpr int kUseTypeAny = -1;
  static constexpr int kUseTypeDefault = 0;
  // Network message types.
  static constexpr int kMessageUseRequest = 0;
  static constexpr int kMessageStopRequest = 1;

  struct VisibleElement {
    int element = -1;  // -1: the whole object
    float distance = 0.0f;
    bool visible = false;
    bool active = false;
  };

  static CRTTIGameScript<TriggerObject> s_RTTI;
  static void RegisterFields();

  TriggerObject() = default;
  ~TriggerObject() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual int GetCurrentUseType() const { return currentUseType; }
  // Answers the type (-2 for none).
  virtual int Use(IUsingActor* player, int type);
  virtual int UseDefault(IUsingActor* player) { return Use(player, GetUseType(player)); }
  virtual void StopUse(IUsingActor* player);
  virtual int GetUseType(IUsingActor* player) { return (void)player, kUseTypeDefault; }
  // Subclasses perform their type's effect when `queryOnly` is false.
  virtual bool HandleUse(IUsingActor* player, int type, bool queryOnly);
  virtual bool PerformUse(IUsingActor* player, int type) { return HandleUse(player, type, false); }
  virtual bool HandleDefaultUse(IUsingActor* player, bool queryOnly) {
    return HandleUse(player, GetUseType(player), queryOnly);
  }
  virtual bool HasExecuteActions(IUsingActor* player, bool queryOnly);
  virtual bool CanUseNow(IUsingActor* player, int type);
  virtual void SetUseProxy(TriggerObject* trigger);
  virtual vec3 GetUsePoint() const;
  virtual vec3 GetBackVector() const;
  virtual qrv::string GetInteractionText(IUsingActor* player);
  virtual qrv::wstring GetTipObjectName() const { return qrv::wstring(); }
  virtual bool HasTipObjectName() const { return false; }
  virtual int GetCantUseReason(IUsingActor* player) { return (void)player, 1; }
  virtual qrv::string GetCustomTip() const { return m_CustomTip; }
  virtual bool HasCustomTip() const { return !m_CustomTip.empty(); }
  virtual int GetIconUse(IUsingActor* player) { return (void)player, static_cast<int>(eIconUse); }
  virtual bool GetScreenExtents(const IBaseCamera* camera, vec3& minimum, vec3& maximum) const;
  virtual bool AcceptsUser(IUsingActor* player) { return (void)player, true; }
  virtual bool IsUsableBy(IUsingActor* player);
  virtual bool SelectActiveElement(int element);
  virtual void RunOnExecute(IUsingActor* player);
  virtual void LinkSteps();
  virtual void BeginSteps(IUsingActor* player);
  virtual void ContinueSteps(IUsingActor* player, ExecutionInfo* step);
  virtual ExecutionInfo* GetFirstStep(const qrv::vector<ExecutionInfo*>& list) const;
  virtual ExecutionInfo* GetNextStep(const ExecutionInfo* step) const;
  virtual void GetPositionAndAxes(vec3& position, vec3* forward, vec3* left) const;
  virtual bool IsWithinDistance(IUsingActor* player, float distance) const;
  // The authority's side of a client's use; -1 names no player.
  virtual void ReceiveUseRequest(int playerNetId, int type);
  virtual void SendUseRequest(IUsingActor* player, int type);
  virtual void OnUseRequestMessage();
  virtual void SendStopRequest(IUsingActor* player);
  virtual void OnStopRequestMessage();
  virtual bool IsProgressUse() const { return m_ExecuteProgress; }
  // 0 to 1 while a timed use runs; -1 without one.
  virtual float GetUseProgress() const;
  virtual void ClearProgressUser() { progressUserId = 0; }

  void OnCreate() override;
  void OnMessage() override;
  bool IsTriggerObject() const override { return true; }
  void Disappear(IGSObject* reference) override;
  void Enable() override { bActiveTrigger = true; }
  void Disable() override { bActiveTrigger = false; }
  bool IsEnabled() const override { return bActiveTrigger; }
  // Chunk 121 around ModelObject's chunk 120.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // Steps given to the trigger become its own (LinkSteps chains them).
  void AddStep(ExecutionInfo* step);
  const qrv::vector<ExecutionInfo*>& GetSteps() const { return steps; }
  const qrv::vector<VisibleElement>& GetVisibleElements() const { return visibleElements; }
  const std::vector<int>& GetListedElements() const { return listedElements; }
  int GetActiveElement() const { return activeElement; }
  // Kept by id like the progress user: a proxy deleted since (a save may
  // name one a later level no longer has) reads as none.
  TriggerObject* GetUseProxy() const;
  // The actor holding a timed use. Kept by id: a user deleted meanwhile
  // reads as none, which frees the trigger for everyone else.
  IUsingActor* GetProgressUser() const;
  void SetProgressUser(IUsingActor* user);

  // Registered fields.
  bool bActiveTrigger = true;
  qrv::string ActiveElement;
  qrv::string m_CustomTip;
  ActionList aOnExecute;
  int nOnExecuteTimes = -1;
  ActionList aOnStopExecute;
  int nOnStopExecuteTimes = -1;
  bool bForceWholeObjectCollision = false;
  EIconUse eIconUse = EIconUse::NONE;
  bool m_ExecuteProgress = false;
  float m_ExecuteProgressTime = 2.0f;
  // Registered as "m_ExecutorWithProgress" (the progress user).
  int progressUserId = 0;
  qrv::string m_ActiveVisibleElementsParam{"-1,20,"};

 protected:
  void ParseVisibleElementsParam();
  // A loaded object forgets the last request it took, so a repeat of it
  // after the load is not mistaken for the same press.
  void ForgetLastUseRequest() {
    lastRequestPlayer = nullptr;
    lastRequestType = -1;
    lastRequestTime = -1.0f;
  }
  void DeleteSteps();
  // A model that finds its own interaction elements (a locker's handles)
  // sets the lists here: each element with its entry (distance, shown, active).
  void ClearInteractionElements() {
    listedElements.clear();
    visibleElements.clear();
  }
  void AddInteractionElement(int element, float distance) {
    listedElements.push_back(element);
    visibleElements.push_back(VisibleElement{element, distance, true, true});
  }

 private:
  // The actor a request names, only when the connection it came on owns it.
  IUsingActor* ResolveRequestingActor(int playerNetId, const char* request) const;
  void SaveSteps(ISaveFile* file);
  void LoadSteps(ISaveFile* file);
  void SaveVisibleElements(ISGChunk* out) const;
  bool LoadVisibleElements(ISGChunk* in);

  int activeElement = -1;
  std::vector<int> listedElements;
  bool hasStepChain = false;
  qrv::vector<ExecutionInfo*> steps;
  IUsingActor* lastRequestPlayer = nullptr;
  int lastRequestType = -1;
  float lastRequestTime = -1.0f;
  int currentUseType = kUseTypeNone;
  int useProxyId = 0;
  qrv::vector<VisibleElement> visibleElements;
};
