#pragma once
// The two sides a level description shows besides its data: the screens'
// data object (a changed flag the screens poll) and the network container
// that ships the description to peers as one data block. The screen and
// session frameworks build on these; a description only needs their flags.

#include <cstdint>

#include "ui/Widgets/UIData.h"

class IGSObject;

// A block of data that travels to network peers through an attached data
// container (an engine object of the session framework, found by class name).
class NetObjectContainer {
 public:
  virtual ~NetObjectContainer() = default;
  // What the container is told when it is asked to send.
  virtual bool GetNetSendFlag() const = 0;
  // The container reports the whole block as arrived.
  virtual void OnNetDataComplete() = 0;
  IGSObject* GetNetDataContainer() const { return m_NetContainer; }

 protected:
  IGSObject* m_NetContainer = nullptr;
  uint8_t m_NetContainerByte = 0;
};
