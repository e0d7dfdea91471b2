#pragma once
// One burning part of a human body: its bone, the fire on it, how hot it is
// and how strong its fire shows. Fire goes from a hot part to the parts next
// to it, so a man catches at one arm and burns from there.

#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/World/FireEmitterCore.h"

class FileChunk;
class NewAIHuman;

class BurningElement {
 public:
  // A part burns once its heat reaches this.
  static constexpr float kBurningHeat = 1.0f;
  static constexpr float kHeatShare = 0.4f;
  static constexpr float kIgniteRate = 0.4f;

  BurningElement(NewAIHuman* owner, int element) : m_Owner(owner), m_Element(element) {}
  virtual ~BurningElement() = default;

  virtual void AddHeat(float amount);
  virtual void Extinguish(float rate);
  virtual void Ignite();
  virtual void Update(bool force);

  int GetElement() const { return m_Element; }
  FireEmitterCore* GetEffect() const { return m_Effect.Get(); }
  // Forgets the fire without touching it (its deletion is the caller's).
  void ForgetEffect() { m_Effect = nullptr; }
  float GetHeat() const { return m_Heat; }
  float GetIntensity() const { return m_Intensity; }
  float GetRate() const { return m_Rate; }
  void SetRate(float rate) { m_Rate = rate; }
  void SetIntensity(float intensity) { m_Intensity = intensity; }
  bool IsBurning() const { return m_Heat >= kBurningHeat; }

  void Save(FileChunk& chunk) const;
  void Load(FileChunk& chunk);

 private:
  NewAIHuman* m_Owner;
  int m_Element;
  LiveObjectRef<FireEmitterCore> m_Effect;
  float m_Heat = 0.0f;
  float m_Intensity = 0.0f;
  float m_Rate = 0.0f;
};
