#pragma once
// The two sides a level description shows besides its data: the screens'
// data object (a changed flag the screens poll) and the network record that
// ships the description to peers as one data block. The screen and session
// frameworks build on these.

#include <cstdint>
#include <memory>

#include "foundation/ChangeFlag.h"
#include "ui/Widgets/UIData.h"

class IGSObject;
class NetDataContainer;

// A record that travels to network peers as one block of typed values. The
// record writes and reads its own fields; this base binds the container for
// the duration of one read or write and raises the changed flag after every
// read the record accepts. The flag is the shared ChangeFlag, so a record
// that the screens also show keeps a single flag for both.
class NetObjectContainer : public virtual ChangeFlag {
 public:
  NetObjectContainer() = default;
  // A copy is a copy of the record: never of a binding in progress.
  NetObjectContainer(const NetObjectContainer& other) : ChangeFlag(other) {}
  NetObjectContainer& operator=(const NetObjectContainer& other) {
    m_Changed = other.m_Changed;
    return *this;
  }
  ~NetObjectContainer() override = default;

  bool ReadFrom(NetDataContainer& container) { return Deserialize(container, true); }
  // What a peer sent is outside input, so a record may refuse it (ReadFields
  // answers false): then it keeps its fields and its flag. The check argument
  // is kept for callers that pass one; it changes nothing.
  virtual bool Deserialize(NetDataContainer& container, bool check);
  // Passes on what WriteFields answers.
  virtual bool WriteTo(NetDataContainer& container) const;
  // A new container holding the record, owned by the caller; null when none
  // could be made.
  virtual std::unique_ptr<NetDataContainer> CreateContainer() const;

  // The session framework's attached data container and what it is told.
  virtual bool GetNetSendFlag() const = 0;
  // The container reports the whole block as arrived.
  virtual void OnNetDataComplete() = 0;
  IGSObject* GetNetDataContainer() const { return m_NetContainer; }

 protected:
  // The container bound now; null outside a read or a write.
  NetDataContainer* BoundContainer() const { return m_Container; }
  virtual bool ReadFields() = 0;
  virtual bool WriteFields() const = 0;

  IGSObject* m_NetContainer = nullptr;
  uint8_t m_NetContainerByte = 0;

 private:
  // Writing binds too, so a const record still binds while it writes.
  mutable NetDataContainer* m_Container = nullptr;
};
