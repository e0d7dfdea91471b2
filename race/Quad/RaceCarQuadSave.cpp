// The quad's saved-game record (chunk 1263): the race car's own record
// nested first, then the quad's state in a fixed order. One walk over the
// fields serves saving and loading; a load reads the whole record aside
// first, so a cut or damaged chunk leaves the quad as it was.

#include <cstdint>
#include <deque>
#include <vector>

#include "games/RoriRUR/Game/Save/RunState.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "race/Quad/QuadCrashRecord.h"
#include "race/Quad/RaceCarQuad.h"

namespace quad_save {

// Contact tables always hold this many entries; anything else is not ours.
constexpr int kTableEntries = 32;
// A saved contact list longer than this is damaged.
constexpr int kMaxSavedContacts = 1024;

// The saving side of the shared walk. It writes counts and contact lists in the form Stager reads
// back, so a change to the layout here needs the same change there, or each value after it is read
// from the wrong place.
class Writer : public run_state::Writer {
 public:
  using run_state::Writer::Writer;
  // The second argument matters only to Stager, which compares it with the stored count.
  void Count(int count, int) { data_->WriteInt(count); }
  // The layout is the number of contacts, then for each contact its byte length followed by that
  // many bytes. The repeated length lets Stager refuse a list whose contacts were written with
  // another record size.
  void Contacts(QuadContactList& contacts) {
    data_->WriteInt(static_cast<int>(contacts.size()));
    for (const QuadContact& contact : contacts) {
      uint8_t bytes[QuadContact::kRecordSize];
      contact.ToBytes(bytes);
      data_->WriteInt(QuadContact::kRecordSize);
      for (uint8_t byte : bytes) data_->WriteByte(byte);
    }
  }
};

// Reads every value into queues without touching the quad.
class Stager : public run_state::Stager {
 public:
  explicit Stager(FileChunk& chunk) : run_state::Stager(chunk, false) {}
  // A table count other than the table's size is a damaged record.
  void Count(int, int expected) {
    // A mismatch only marks the record as bad. The walk still runs to its end, and Load asks for
    // the verdict once, afterwards.
    if (data_->ReadInt() != expected) bad_ = true;
  }
  // The parameter is left unnamed on purpose: it is the quad's live list, which this pass must not
  // change. The contacts go into the stager's own list instead.
  void Contacts(QuadContactList&) {
    const int count = data_->ReadInt();
    // Each entry takes its contact bytes plus the 4 bytes of the length written before them.
    const int bytesEach = 4 + QuadContact::kRecordSize;
    // The count is checked before any entry is read, so a damaged number can't drive a huge loop
    // or read past the chunk. If an entry took 40 bytes and 100 remained, a count of 2 would pass
    // and 3 would be refused.
    if (count < 0 || count > kMaxSavedContacts || count > data_->DataRemaining() / bytesEach) {
      bad_ = true;
      return;
    }
    // The loop also tests bad_, so a record already found damaged adds no contacts at all.
    for (int i = 0; i < count && !bad_; ++i) {
      if (data_->ReadInt() != QuadContact::kRecordSize) {
        bad_ = true;
        return;
      }
      uint8_t bytes[QuadContact::kRecordSize];
      for (uint8_t& byte : bytes) byte = data_->ReadByte();
      contacts.push_back(QuadContact::FromBytes(bytes));
    }
  }

  // Holds the contacts between the two passes, until Applier copies them into the quad.
  QuadContactList contacts;
};

// The second pass of a load: it gives the quad the values Stager read. It must be driven through
// the same calls in the same order as the staging pass, because values are matched to fields by
// position alone.
class Applier : public run_state::Applier {
 public:
  // Only a reference to the stager is kept, so the stager must outlive the applier. Load declares
  // it first for that reason.
  explicit Applier(Stager& staged) : run_state::Applier(staged), s_(staged) {}
  // Nothing to apply: Stager compares table counts as it reads them and keeps none of them.
  void Count(int, int) {}
  // Replaces the whole list, so contacts the quad held before the load don't mix with the saved
  // ones.
  void Contacts(QuadContactList& contacts) { contacts = s_.contacts; }

 private:
  Stager& s_;
};

}  // namespace quad_save

// The order of the calls is the file format. The comma operator guarantees that the calls on one
// line run from left to right, so they may share a line but must not become arguments of one
// function call, where the order is unspecified.
template <typename IO>
void RaceCarQuad::TransferQuadRecord(IO& io) {
  // Values passed through k stand between the named fields at fixed places. Dropping one would
  // shift everything read after it.
  QuadSaveCarried& k = m_QuadSaveCarried;
  io.B(k.b[0]), io.V(m_PrevStepVelocity), io.F(k.f[0]);                               // 2
  io.F(m_CameraLiftTimer), io.F(m_CameraLift), io.V(m_BodyOffset), io.B(m_BodyTiltApplied);
  io.B(k.b[1]), io.V(m_Contact.fallVelocity), io.I(m_Contact.fallType), io.B(k.b[2]), io.B(k.b[3]);  // 3
  ContactTables& t = m_ContactTables;                                                  // 4
  // Each of the six tables is stored whole with its own count in front, so the same count is
  // written and checked six times.
  io.Count(kContactTableSize, kContactTableSize);
  for (float& v : t.time) io.F(v);
  io.Count(kContactTableSize, kContactTableSize);
  for (vec3& v : t.point) io.V(v);
  io.Count(kContactTableSize, kContactTableSize);
  for (bool& v : t.active) io.B(v);
  io.Count(kContactTableSize, kContactTableSize);
  for (bool& v : t.wheel) io.B(v);
  io.Count(kContactTableSize, kContactTableSize);
  for (float& v : t.strength) io.F(v);
  io.Count(kContactTableSize, kContactTableSize);
  for (bool& v : t.handled) io.B(v);
  io.I(k.i[0]), io.Contacts(m_Contact.contacts);                                      // 5
  io.Count(4, 4);                                                                      // 6
  for (vec3& v : m_WheelRestPosition) io.V(v);
  io.F(k.f[1]), io.F(m_SteerResponse), io.F(k.f[2]), io.F(k.f[3]), io.B(k.b[4]);      // 7
  io.F(m_EngineSoundRPM), io.B(k.b[5]), io.B(m_EngineRestart);
  // Each material's timer is followed by its carried value. Material 0 uses k.f[24] and material
  // 19 uses k.f[43]. Since k.f[44] is transferred further down, a twenty-first material would
  // share that slot.
  for (int i = 0; i < kSurfaceMaterialCount; ++i) io.F(m_SurfaceTimers[i]), io.F(k.f[24 + i]);  // 8
  io.I(m_SurfaceSoundIndex);
  io.F(m_SwingFactor), io.F(m_SwingTime);                                              // 9
  io.F(m_SlideLastHard), io.F(m_SlideLastSoft), io.F(m_SlideStart), io.B(m_SlideFirst), io.B(m_SlideFirstStep);
  io.F(m_SlideLastSteer), io.F(m_SlideFlickTime), io.F(m_SlideHeldSteer), io.F(m_SlideAccumulator);
  io.I(m_SlideMode), io.F(m_SlideUpdateTime), io.F(m_SlideYawAssist);
  io.B(m_TiltActive), io.F(m_TiltStart);                                               // 10
  io.I(k.i[2]), io.V(k.v[0]), io.F(k.f[44]), io.I(k.i[3]), io.F(m_WreckSlideFactor), io.V(k.v[1]);
  for (vec3& v : m_VelocityHistory) io.V(v);                                           // 11
  io.F(m_Crash.perfectLandingTime), io.B(m_BarrierContact), io.F(m_LastBarrierTime);   // 12
  io.F(m_LandingAssistStart), io.F(m_LandingVelocityTime);
}

namespace quad_save {

// One function both reads and writes a contact: the fields that aren't plain ints go through local
// copies and are stored back at the end. A pass that leaves the copies alone stores back the same
// values.
template <typename IO>
void TransferContact(IO& io, QuadContact& c) {
  int geometry = c.geometry, slot = c.slot, material = c.material, flags = static_cast<int>(c.flags);
  io.I(geometry), io.B(c.isWheel), io.B(c.geometryFlag), io.B(c.notWheel), io.I(slot);
  io.V(c.position), io.V(c.normal), io.V(c.velocity), io.F(c.strength), io.I(material), io.I(flags);
  c.geometry = geometry, c.slot = slot, c.material = material, c.flags = static_cast<uint32_t>(flags);
}

// The crash memory and engine wobble all quads share: every quad carries
// them, and every quad loaded puts back the same.
template <typename IO>
void TransferSharedRecords(IO& io) {
  QuadCrashRecord& r = GetQuadCrashRecord();
  io.F(r.lastHardImpactTime), io.F(r.lastCrashTime), io.F(r.lastChassisImpactTime), io.F(r.lastContactTime);
  io.F(r.lastCrashPhysicsTime), TransferContact(io, r.crashContact), TransferContact(io, r.hardImpactContact);
  io.I(r.rollCounter), io.B(r.rollLatch);
  QuadEngineWobble& w = GetQuadEngineWobble();
  io.F(w.offset), io.F(w.target), io.F(w.rate);
}

}  // namespace quad_save

// The second walk, kept apart from the quad record. The records shared by all quads come first,
// then this quad's own values, and here too the order of calls is the format.
template <typename IO>
void RaceCarQuad::TransferRunState(IO& io) {
  quad_save::TransferSharedRecords(io);
  for (vec3& axis : m_AirAttitudeAxes) io.V(axis);
  io.F(m_WheelieError), io.F(m_WheelieResetTime);
  io.V(m_ChassisRestPosition), io.M(m_ChassisRestTransform);
  for (mtx43& rest : m_WheelRestTransform) io.M(rest);
  for (float& rest : m_WheelRestValue) io.F(rest);
  io.F(m_PitchBoostStore), io.F(m_YawDemand), io.F(m_SmoothedSteer), io.F(m_SteerStrength);
  io.V(m_HeadingMemory), io.F(m_LastGroundTime), io.F(m_AirSpinTime), io.F(m_StartTime);
  QuadContactState& c = m_Contact;
  io.V(c.lastContactNormal), io.B(c.onTerrain), io.B(c.uprightContact[0]), io.B(c.uprightContact[1]);
  io.B(c.contactThisStep), io.B(c.contactLastStep), io.F(c.frontalHitThreshold), io.B(c.frontalHit);
  io.V(c.barrierPosition), io.I(c.barrierHits), io.F(c.barrierReferenceTime);
  io.F(c.damageEffect), io.F(c.landingTime), io.B(c.airFlag), io.F(c.groundContactTime), io.B(c.bodyLanding);
  io.F(c.impactTime), io.F(c.bounceDeadline), io.F(c.lastWheelLandingTime);
  for (bool& flag : c.savedTraceFlags) io.B(flag);
  QuadCrashState& k = m_Crash;
  io.F(k.highestImpact), io.F(k.impactDirection), io.F(k.landingTilt), io.B(k.landingRecordLock);
  io.I(k.edgeHangCount), io.F(k.edgeHangTime), io.F(k.forceFallSearchTimer), io.F(k.crashShakeCooldown);
  io.F(k.heavyCrashCooldown), io.F(k.thirdCooldown), io.F(k.contactSurfaceRefresh), io.F(k.lastDamageTime);
  io.F(k.crashImmunityTime), io.B(k.respawnLock), io.F(k.airAccumulator), io.B(k.accumulatedThisFlight);
  io.B(k.accumulatorReset);
  io.F(m_InOdeTimeOnGround), io.F(m_LastFlightTimeQuad), io.F(m_LastPhysicsTime);
  for (DifficultEntry& entry : m_DifficultEntries) io.F(entry.powerFactor), io.F(entry.handlingFactor), io.B(entry.inside);
  io.F(m_HandlebarAngle), io.I(m_SuspensionCalls), io.I(m_SuspensionUpdates);
  // The body's bounce draws from the shared generator when the one under way
  // ends: loaded without it, the quad would draw at once and move every
  // draw after it, the AI riders' among them.
  BodyBounce& b = m_BodyBounce;
  io.F(b.start), io.F(b.length), io.F(b.amplitude), io.F(b.offset);
}

// Writes three parts into one chunk: the race car's record, the quad record and the run state.
// Load must take them in this same order.
void RaceCarQuad::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  // Without a chunk nothing is written, the race car's part included.
  if (!chunk) return;
  RaceCarNet::Save(&chunk);
  quad_save::Writer writer(chunk);
  TransferQuadRecord(writer);
  SgSaveRunState(&chunk, *this);
}

void RaceCarQuad::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // The id is tested before the race car's part is read, so a chunk of another kind changes
  // nothing here.
  if (chunk.GetID() != kSaveChunkId) return;
  RaceCarNet::Load(&chunk);
  quad_save::Stager staged(chunk);
  TransferQuadRecord(staged);
  // A bad quad record ends the load here: neither the apply pass nor the run state is reached.
  if (!staged.Ok()) return;
  quad_save::Applier applier(staged);
  // Running the very same walk again is what keeps staged values and fields in step.
  TransferQuadRecord(applier);
  SgLoadRunState(&chunk, *this);
}
