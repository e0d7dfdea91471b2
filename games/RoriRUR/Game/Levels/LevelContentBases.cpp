/*
 * Lends a container to the record for a single ReadFields or WriteFields call and unbinds it
 * before returning, even when the record refuses. CreateContainer ignores what WriteTo answers, so
 * its container may hold a refused write.
 */
#include "games/RoriRUR/Game/Levels/LevelContentBases.h"

#include <new>

#include "games/RoriRUR/Game/Network/NetDataContainer.h"

bool NetObjectContainer::Deserialize(NetDataContainer& container, bool) {
  m_Container = &container;
  const bool accepted = ReadFields();
  m_Container = nullptr;
  if (accepted) SetChanged(true);
  return accepted;
}

bool NetObjectContainer::WriteTo(NetDataContainer& container) const {
  m_Container = &container;
  const bool written = WriteFields();
  m_Container = nullptr;
  return written;
}

std::unique_ptr<NetDataContainer> NetObjectContainer::CreateContainer() const {
  std::unique_ptr<NetDataContainer> container(new (std::nothrow) NetDataContainer);
  if (container) WriteTo(*container);
  return container;
}
