// Breaking apart: the ".pci" a mesh keeps of the pieces it breaks into, the
// pieces made from it, and the velocities, blast and spin they leave with.

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Random.h"
#include "foundation/ScriptErrorHold.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

// Keywords of the format, each with the parameters it takes.
constexpr const char* kChunkScriptDefinition =
    "!Chunk(s) \r\n!VolumeType(s) \r\n!Class(s) \r\n!NoPhysics()\r\n!PhysicsScript(s)\r\n\r\n";
// Bare mesh names are the mesh folder's.
constexpr const char* kMeshFolder = "Data/Meshes/";
// Bounds of what a ".pci" may ask: pieces per file, files down one tree.
constexpr size_t kMaxPiecesPerFile = 64;
// The object's own file is read at depth 0, so files are read at depths 0 to 3. A piece named in a
// depth 3 file gets `deferred` instead of having its file read there.
constexpr int kMaxChunkDepth = 4;

// Tells whether the parameter is present, not whether it is empty; ParseChunkInfo tests for an
// empty mesh name itself.
bool HasParam(const ScriptRef& keyword, int n) { return keyword.Get() && keyword.Get()->Param(n) != nullptr; }

// The reason a file is refused, said once by its reader.
struct ChunkRefusal {
  std::string reason;
};

}  // namespace

const char* ActorSinglePhysics::GetChunkScriptDefinition() const { return kChunkScriptDefinition; }

// "crate.msh" gives "Data/Meshes/crate.pci", while "Props/crate.msh" gives "Props/crate.pci"
// because a name with a slash keeps its own folder. A null name or one without a dot gives an
// empty path, which ReadChunkScriptAt takes as no pieces.
std::string ActorSinglePhysics::ChunkScriptPath(const char* meshName) {
  std::string name = meshName ? meshName : "";
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return std::string();
  name = name.substr(0, dot) + ".pci";
  if (name.find_first_of("/\\") == std::string::npos) name = kMeshFolder + name;
  return name;
}

// Handles one entry under a "Chunk". An unknown keyword, a missing parameter or a bad value
// returns false, and that refuses the whole file, not just the entry.
bool ActorSinglePhysics::ParsePhysicsParams(const ScriptRef& keyword, ASPChunkInfo& record) {
  if (keyword.IsKeyword("VolumeType")) {
    // The names allowed are those the enum field registers in the RTTI. If the field is not found
    // or is no enum, the cast gives null and the entry is refused.
    const CRTTIField* field = GetRTTI()->FindField("m_eVolumeType");
    const auto* names = dynamic_cast<const CEnumInfo*>(field);
    int value = 0;
    if (!HasParam(keyword, 0) || !names || !names->FindValue(keyword.GetString(0).c_str(), value)) return false;
    record.volumeType = static_cast<EODESingleVolume>(value);
    return true;
  }
  if (keyword.IsKeyword("Class")) {
    if (!HasParam(keyword, 0)) return false;
    CRTTI* found = FindGameClass(keyword.GetString(0).c_str());
    // The class must derive from this one, since MakePiece casts what it creates to
    // ActorSinglePhysics.
    if (!found || !found->FromClass(&s_RTTI)) return false;
    record.className = keyword.GetString(0);
    return true;
  }
  if (keyword.IsKeyword("NoPhysics")) {
    record.noPhysics = true;
    return true;
  }
  if (keyword.IsKeyword("PhysicsScript")) {
    if (!HasParam(keyword, 0)) return false;
    record.physicsScript = keyword.GetString(0);
    return true;
  }
  return false;
}

// The record is appended only after all its entries have parsed, so a refused piece leaves
// `records` as it was.
bool ActorSinglePhysics::ParseChunkInfo(const ScriptRef& keyword, std::vector<ASPChunkInfo>& records) {
  if (!keyword.IsKeyword("Chunk") || !HasParam(keyword, 0) || keyword.GetString(0).empty()) return false;
  ASPChunkInfo record = CreateChunkInfo();
  record.meshName = keyword.GetString(0);
  for (ScriptRef entry = keyword.Child(); entry; entry = entry.Next()) {
    if (!ParsePhysicsParams(entry, record)) return false;
  }
  records.push_back(std::move(record));
  return true;
}

// Reads into a local list and moves it over on success only: after a refusal the caller's records
// are unchanged. A mesh without a file counts as success and empties them.
bool ActorSinglePhysics::ReadChunkScript(const char* meshName, std::vector<ASPChunkInfo>& records) {
  std::vector<std::string> path;
  path.emplace_back(GetMeshName());
  std::vector<ASPChunkInfo> read;
  if (!ReadChunkScriptAt(meshName, read, 0, path)) return false;
  records = std::move(read);
  return true;
}

// Reads one file into `records`, then each piece's own file into its
// sub-records unless its mesh is one already on the way down (`path`): that
// piece reads its records once it exists, so a mesh that names itself ends.
bool ActorSinglePhysics::ReadChunkScriptAt(const char* meshName, std::vector<ASPChunkInfo>& records, int depth,
                                           std::vector<std::string>& path) {
  const std::string file = ChunkScriptPath(meshName);
  // A missing file is no error: the mesh simply has nothing to break into.
  if (file.empty() || !fs::exists(file)) return true;
  // The reader's own complaint becomes the reason of the one line below.
  ScriptErrorHold readerErrors;
  ScriptRef root = LoadScriptWithPrefix(file.c_str(), GetChunkScriptDefinition());
  std::string reason;
  if (!root) {
    reason = readerErrors.First().empty() ? "it cannot be read" : "it cannot be read (" + readerErrors.First() + ")";
  }
  size_t count = 0;
  for (ScriptRef keyword = root; keyword && reason.empty(); keyword = keyword.Next()) {
    // The count goes up before the test, so 64 pieces pass and the 65th refuses the file.
    if (++count > kMaxPiecesPerFile) reason = "it names too many pieces";
    else if (!ParseChunkInfo(keyword, records)) reason = "a piece is not one this object can break into";
  }
  root.Release();
  if (!reason.empty()) {
    CrashLogWarning("[ActorSinglePhysics] %.64s: chunk script '%.200s' refused: %.200s\n", GetName(), file.c_str(),
                    reason.c_str());
    records.clear();
    return false;
  }
  for (ASPChunkInfo& record : records) {
    // `path` holds the meshes above this piece, not its siblings, so two pieces may share a mesh.
    // If A breaks into B and B into A, B's file is read with A and B on the path, and the inner A
    // is deferred.
    const bool onTheWay = std::any_of(path.begin(), path.end(), [&](const std::string& mesh) {
      return fs::same_path(mesh, record.meshName.c_str());
    });
    if (onTheWay || depth + 1 >= kMaxChunkDepth) {
      record.deferred = true;
      continue;
    }
    path.emplace_back(record.meshName.c_str());
    const bool read = ReadChunkScriptAt(record.meshName.c_str(), record.subRecords, depth + 1, path);
    path.pop_back();
    if (!read) {
      // One refused file anywhere below refuses the whole tree. Nothing is logged here because the
      // level that failed has already written its line.
      records.clear();
      return false;
    }
  }
  return true;
}

// The mesh is set first because the deferred read further down looks up the script by the piece's
// own mesh name. With an empty mesh name the current mesh stays.
void ActorSinglePhysics::ApplyChunkInfo(const ASPChunkInfo& record, ActorSinglePhysics* source) {
  if (!record.meshName.empty()) {
    SetMeshName(record.meshName.c_str());
    LoadMesh();
  }
  if (source) SetSkinName(source->GetSkinName());
  m_eVolumeType = record.volumeType;
  chunkInfo = record.subRecords;
  // The result is not checked: if the file is refused, chunkInfo stays empty and this piece does
  // not break further.
  if (record.deferred && chunkInfo.empty()) ReadChunkScript(GetMeshName(), chunkInfo);
  // The two flags are opposites here, and BreakApart accepts either, so a "NoPhysics" piece can
  // still break into its own records.
  m_bWakeUpEnabled = !record.noPhysics;
  m_bDontEnablePhysicsJustDestroy = record.noPhysics;
}

void ActorSinglePhysics::CopyFrom(ActorSinglePhysics* source) {
  if (!source) return;
  categoryBits = source->categoryBits;
  collideMask = source->collideMask;
  // Takes the health the source began with, so damage done to the whole does not pass to its
  // pieces.
  fHealth = source->GetInitialHealth();
  m_bCanBeCarried = source->m_bCanBeCarried;
  m_fWakeUpDeadline = source->m_fWakeUpDeadline;
  aNotCollidedObjects = source->aNotCollidedObjects;
  m_sPhysicsScript = source->m_sPhysicsScript;
  FromUpForwardPos(source->GetUpVector(), source->GetForwardVector(), source->GetWorldPosition());
  SetLocalScale(source->GetLocalScale());
}

// Volume of the box around the mesh, not of the mesh itself; InheritMass needs it only as a ratio.
float ActorSinglePhysics::GetMeshVolume() const {
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  const vec3 side = hi - lo;
  return side.x * side.y * side.z;
}

// Adds up the bodies' masses, counting negative ones as zero, and falls back on m_fMass when there
// are no bodies or the sum is zero.
float ActorSinglePhysics::GetMass() const {
  if (!HasPhysicsBind()) return m_fMass;
  const IOdePhysicsBind* bind = const_cast<ActorSinglePhysics*>(this)->OdePhysicsBind();
  float sum = 0.0f;
  for (int i = 0; i < bind->GetBodyCount(); ++i) sum += std::max(0.0f, bind->GetBodyMass(i));
  return sum > 0.0f ? sum : m_fMass;
}

void ActorSinglePhysics::InheritMass(ActorSinglePhysics* source) {
  const float whole = source ? source->GetMass() : 0.0f;
  // Written as a negation so that a NaN mass ends here too. The bodies then keep whatever mass
  // they have.
  if (!(whole > 0.0f)) {
    m_fMass = 0.0f;
    return;
  }
  const float sourceVolume = source->GetMeshVolume();
  // A whole of mass 40 with box volume 1000 gives a piece of volume 250 a share of 0.25, so mass
  // 10. A piece of volume 5 would get 0.2 and is raised to 0.3. Shares are taken piece by piece,
  // so they need not add up to the whole.
  const float share = sourceVolume > 0.0f ? std::min(1.0f, GetMeshVolume() / sourceVolume) : 1.0f;
  m_fMass = std::max(0.3f, whole * share);
  if (HasPhysicsBind() && OdePhysicsBind()->GetBodyCount() > 0) OdePhysicsBind()->SetMass(m_fMass);
}

vec3 ActorSinglePhysics::GetAverageLinearVelocity() const {
  if (GetPhysicsType() == 0 || !HasPhysicsBind()) return vec3();
  const IOdePhysicsBind* bind = const_cast<ActorSinglePhysics*>(this)->OdePhysicsBind();
  return bind->GetAverageVelocity();
}

vec3 ActorSinglePhysics::GetAverageAngularVelocity() const {
  if (GetPhysicsType() == 0 || !HasPhysicsBind()) return vec3();
  const IOdePhysicsBind* bind = const_cast<ActorSinglePhysics*>(this)->OdePhysicsBind();
  const int count = bind->GetBodyCount();
  vec3 sum;
  for (int i = 0; i < count; ++i) sum = sum + bind->GetBodyAngularVelocity(i);
  return count > 0 ? sum * (1.0f / static_cast<float>(count)) : vec3();
}

// Only stores the blast; ApplyBlastVelocity turns it into forces on the bodies and then clears it.
void ActorSinglePhysics::SetBlastVelocity(const vec3& force, const vec3& origin, float distance) {
  m_BlastForce = force;
  m_BlastOrigin = origin;
  m_BlastDistance = distance;
}

void ActorSinglePhysics::SetRandomSpin(const vec3& spin, float distance) {
  m_RandomSpin = spin;
  m_RandomSpinDistance = distance;
}

// Seeded on first use from the object's stable seed, so equal seeds draw equal sequences. The
// blast, the spin and the push of burning pieces share this stream: adding or reordering a draw
// changes the ones after it.
RandomStream& ActorSinglePhysics::BreakRandom() {
  if (!m_BreakRandomSeeded) {
    m_BreakRandom = RandomStream(rnd::SeedState(static_cast<int64_t>(GetStableSeed() & rnd::kMask)));
    m_BreakRandomSeeded = true;
  }
  return m_BreakRandom;
}

void ActorSinglePhysics::ApplyBlastVelocity() {
  // A zero force means none is waiting. Without a physics binding the force is kept for a later
  // call.
  if (m_BlastForce == vec3() || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  // Full strength up to a distance of 80, then falling off: 160 gives 0.5. A distance of zero
  // counts as near.
  const float near = m_BlastDistance > 0.0f ? std::min(1.0f, 80.0f / m_BlastDistance) : 1.0f;
  RandomStream& own = BreakRandom();
  for (int i = 0; i < bind->GetBodyCount(); ++i) {
    // The force acts a fifth of the way from the body towards the blast's origin, so it can turn
    // the body as well as push it.
    const vec3 point = bind->GetBodyPosition(i) * 0.8f + m_BlastOrigin * 0.2f;
    const float r = own.FloatInRange(0.1f, 1.0f);
    bind->AddBodyForceAtPoint(i, m_BlastForce * (r * near), point);
  }
  m_BlastForce = vec3();
}

void ActorSinglePhysics::ApplyRandomSpin() {
  if (m_RandomSpin == vec3() || !HasPhysicsBind()) return;
  IOdePhysicsBind* bind = OdePhysicsBind();
  const float k = m_RandomSpinDistance > 0.0f ? std::min(1.0f, 150.0f / m_RandomSpinDistance) : 1.0f;
  const vec3 s = m_RandomSpin;
  RandomStream& own = BreakRandom();
  for (int i = 0; i < bind->GetBodyCount(); ++i) {
    // Six in ten turn the way the whole turned; the axes come round by one.
    const float signY = own.Int(10) <= 5 ? 1.0f : -1.0f;
    const float signZ = own.Int(10) <= 5 ? 1.0f : -1.0f;
    const float signX = own.Int(10) <= 5 ? 1.0f : -1.0f;
    // Each draw has its own statement because C++ does not fix the order in which arguments are
    // evaluated; drawn inside the call, the sequence could differ between builds.
    const float u1 = own.FloatInRange(0.4f, 1.0f);
    const float u2 = own.FloatInRange(0.4f, 1.0f);
    const float u3 = own.FloatInRange(0.4f, 1.0f);
    // Replaces the body's spin rather than adding to it. With s = (1, 2, 3), positive signs and
    // all factors at 1, the result is (60, 90, 30).
    bind->SetBodyAngularVelocity(i, vec3(signY * s.y * 30.0f * k * u1, signZ * s.z * 30.0f * k * u2,
                                         signX * s.x * 30.0f * k * u3));
  }
  m_RandomSpin = vec3();
}

void ActorSinglePhysics::ForgetPieces() {
  // A slot can be null, as OnDestroy blanks a destroyed piece's slot, and a piece that has since
  // been given another parent keeps it.
  for (ActorSinglePhysics* piece : m_ChildPieces) {
    if (piece && piece->m_ParentPiece == this) piece->m_ParentPiece = nullptr;
  }
  m_ChildPieces.clear();
}

// The piece's name is the whole's with "#" and a two-digit number from 01.
ActorSinglePhysics* ActorSinglePhysics::MakePiece(const ASPChunkInfo& record, int index) {
  CRTTI* found = FindGameClass(record.className.empty() ? GetRTTI()->GetClassNameA() : record.className.c_str());
  if (!found || !found->FromClass(&s_RTTI)) return nullptr;
  char name[160];
  std::snprintf(name, sizeof name, "%.140s#%s%d", GetName(), index + 1 < 10 ? "0" : "", index + 1);
  auto* piece = dynamic_cast<ActorSinglePhysics*>(CreateObjectUncreated(found, name));
  if (!piece) return nullptr;
  piece->ApplyChunkInfo(record, this);
  piece->CopyFrom(this);
  // Has to follow CopyFrom, which overwrites m_sPhysicsScript with the whole's.
  if (!record.physicsScript.empty()) piece->m_sPhysicsScript = record.physicsScript;
  piece->m_ParentPiece = this;
  m_ChildPieces.push_back(piece);
  piece->CompleteCreation(true);
  piece->InitObject(this);
  return piece;
}

void ActorSinglePhysics::StartPiece(ActorSinglePhysics* piece, const vec3& v, const vec3& w, const vec3& origin) {
  piece->SetFlag(0x10100000u);
  piece->CreatePhysics(true);
  // Comes after CreatePhysics because the mass is handed to the bodies, which must exist by then.
  piece->InheritMass(this);
  piece->OdePhysicsBind()->Enable(true);
  vec3 lo, hi;
  piece->GetMeshExtentsInWorld(lo, hi);
  const float distance = ((lo + hi) * 0.5f - origin).Length();
  piece->SetPendingVelocity(v);
  // The whole's turn goes to the pieces as the blast that throws them apart.
  piece->SetBlastVelocity(w, origin, distance);
  piece->SetRandomSpin(w, distance);
  if (!piecesStayAwake) {
    piece->DisableWakeUp();
    piece->CallMethodIn(&g_ActorSinglePhysicsDeactivateMeMethod, 5.0f);
  }
  if (IsBurning()) {
    piece->StartBurning(1, 1, -1);
    if (w.Length() <= 0.01f && v.Length() <= 0.1f) {
      const float r = piece->BreakRandom().FloatInRange(-1.0f, 1.0f);
      // A burning whole that was almost at rest still scatters its pieces: the sizes of x and z
      // add up to 300. For r = -0.25 the velocity is (-75, 0, -225).
      piece->SetPendingVelocity(vec3(r * 300.0f, 0.0f, (r < 0.0f ? -1.0f : 1.0f) * (1.0f - std::fabs(r)) * 300.0f));
    }
    piece->UpdateFire();
  }
}

bool ActorSinglePhysics::CreateChunkObjects() {
  if (chunkInfo.empty()) return false;
  const vec3 v = GetAverageLinearVelocity() * fCreateChunksForceMul;
  // The turn is shared among the pieces: with a multiplier of 1 and six pieces each gets 1.5 / 6,
  // a quarter of it.
  const vec3 w = GetAverageAngularVelocity() * (fCreateChunksForceMul * 1.5f / static_cast<float>(chunkInfo.size()));
  vec3 origin = m_LastHitPoint;
  // A zero hit point means no hit is known, so the pieces fly from the first body, or from the
  // object if it has none.
  if (origin == vec3()) {
    origin = HasPhysicsBind() && OdePhysicsBind()->HasBody(0) ? OdePhysicsBind()->GetBodyPosition(0)
                                                               : GetWorldPosition();
  }
  ForgetPieces();
  // The records may be replaced by a piece's own: walk a copy.
  const std::vector<ASPChunkInfo> records = chunkInfo;
  // Names follow the record's index, so a piece that cannot be made leaves a gap in the numbers
  // and the rest are still made.
  for (size_t i = 0; i < records.size(); ++i) {
    ActorSinglePhysics* piece = MakePiece(records[i], static_cast<int>(i));
    if (piece) StartPiece(piece, v, w, origin);
  }
  PlayBreakSound(static_cast<int>(records.size()));
  return true;
}

void ActorSinglePhysics::BreakApart() {
  const bool breakable = m_bWakeUpEnabled || m_bDontEnablePhysicsJustDestroy;
  m_bBreakPending = m_bBreakArmed = false;
  if (!breakable || !CreateChunkObjects()) return;
  // Must come after CreateChunkObjects: with physics type 0 the average velocities read as zero
  // and the pieces would leave without the whole's motion.
  ChangePhysicsType(0);
  EnableRendering(false);
  Anihilate();
  StopRollSound();
}

void ActorSinglePhysics::PlayBreakSound(int pieces) {
  vec3 lo, hi;
  GetMeshExtentsInWorld(lo, hi);
  // One or two pieces play the single sound, three to five the small one, six or more the big one.
  const char* name = pieces <= 2 ? "break_single_XX.wav" : pieces <= 5 ? "break_small_XX.wav" : "break_big_XX.wav";
  PlaySound3D(name, (lo + hi) * 0.5f, 3000.0f, 1.0f, 1.0f, 1.0f, 0);
}

void ActorSinglePhysics::Die() {
  if (IsDead()) return;
  Actor::Die();
  StartSequenceFx();
  if (!m_sDestroySound.empty()) PlaySound3D(m_sDestroySound.c_str(), GetWorldPosition(), 3000.0f, 1.0f, 1.0f, 1.0f, 0);
  if (chunkInfo.empty() && m_DisappearAfterDestroy) {
    ChangePhysicsType(0);
    EnableRendering(false);
    if (HasPhysicsBind()) OdePhysicsBind()->Enable(false);
    Anihilate();
  } else if (!chunkInfo.empty() && (m_bWakeUpEnabled || m_bDontEnablePhysicsJustDestroy)) {
    // It breaks at the next physics step, which only bodies that step see.
    m_bWakeUpEnabled = true;
    if (!HasPhysicsBind() || OdePhysicsBind()->GetBodyCount() == 0) CreatePhysics(true);
    ApplyWakeUpEnabled();
    OdePhysicsBind()->Enable(true);
  }
  // Set whether or not there are pieces; BreakApart clears it even when nothing can break.
  m_bBreakPending = true;
}

// What is left of a broken object: nothing to see, touch or step.
void ActorSinglePhysics::Anihilate() {
  StopSequenceFx();
  DeactivateOnModule();
  ClearFlag(kControlFlagCollision);
  if (HasPhysicsBind()) OdePhysicsBind()->Enable(false);
  SetSkinName("default");
  EnableRendering(false);
}

void ActorSinglePhysics::DeactivateMe() {
  if (IsBurning()) {
    // While the object burns, the call puts itself off by another 5 each time, so it is not taken
    // away in mid-fire.
    CallMethodIn(&g_ActorSinglePhysicsDeactivateMeMethod, 5.0f);
    RegisterFrameHandler(0x400000u);
    return;
  }
  if (HasPhysicsBind()) OdePhysicsBind()->Enable(false);
  Anihilate();
  UnregisterFrameHandler();
}
