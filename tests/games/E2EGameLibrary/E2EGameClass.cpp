// One creatable class on top of the game library's binding, so a test can
// load a game library through the engine and create a class by name.

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/core/gs_object.h"

namespace {

class E2ERaceMarshal : public IGSObject {
 public:
  static CRTTIGameScript<E2ERaceMarshal> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override { bWaving = true; }
  virtual void Wave() { ++nWaves; }

  bool bWaving = false;
  int nWaves = 0;
};

CRTTIGameScript<E2ERaceMarshal> E2ERaceMarshal::s_RTTI("E2ERaceMarshal", 0x2F201, &E2ERaceMarshal::RegisterFields,
                                                       nullptr, IGSObject::GetNativeClass());
void E2ERaceMarshal::RegisterFields() {
  RTTIFields<E2ERaceMarshal> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&E2ERaceMarshal::bWaving, "bWaving", "f:EDIT;");
  fields.Value<CRTTIFieldInt>(&E2ERaceMarshal::nWaves, "nWaves", "f:EDIT;");
}
const CRTTIVoidMethod g_E2EWaveMethod(&E2ERaceMarshal::s_RTTI, "Wave", &ScriptMethod<E2ERaceMarshal, &E2ERaceMarshal::Wave>);

}  // namespace
