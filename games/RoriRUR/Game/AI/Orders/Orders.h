#pragma once
// Short commands given to an AI from outside its own choice of plan: wait a
// while, cover another character, throw a grenade at a target. The brain
// keeps them in a queue; the head of the queue is the current order, which
// its order scenario carries out and ends.

#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"

class AIController;
class IGSObject;
class NewAI;

class Order : public CRTTIObject, public ISaveGame {
 public:
  static constexpr int kClassId = 140114;
  static constexpr int kSaveChunkId = 1243;
  static CRTTINative<Order> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return GetRTTI()->GetClassId(); }

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override {}

  virtual int GetScenarioIndex() const { return m_ScenarioIndex; }
  // Past its time limit, counted from the first batch that carried it out.
  virtual bool IsExpired(const AIController* controller) const;
  virtual const char* GetOrderName() const { return "OrderBase"; }

  int m_ScenarioIndex = 0;
  float m_TimeLimit = -1.0f;

 protected:
  // The base's chunk, then what the kind adds, in a chunk of the kind's id.
  void SaveAs(ISaveFile* file, int chunkId, void (*extra)(Order&, ISaveFile&));
  void LoadAs(ISaveFile* file, int chunkId, void (*extra)(Order&, ISaveFile&));
};

class odr_Wait : public Order {
 public:
  static constexpr int kClassId = 139829;
  static constexpr int kSaveChunkId = 1246;
  static CRTTINative<odr_Wait> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  odr_Wait();
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  const char* GetOrderName() const override { return "odr_Wait"; }
  float m_WaitTime = -1.0f;
};

class odr_CoveringFire : public Order {
 public:
  static constexpr int kClassId = 139827;
  static constexpr int kSaveChunkId = 1245;
  // What a character that hears a call for cover, or the advisor, gives.
  static constexpr float kGivenTimeLimit = 3.0f;
  static CRTTINative<odr_CoveringFire> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  odr_CoveringFire();
  // An order of the run-time kind: 3 s to cover `target`.
  static odr_CoveringFire* Given(NewAI* target);
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  const char* GetOrderName() const override { return "odr_CoveringFire"; }
  NewAI* GetTarget() const;
  LiveObjectRef<IGSObject> m_Target;
};

class odr_ThrowGrenade : public Order {
 public:
  static constexpr int kClassId = 139828;
  static constexpr int kSaveChunkId = 1247;
  static CRTTINative<odr_ThrowGrenade> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  odr_ThrowGrenade();
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  const char* GetOrderName() const override { return "odr_ThrowGrenade"; }
  LiveObjectRef<IGSObject> m_Target;
  vec3 m_TargetPosition;
};

// Owns its orders; the head is the current one.
class OrdersQueue : public CRTTIObject, public ISaveGame {
 public:
  static constexpr int kClassId = 140115;
  static constexpr int kSaveChunkId = 1244;
  static CRTTINative<OrdersQueue> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return GetRTTI()->GetClassId(); }
  OrdersQueue() = default;
  OrdersQueue(const OrdersQueue&) = delete;
  OrdersQueue& operator=(const OrdersQueue&) = delete;
  ~OrdersQueue() override { Clear(); }

  // Loading replaces what the queue held; a reference that is no order
  // comes back as an empty entry, which counts as no order at the head.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override {}

  virtual void Add(Order* order) { m_Items.push_back(order); }
  virtual Order* Front() const { return m_Items.empty() ? nullptr : m_Items.front(); }
  virtual void PopFront();
  virtual void Clear();
  virtual bool IsEmpty() const { return m_Items.empty(); }
  virtual int GetCount() const { return static_cast<int>(m_Items.size()); }
  const std::vector<Order*>& Items() const { return m_Items; }

 private:
  std::vector<Order*> m_Items;
};
