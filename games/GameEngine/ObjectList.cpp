/*
 * Keeps a plain array of item pointers and does all work through index-checked access and linear
 * searches. Removing, clearing and releasing only drop pointers; DestroyAll is the one operation
 * that ends the items' lives. Null entries are allowed, and searching and sorting cope with them.
 */
#include "games/GameEngine/ObjectList.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"

namespace {

// Every game object is an engine object; the engine deletes those, not us.
IGSObject* AsEngineObject(IComparable* item) { return dynamic_cast<IGSObject*>(item); }

// Nulls first; the rest by their own comparison.
bool ObjectListItemLess(const IComparable* a, const IComparable* b) {
  // Two nulls must compare as not less, because std::sort needs a strict ordering.
  if (!a) return b != nullptr;
  if (!b) return false;
  return a->Compare(b) < 0;
}

}  // namespace

void ObjectList::Clear() { items.clear(); }

void ObjectList::Add(IComparable* item) { items.push_back(item); }

void ObjectList::InsertAt(IComparable* item, int index) {
  if (index < 0 || index > GetCount()) return;
  items.push_back(item);
  // Turns the appended item into place and keeps the others in order: X at 1 in A B C goes from A
  // B C X to A X B C.
  std::rotate(items.begin() + index, items.end() - 1, items.end());
}

// Drops the first occurrence only; an item that is not listed changes nothing.
void ObjectList::Remove(IComparable* item) {
  const int index = IndexOf(item);
  if (index >= 0) RemoveAt(index);
}

void ObjectList::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  items.remove_at(static_cast<uint32_t>(index));
}

void ObjectList::Release() { Clear(); }

void ObjectList::DestroyAll() {
  for (IComparable*& item : items) {
    // Engine objects go to the object manager and are left alone when there is none. A null entry
    // fails the cast and reaches delete, which ignores it. Callers must not list an item twice
    // here.
    if (IGSObject* object = AsEngineObject(item)) {
      if (g_pObjectManager) g_pObjectManager->DeleteObject(object);
      continue;
    }
    delete item;
    item = nullptr;
  }
  Clear();
}

int ObjectList::GetCount() const { return static_cast<int>(items.size()); }

IComparable* ObjectList::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items[static_cast<uint32_t>(index)];
}

int ObjectList::IndexOf(const IComparable* item) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (items[static_cast<uint32_t>(i)] == item) return i;
  }
  return -1;
}

// Items that are null or not engine objects are skipped; the first match in list order wins.
IGSObject* ObjectList::FindByNetID(int netId) const {
  for (IComparable* item : items) {
    IGSObject* object = AsEngineObject(item);
    if (object && object->GetNetID() == netId) return object;
  }
  return nullptr;
}

bool ObjectList::Contains(const IComparable* item) const { return IndexOf(item) >= 0; }

void ObjectList::Validate() {}

void ObjectList::Sort() {
  if (GetCount() <= 1) return;
  // Not stable: items that compare equal may change places.
  std::sort(items.begin(), items.end(), ObjectListItemLess);
}
