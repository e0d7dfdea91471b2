#pragma once
// The flag of the flag mode: level designers place it where it waits; it is
// invisible itself and rides on its carrier's "Dbomb" element, with the ribbon
// the mode made floating above the carrier.

#include "games/RoriRUR/Game/Object/ModelObject.h"

class TarskFlag : public ModelObject {
 public:
  static constexpr int kClassId = 0x28186;
  static CRTTIGameScript<TarskFlag> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void AttachTo(IControlObject* carrier, IControlObject* ribbon);
  void Detach(bool returnHome);

  IControlObject* GetCarrier() const { return m_Carrier; }
  const mtx43& GetHomeTransform() const { return m_HomeTransform; }
  int GetRootElementId() const { return m_RootElementId; }

 private:
  void PlayCarrierSound(const char* name);
  // The local player learns that their vehicle lost the flag.
  void TellLocalCarrier() const;

  IControlObject* m_Carrier = nullptr;
  int m_RootElementId = -1;
  mtx43 m_HomeTransform;
  IControlObject* m_Ribbon = nullptr;
};
