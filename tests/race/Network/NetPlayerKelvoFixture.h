#pragma once
// The network race on the quarry with the race game's own network players
// and quads in place of the doubles.

#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"

namespace kelvo_test {

class NetPlayerKelvoFixture : public NetRaceFixture {
 protected:
  void SetUp() override {
    realPlayers = true;
    NetRaceFixture::SetUp();
    // The real quads and vehicle entries, so that cars are built from setups.
    names.names.erase("RaceCarQuad");
    names.names.erase("CarInfo");
  }
  void TearDown() override {
    // The clients' levels are no modules, so what their quads asked to be
    // precached is taken and let go here, as a module does with its own.
    PrecacheLoadParticleFx();
    PrecacheReleaseParticleFx();
    PrecacheLoadEmitterFx();
    PrecacheReleaseEmitterFx();
    PrecacheDeleteMeshes();
    PrecacheDeleteMeshSkinModels();
    NetRaceFixture::TearDown();
    SetRunningServerInfo(nullptr);
  }
};

}  // namespace kelvo_test
