#pragma once
// Conditions: placed objects that answer a yes/no question for the actions,
// chains and triggers holding them. A condition may chain another through
// m_And and negate the whole chain from itself on; cnd_AND and cnd_OR combine
// arrays of them.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class Condition : public GameObject {
 public:
  static constexpr int kClassId = 0x20011;
  static constexpr int kSaveChunkId = 133;

  static CRTTIGameScript<Condition> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Condition();
  ~Condition() override;
  // Deletes a condition its holder owns and clears the reference. The engine
  // may have deleted it already (a level unloads newest object first), so
  // only a condition still alive is handed to the object manager.
  static void DeleteOwned(Condition*& owned);

  // The question every holder asks; `context` is the object under test, or null.
  bool Evaluate(GameObject* context);
  // The same without changing the condition (no latching, no timer start).
  bool EvaluateQuiet();

  virtual bool Test() { return false; }
  virtual bool TestQuiet() { return Test(); }
  virtual void Restart() {}
  // The editor's mark of this condition alone (0 good, 1 warning, 2 error).
  virtual int GetStatusEditor(const char* fieldName) { return (void)fieldName, 0; }
  // The worst mark met in the tree below `root` (m_And, aAND, aOR), a
  // constant condition counting as a warning; 0 without a root.
  static int GetTreeStatusEditor(Condition* root);

  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  GameObject* GetContext() const { return m_Context; }

  Condition* m_And = nullptr;
  bool bNegate = false;

 protected:
  // Conditions a tree walk goes on to besides m_And.
  virtual void GetChildren(qrv::vector<Condition*>& children) const { (void)children; }
  virtual bool IsConstant() const { return false; }

 private:
  // Level data may wire a condition into its own evaluation; such a loop is
  // answered false instead of recursing without end.
  bool EnterEvaluation();

  GameObject* m_Context = nullptr;
  bool m_Evaluating = false;
};

class cnd_TRUE : public Condition {
 public:
  static constexpr int kClassId = 0x20030;
  static CRTTIGameScript<cnd_TRUE> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override { return true; }

 protected:
  bool IsConstant() const override { return true; }
};

class cnd_FALSE : public Condition {
 public:
  static constexpr int kClassId = 0x20032;
  static CRTTIGameScript<cnd_FALSE> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

 protected:
  bool IsConstant() const override { return true; }
};

// True when every element is; all elements are asked even after a false one,
// so stateful ones see every evaluation.
class cnd_AND : public Condition {
 public:
  static constexpr int kClassId = 0x20031;
  static CRTTIGameScript<cnd_AND> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  // Kept for old level data; they take no part in the test.
  Condition* condition1 = nullptr;
  Condition* condition2 = nullptr;
  qrv::vector<Condition*> aAND;

 protected:
  void GetChildren(qrv::vector<Condition*>& children) const override;
};

// True when any element is; all elements are asked.
class cnd_OR : public Condition {
 public:
  static constexpr int kClassId = 0x20033;
  static CRTTIGameScript<cnd_OR> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  Condition* condition1 = nullptr;
  Condition* condition2 = nullptr;
  qrv::vector<Condition*> aOR;

 protected:
  void GetChildren(qrv::vector<Condition*>& children) const override;
};

// True once more than a drawn interval has passed since its first test (or
// its restart).
class cnd_TimePassed : public Condition {
 public:
  static constexpr int kClassId = 0x20039;
  static constexpr int kSaveChunkId = 136;
  static CRTTIGameScript<cnd_TimePassed> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  cnd_TimePassed();
  bool Test() override;
  bool TestQuiet() override;
  void Restart() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool IsStarted() const { return m_StartTime != -1.0f; }

  float fInterval = 0.0f;
  float fIntervalRandomAdd = 0.0f;
  bool bRestartAfterTimePassed = false;

 private:
  float LevelTime() const;
  bool IntervalPassed() const;

  float m_StartTime = -1.0f;
  float m_DrawnInterval = -1.0f;
};

// True exactly when the engine evaluates its text to a non-zero number.
class cnd_Expression : public Condition {
 public:
  static constexpr int kClassId = 0x20034;
  static CRTTIGameScript<cnd_Expression> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  qrv::string sExpression;
};

// Registered for the editor; no fields or behaviour of its own.
class Relation : public GameObject {
 public:
  static constexpr int kClassId = 0x20017;
  static CRTTIGameScript<Relation> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
