#pragma once
// What the new-secret notice is handed: the secret just found (the secrets
// manager keeps it) and whether it was the last one still hidden.

#include "games/RoriRUR/Game/Campaign/Secret.h"
#include "ui/Widgets/UIData.h"

class NewSecretInfo : public IUIData {
 public:
  NewSecretInfo(Secret* found, bool allFound) : secret(found), allSecretsFound(allFound) {}
  // The menu module that shows the notice owns it.
  bool IsAutoDelete() const override { return true; }

  Secret* secret = nullptr;
  bool allSecretsFound = false;
};
