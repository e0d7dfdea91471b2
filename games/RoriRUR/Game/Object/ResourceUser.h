#pragma once
// An object that tells the engine which resources it may load, so they are
// precached with the level. Objects that gather the resources of others make
// a helper of its class, ask it, and delete it again.

#include "foundation/qrv_fwd.h"

class IResourceUser {
 public:
  virtual ~IResourceUser() = default;
  virtual void GetResourcesUsed(qrv::vector<qrv::string>& resources) const = 0;
};
