/*
 * Gives level objects their script registration, save records, ordering and engine hooks, and
 * defines the chunk helpers shared by the other save code. Saving and loading mirror each other:
 * the private owner's reference comes first, then the engine's part. The marks note how far an
 * object has come in that process. Static objects register the class, its script method and its
 * in-place constructor during start-up.
 */
#include "games/RoriRUR/Game/Object/GameObject.h"

#include <cstdio>
#include <new>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/class_writer.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"

CRTTIInterface ISaveGame::s_RTTI("ISaveGame");

void ISaveGame::ClassWriterSave(IClassWriter* writer, bool flag) const {
  if (!writer) return;
  writer->CloseClassBlock(writer->BeginClassBlock(kClassWriterId, sizeof(ISaveGame), flag ? 7 : 3, 1));
}

CRTTIGameScript<GameObject> GameObject::s_RTTI("GameObject", GameObject::kClassId, &GameObject::RegisterFields,
                                               nullptr, IGSObject::GetNativeClass());
void GameObject::RegisterFields() {
  RTTIFields<GameObject> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}
const CRTTIVoidMethod g_GameObjectDeleteMethod(&GameObject::s_RTTI, "Delete",
                                               &ScriptMethod<GameObject, &GameObject::Delete>);

namespace {

// The engine builds game objects in place from its class-writer images; this
// is the one class it may ask for.
void ConstructGameObjectInPlace(void* slot, ClassReaderResolve* resolver) {
  (void)resolver;
  new (slot) GameObject;
}

// Initialising this constant runs the installer, so no start-up code has to call it.
const bool g_gameObjectConstructorInstalled = [] {
  SetGameObjectClassWriterConstructor(&ConstructGameObjectInPlace);
  return true;
}();

}  // namespace

ISGChunk* SgChunkOf(ISaveFile* file) { return file ? file->GetChunk() : nullptr; }

// Yields null when there is no file, no parent chunk or no tools service; callers test the
// resulting FileChunk before writing.
ISGChunk* SgCreateChunk(ISaveFile* file, int id) {
  ISGChunk* parent = SgChunkOf(file);
  return parent && g_pTools ? g_pTools->SGCreateChunk(parent, id) : nullptr;
}

// Moves a saved level time onto the clock of the restored level. Negative values pass through
// unchanged: with a shift of 5, a saved 10 becomes 15 while -1 stays -1.
float SgRestoredLevelTime(float savedTime) {
  return savedTime < 0.0f ? savedTime : savedTime + SgController::GetInstance().GetRestoreTimeShift();
}

ISGChunk* SgOpenChunk(ISaveFile* file) {
  ISGChunk* parent = SgChunkOf(file);
  return parent && g_pTools ? g_pTools->SGOpenChunk(parent) : nullptr;
}

qrv::string GameObject::GetDebugName() const {
  // The longest text is "@0x", sixteen digits and the terminator, 20 characters in all, so a
  // 64-bit address fits.
  char address[32];
  std::snprintf(address, sizeof(address), "@0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
  qrv::string text(GetClassNameA());
  text += qrv::string(address);
  return text;
}

void GameObject::Delete() {
  if (g_pObjectManager) g_pObjectManager->DeleteObject(this);
}

void DescribeGameObjectState(IGSObject& object, std::string& out) {
  // Once per object per dump, never per frame: the cast is the dump's cost.
  if (auto* game = dynamic_cast<GameObject*>(&object)) game->DescribeState(out);
}

// Equal ids compare as 0 even for two different addresses. A null or foreign `other` fails the
// cast and gives 1, which places this object after it.
int GameObject::Compare(const IComparable* other) const {
  const auto* object = dynamic_cast<const GameObject*>(other);
  if (!object) return 1;
  if (GetID() == object->GetID()) return 0;
  return GetID() < object->GetID() ? -1 : 1;
}

void GameObject::ClassWriterSave(IClassWriter* writer, bool flag) const {
  if (!writer) return;
  const int handle = writer->BeginClassBlock(kClassId, sizeof(GameObject), 0, flag ? 5 : 1);
  IGSObject::ClassWriterSave(writer, false);
  ISaveGame::ClassWriterSave(writer, false);
  // The marks are split by shifts, low byte first, so the block is the same on every byte order:
  // marks 0x89 are written as 89 00 00 00.
  const uint8_t word[4] = {static_cast<uint8_t>(marks), static_cast<uint8_t>(marks >> 8),
                           static_cast<uint8_t>(marks >> 16), static_cast<uint8_t>(marks >> 24)};
  writer->WriteBlock(kMarksBlockType, word, sizeof(word));
  writer->CloseClassBlock(handle);
}

void GameObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // Set only once the chunk exists, so an object that could not be written is not marked as saved.
  SetMarks(SaveMarks::kSaved);
  IGSObject* owner = GetPrivateOwner();
  // An owner without the save interface, or no owner at all, is written as a null reference; Load
  // then passes null to MakePrivate.
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(owner));
  SGSave(chunk.GetChunk());
}

void GameObject::Load(ISaveFile* file) {
  // Another id is closed unread, which consumes it.
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  SetMarks(SaveMarks::kLoaded);
  MakePrivate(dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk)));
  // Sampled before SGLoad, so that the test at the end compares against the state from before the
  // record was read.
  const bool levelLoadFlagWas = (GetGSOFlags() & kGSOFlagLevelLoad) != 0;
  // The engine's part keeps its state where it met damage; the record is refused.
  if (!SGLoad(chunk.GetChunk())) SgController::GetInstance().NoteRecordFailure();
  // An object carried into another level must not become one of its level-file objects.
  if (!levelLoadFlagWas && SgController::GetInstance().IsCarryOver()) ClearGSOFlags(kGSOFlagLevelLoad);
}

bool GameObject::IsDeletingStaleObjects() { return SgController::GetInstance().IsDeletingStaleObjects(); }
