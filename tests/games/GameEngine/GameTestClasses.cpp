/*
 * Gives the sample items an ordering by rank and registers the sample classes, each through a
 * static record. A record takes a fields callback that describes the members through RTTIFields,
 * or NoRTTIFields when the class adds none. Derived records point to the record of their base,
 * which is how inherited fields, interfaces and methods are found.
 */
#include "GameTestClasses.h"

namespace game_engine_test {

namespace {

// Either kind of item may be compared with the other, so both types are tried. Null or an unknown
// type counts as rank 0.
int RankOf(const IComparable* item) {
  if (const auto* watched = dynamic_cast<const WatchedObject*>(item)) return watched->rank;
  if (const auto* plain = dynamic_cast<const PlainItem*>(item)) return plain->rank;
  return 0;
}

// Comparing instead of subtracting avoids overflow for ranks far apart; 3 against 7 gives -1.
int CompareRanks(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

int WatchedObject::Compare(const IComparable* other) const { return CompareRanks(rank, RankOf(other)); }
int PlainItem::Compare(const IComparable* other) const { return CompareRanks(rank, RankOf(other)); }

// ---- registration, one block per class

CRTTIGameScript<WatchedObject> WatchedObject::s_RTTI("TestWatchedObject", kWatchedId, &WatchedObject::RegisterFields,
                                                     nullptr, IGSObject::GetNativeClass());
void WatchedObject::RegisterFields() {
  RTTIFields<WatchedObject> fields(s_RTTI);
  fields.Value<CRTTIFieldInt>(&WatchedObject::rank, "rank", "f:EDIT;d:Sort rank;").Compress<int>(1, -1, 1000);
}

CRTTIGameScript<Turret> Turret::s_RTTI("TestTurret", kTurretId, &Turret::RegisterFields, &WatchedObject::s_RTTI);
void Turret::RegisterFields() {
  RTTIFields<Turret> fields(s_RTTI);
  fields.Interface(g_TargetableRTTI);
  // The first argument is the compression type and the others are the limits, so fRange is type 5
  // from 0 to 500.
  fields.Value<CRTTIFieldFloat>(&Turret::fRange, "fRange", "f:EDIT;d:Range;").Compress<float>(5, 0.0f, 500.0f);
  fields.Value<CRTTIFieldBool>(&Turret::bArmed, "bArmed", "f:EDIT;e:CHECKBOX;").Compress<bool>(4, false, true, 2);
  // The list order is kept in the record, so HIGH stays ahead of LOW.
  fields.EnumValue(&Turret::eForce, "eForce", "f:EDIT;e:COMBO;",
                   {{EForceStrength::OFF, "EForceStrength::OFF", "d:No FX;"},
                    {EForceStrength::HIGH, "EForceStrength::HIGH", "High"},
                    {EForceStrength::LOW, "EForceStrength::LOW", "Low"},
                    {EForceStrength::MEDIUM, "EForceStrength::MEDIUM", ""},
                    {EForceStrength::FULL, "EForceStrength::FULL", "Full"}});
  fields.String<qrv::string, &Turret::sSound>("sSound", "f:EDIT;e:BROWSE_FILE;p:sound;");
  fields.Pointer(&Turret::pTarget, WatchedObject::s_RTTI, "pTarget", "f:EDIT;e:BROWSE_OBJECT;");
}
// Attached to Turret only; HeavyTurret finds it through its base, and the virtual call picks the
// right Fire.
const CRTTIVoidMethod g_FireMethod(&Turret::s_RTTI, "Fire", &ScriptMethod<Turret, &Turret::Fire>);

CRTTIGameScript<HeavyTurret> HeavyTurret::s_RTTI("TestHeavyTurret", kHeavyTurretId, &NoRTTIFields, &Turret::s_RTTI);

CRTTINative<TurretTask> TurretTask::s_RTTI("TestTurretTask", kTaskId, &NoRTTIFields, nullptr);

CRTTIInterface g_TargetableRTTI("ITestTargetable");

// WatchedObject itself can be created, but this record refuses to, which shows that the kind of
// record decides.
CRTTIAbstract<WatchedObject> g_AbstractBaseRTTI("TestAbstractBase", kAbstractId, &NoRTTIFields, nullptr);

}  // namespace game_engine_test
