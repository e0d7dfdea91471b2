#pragma once
// The level's three AI work queues. Many AIs asking for work in the same
// frame (a noise heard by a crowd, sight timers that happen to line up)
// would make that frame slow; instead each request waits in a ring and every
// frame serves a share of them that follows how many arrived over the last
// measuring period. One of each lives per level, made by the first object of
// the level that needs it:
//   NoiseManager  AI events for a brain's RequestEvent (period 1 s);
//   CalcManager   sight refreshes, which run the brain's UpdateSenses (0.6 s);
//   GridManager   sight searches for targets in reach (3 s; a fractional rate,
//                 so a few waiting searches are spread over the period).

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"

class AIController;
class NewAI;
class ObjectsSense;
class ISGChunk;

// One queued AI event: the body whose brain gets it and the event number.
// A null body is a cancelled request.
class RequestInfo {
 public:
  virtual ~RequestInfo() = default;
  virtual void Set(NewAI* pawn, int value);
  virtual void CopyFrom(const RequestInfo& other);
  // "RequestInfo@0x" and the address in lower-case hexadecimal.
  virtual std::string GetDebugName() const;

  NewAI* m_Object = nullptr;
  int m_Value = 0;
  // The body's id beside the pointer: a body gone without cancelling its
  // requests (a level torn down in pieces) is never reached through it.
  int m_ObjectId = 0;
};

// A queued sight request: the body whose brain's sense asked.
struct SenseRequest {
  NewAI* m_Object = nullptr;
  int m_ObjectId = 0;
};

// The ring the three queues share: a full ring doubles, in service order,
// and nothing is ever dropped.
template <class Slot>
class RequestRing {
 public:
  static constexpr int kInitialCapacity = 50;
  RequestRing() : m_Slots(kInitialCapacity) {}

  int Capacity() const { return static_cast<int>(m_Slots.size()); }
  // The slot the next request goes into; the caller fills it.
  Slot& Add(int& pending);
  void Grow();
  // The next slot to serve, or null when none waits.
  Slot* Take(int& pending);
  // A ring of `capacity` empty slots (none for a negative count).
  void Rebuild(int capacity);
  bool HasRing() const { return !m_Slots.empty(); }
  std::vector<Slot>& Slots() { return m_Slots; }
  const std::vector<Slot>& Slots() const { return m_Slots; }

  int m_WriteIndex = 0;
  int m_ReadIndex = 0;

 private:
  std::vector<Slot> m_Slots;
};

// The noise and sight queues' shared pace: each period's arrivals, spread
// over its frames, set how many requests the next period serves a frame.
struct QueuePace {
  float m_LastTime = 0.0f;
  float m_Elapsed = 0.0f;
  int m_AddedInPeriod = 0;
  int m_ServesPerFrame = 1;
  int m_FramesInPeriod = 0;

  // Counts a frame at `now`; answers how many requests it serves.
  int Tick(float now, float period);
  void Write(ISGChunk* out) const;
  void Read(ISGChunk* in);
};

class NoiseManager : public GameObject {
 public:
  static constexpr int kClassId = 0x2222F;
  static constexpr int kSaveChunkId = 1156;
  static CRTTIGameScript<NoiseManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetPeriod(float seconds) { m_Period = seconds; }
  virtual void AddRequest(AIController* controller, int event);
  // Cancels the brain's waiting events; their slots stay counted and are
  // passed over when their turn comes.
  virtual void RemoveRequests(AIController* controller);
  virtual void Grow() { m_Ring.Grow(); }
  virtual void ServeRequest();

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  int GetCapacity() const { return m_Ring.Capacity(); }
  int GetPending() const { return m_Pending; }
  int GetServesPerFrame() const { return m_Pace.m_ServesPerFrame; }
  const RequestRing<RequestInfo>& GetRing() const { return m_Ring; }

 private:
  float m_Period = 1.0f;
  RequestRing<RequestInfo> m_Ring;
  QueuePace m_Pace;
  int m_Pending = 0;
};

class CalcManager : public GameObject {
 public:
  static constexpr int kClassId = 0x221F6;
  static constexpr int kSaveChunkId = 1154;
  static CRTTIGameScript<CalcManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetPeriod(float seconds) { m_Period = seconds; }
  virtual void AddRequest(ObjectsSense* sense);
  virtual void Grow() { m_Ring.Grow(); }
  virtual void ServeRequest();
  virtual void RemoveRequests(ObjectsSense* sense);

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  int GetCapacity() const { return m_Ring.Capacity(); }
  int GetPending() const { return m_Pending; }
  int GetServesPerFrame() const { return m_Pace.m_ServesPerFrame; }

 private:
  float m_Period = 1.0f;
  RequestRing<SenseRequest> m_Ring;
  QueuePace m_Pace;
  int m_Pending = 0;
};

class GridManager : public GameObject {
 public:
  static constexpr int kClassId = 0x2220A;
  static constexpr int kSaveChunkId = 1155;
  static CRTTIGameScript<GridManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void SetPeriod(float seconds) { m_Period = seconds; }
  virtual void AddRequest(ObjectsSense* sense);
  virtual void Grow() { m_Ring.Grow(); }
  virtual void ServeRequest();
  virtual void RemoveRequests(ObjectsSense* sense);

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  int GetCapacity() const { return m_Ring.Capacity(); }
  int GetPending() const { return m_Pending; }
  float GetRate() const { return m_Rate; }
  int GetServedInPeriod() const { return m_ServedInPeriod; }

 private:
  float m_Period = 1.0f;
  RequestRing<SenseRequest> m_Ring;
  float m_PeriodStart = 0.0f;
  int m_AddedInPeriod = 0;
  int m_ServedInPeriod = 0;
  float m_Quota = 0.0f;
  float m_Rate = 1.0f;
  int m_FramesInPeriod = 0;
  int m_Pending = 0;
};

// The level's queues: the one `creator`'s level holds, made (with its
// period) when there is none or the one kept belongs to another level.
NoiseManager* EnsureLevelNoiseManager(IGSObject& creator);
CalcManager* EnsureLevelCalcManager(IGSObject& creator);
GridManager* EnsureLevelGridManager(IGSObject& creator);
// The queue of the current level, or null.
NoiseManager* GetLevelNoiseManager();
CalcManager* GetLevelCalcManager();
GridManager* GetLevelGridManager();
