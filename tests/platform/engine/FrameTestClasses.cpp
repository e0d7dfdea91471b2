/*
 * Gives the test classes their run-time type data and writes each script call to one shared log.
 * The type objects carry the field registration and the factory functions, so an object can be
 * made from its class data alone. The method constants tie a script name to the matching virtual,
 * and two of the script methods pass the Tick constant on so that Tick runs by a different route.
 */
#include "FrameTestClasses.h"

#include "platform/engine/core/rtti_field.h"
#include "platform/engine/core/scheduler.h"

namespace engine_test {

// The vector is built on the first call and lives until the program ends, so entries carry over
// from test to test until someone clears it.
std::vector<std::string>& FrameLog() {
  static std::vector<std::string> log;
  return log;
}

void Recorder::Tick() {
  tickTimes.push_back(GetTime());
  FrameLog().push_back(std::string("tick ") + GetName());
}

// Logs before it schedules, so the "again" line stands ahead of the "tick" line it leads to, even
// with a delay of zero.
void Recorder::Again() {
  FrameLog().push_back(std::string("again ") + GetName());
  CallMethodIn(&g_TickMethod, 0.0f);
}

void Recorder::Chain() {
  FrameLog().push_back(std::string("chain ") + GetName());
  engine::FrameEndQueue().Post(CRTTIVoidFunctor(this, &g_TickMethod));
}

namespace {

// Level text reaches the members by these strings, so renaming one breaks the levels that set it.
void RegisterRecorderFields() {
  auto* speed = new CRTTIFieldMember<Recorder, float, CRTTIFieldFloat>(&Recorder::fSpeed);
  speed->Initialize("fSpeed", "");
  Recorder::s_RTTI.AddField(speed);
  auto* count = new CRTTIFieldMember<Recorder, int, CRTTIFieldInt>(&Recorder::nCount);
  count->Initialize("nCount", "");
  Recorder::s_RTTI.AddField(count);
  auto* label = CRTTIStringMember<Recorder, std::string, &Recorder::sLabel>::MakeField();
  label->Initialize("sLabel", "");
  Recorder::s_RTTI.AddField(label);
  auto* next = new CRTTIFieldPtrMember<Recorder, Recorder>(&Recorder::cNext, &Recorder::s_RTTI);
  next->Initialize("cNext", "");
  Recorder::s_RTTI.AddField(next);
}

CRTTIObject* CreateRecorder() { return new Recorder; }
CRTTIObject* CreateRecorderLevel() { return new RecorderLevel; }

}  // namespace

CRTTI Recorder::s_RTTI("Recorder", 0x2F101, &RegisterRecorderFields, nullptr, IGSObject::GetNativeClass(), nullptr,
                       false, false, static_cast<int>(sizeof(Recorder)), &CreateRecorder);
CRTTI RecorderLevel::s_RTTI("RecorderLevel", 0x2F102, nullptr, nullptr, ILevel::GetNativeClass(), nullptr, false,
                            false, static_cast<int>(sizeof(RecorderLevel)), &CreateRecorderLevel);

// The cast is unchecked, so the object must be a Recorder; the call is virtual, so an override in
// a derived class runs.
const CRTTIVoidMethod g_TickMethod(&Recorder::s_RTTI, "Tick",
                                   [](CRTTIObject* object) { static_cast<Recorder*>(object)->Tick(); });
const CRTTIVoidMethod g_AgainMethod(&Recorder::s_RTTI, "Again",
                                    [](CRTTIObject* object) { static_cast<Recorder*>(object)->Again(); });
const CRTTIVoidMethod g_ChainMethod(&Recorder::s_RTTI, "Chain",
                                    [](CRTTIObject* object) { static_cast<Recorder*>(object)->Chain(); });

}  // namespace engine_test
