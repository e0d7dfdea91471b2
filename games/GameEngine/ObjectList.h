#pragma once
// A list of comparable items in insertion order, the base of the server-side
// lists of the multiplayer framework. The list owns nothing until DestroyAll,
// which hands game objects to the engine and deletes everything else.

#include "foundation/qrv_vector.h"
#include "games/GameEngine/IComparable.h"

class IGSObject;

class ObjectList {
 public:
  ObjectList() = default;
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;
  virtual ~ObjectList() = default;

  virtual void Clear();
  virtual void Add(IComparable* item);
  // 0 <= index <= count; an index outside does nothing.
  virtual void InsertAt(IComparable* item, int index);
  virtual void Remove(IComparable* item);
  // 0 <= index < count; an index outside does nothing.
  virtual void RemoveAt(int index);
  virtual void Release();
  virtual void DestroyAll();
  virtual int GetCount() const;
  virtual IComparable* GetAt(int index) const;
  virtual int IndexOf(const IComparable* item) const;
  virtual IGSObject* FindByNetID(int netId) const;
  virtual bool Contains(const IComparable* item) const;
  virtual void Validate();
  virtual void Sort();

 protected:
  qrv::vector<IComparable*> items;
};
