/*
 * Turns collisions into a press and a delayed release. OnODECollision passes the other object to
 * Touch, which calls StepIn if the block is up and schedules BlockRelease afresh on each accepted
 * touch; when that call comes due, StepOut raises the block. m_Pressed keeps repeated contacts
 * from replaying the clip, the sound and the chain.
 */
#include "games/RoriRUR/Game/Props/Dressing/PuzzleBlock.h"

#include <cstdio>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<PuzzleBlock> PuzzleBlock::s_RTTI("PuzzleBlock", PuzzleBlock::kClassId, &PuzzleBlock::RegisterFields,
                                                 &ModelObject::s_RTTI);
// This one object identifies the release both when it is scheduled and when it is cancelled, so
// Touch must pass the same one to both calls.
const CRTTIVoidMethod g_PuzzleBlockReleaseMethod(&PuzzleBlock::s_RTTI, "BlockRelease",
                                                 &ScriptMethod<PuzzleBlock, &PuzzleBlock::BlockRelease>);

void PuzzleBlock::RegisterFields() {
  RTTIFields<PuzzleBlock> fields(s_RTTI);
  constexpr const char* kEdit = "f:EDIT;e:EDIT;c:PuzzleBlock;";
  fields.Value<CRTTIFieldBool>(&PuzzleBlock::bActive, "bActive", "f:EDIT;e:CHECKBOX;c:PuzzleBlock;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Pointers<ActionList, Action>(&PuzzleBlock::aOnStepIn, Action::s_RTTI, "aOnStepIn",
                                      "f:EDIT;e:EXPANDABLE;c:PuzzleBlock;");
  fields.String<qrv::string, &PuzzleBlock::sStepInAnim>("sStepInAnim", kEdit);
  fields.String<qrv::string, &PuzzleBlock::sStepOutAnim>("sStepOutAnim", kEdit);
  fields.String<qrv::string, &PuzzleBlock::sStepInSound>("sStepInSound", kEdit);
  fields.String<qrv::string, &PuzzleBlock::sStepOutSound>("sStepOutSound", kEdit);
  fields.Value<CRTTIFieldFloat>(&PuzzleBlock::fReleaseTime, "fReleaseTime", kEdit);
}

void PuzzleBlock::OnCreate() {
  // The model's creation marks a movie's object and drops the physics.
  ModelObject::OnCreate();
  SetFlag(0x40);
  SetFlag(kCreateSetFlags);
  ClearFlag(kCreateClearedFlags);
  SetTraceCollType(5);
  SetCollType(1);
  SetMorphTimeOfRootElement(this, 0.1f);
  SetGSOFlags(1);
}

// The set's clips are the block mesh's own: the clip is played once, by name.
void PuzzleBlock::PlayClip(const qrv::string& clip) {
  // An empty clip name plays nothing, so a block can be set up without a movement.
  if (!clip.empty()) PlayAnim(clip.c_str(), "", false, 0.0f);
}

void PuzzleBlock::StepIn() {
  // Set before the chain runs, so that a touch arriving while its actions run does not step in a
  // second time.
  m_Pressed = true;
  PlayClip(sStepInAnim);
  if (!sStepInSound.empty()) PlaySound3DAt(sStepInSound.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f);
  RunActionChain(aOnStepIn);
}

void PuzzleBlock::StepOut() {
  m_Pressed = false;
  // Back to -1, the mark for no release scheduled.
  m_ReleaseDue = -1.0f;
  PlayClip(sStepOutAnim);
  if (!sStepOutSound.empty()) PlaySound3DAt(sStepOutSound.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f);
}

void PuzzleBlock::Touch(IGSObject* other) {
  // An inactive block ignores touches, but a release already scheduled still runs, so a block
  // switched off while down comes up again.
  if (!bActive) return;
  auto* game = dynamic_cast<GameObject*>(other);
  // A null object ends here too, since the cast of null gives null.
  if (!game || !game->IsPlayer()) return;
  if (!m_Pressed) StepIn();
  // Every touch puts the release further off: a block stood on stays down.
  DisableCallMethod(&g_PuzzleBlockReleaseMethod);
  // With a release time of 1, touches at 10.0 and 10.6 schedule the release for 11.0 and then move
  // it to 11.6. The earlier call is cancelled first so that it cannot raise the block at 11.0.
  CallMethodIn(&g_PuzzleBlockReleaseMethod, fReleaseTime);
  m_ReleaseDue = static_cast<float>(GetTime()) + fReleaseTime;
}

void PuzzleBlock::OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                                 int first, int second, int material, int third) {
  (void)position, (void)normal, (void)speed, (void)first, (void)second, (void)material, (void)third;
  // Contact alone counts, whatever its speed or place. Something that is not an IGSObject becomes
  // null here, and Touch drops it.
  Touch(dynamic_cast<IGSObject*>(other));
}

void PuzzleBlock::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_Pressed);
  // The engine keeps the pending release; the block keeps when it is due.
  chunk.GetChunk()->WriteFloat(m_ReleaseDue);
}

void PuzzleBlock::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  // Values are read in the order Save wrote them. Only the state comes back: no clip, sound or
  // chain is started by loading.
  m_Pressed = chunk.GetChunk()->ReadBool();
  m_ReleaseDue = chunk.GetChunk()->ReadFloat();
}

void PuzzleBlock::DescribeState(std::string& out) {
  char text[96];
  if (!m_Pressed) {
    out += bActive ? "up" : "up inactive";
    return;
  }
  // A block due for release at 11.6 reads "down release=11.60".
  std::snprintf(text, sizeof text, "down release=%.2f", static_cast<double>(m_ReleaseDue));
  out += text;
}
