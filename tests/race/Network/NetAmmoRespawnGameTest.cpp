// The Frontier hosted as a network race: an ammunition box beside the saloon
// that a pawn of the server's pool empties goes from the street on every
// machine and comes back at its place once its delay has passed, as often
// as the level allows.

#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Network/NetObjectManager.h"
#include "tests/race/Network/PooledServerFixture.h"

namespace kelvo_test {
namespace {

class NetAmmoRespawnGameTest : public PooledServerFixture {
 protected:
  NetAmmoRespawnGameTest() : PooledServerFixture("Frontier") {}
  void SetUp() override {
    PooledServerFixture::SetUp();
    clientsLoadLevelFile = true;
    clientLevelFilter = &BoxesOnly;
  }
  // The client machine's stand-in level is no module: it loads the level
  // file's ammunition boxes, in the file's order, so they take the ids the
  // server's boxes took.
  static std::string BoxesOnly(const std::string& file) {
    std::string groups;
    std::string boxes;
    for (size_t at = file.find("\nobject(\"Ammo\""); at != std::string::npos;
         at = file.find("\nobject(\"Ammo\"", at + 1)) {
      const size_t end = file.find("\n}", at);
      const std::string block = file.substr(at + 1, end + 2 - at - 1);
      // Each group a box stands in, once, before the boxes.
      const size_t parent = block.find("parent(\"");
      if (parent != std::string::npos) {
        const std::string name = block.substr(parent + 8, block.find('"', parent + 8) - parent - 8);
        const std::string group = "object(\"GroupObject\", \"" + name + "\")\n";
        if (groups.find(group) == std::string::npos) groups += group;
      }
      boxes += block + "\n";
    }
    return "!object(s, s)\n!parent(s)\n!text(s, s)\n!int(s, i)\n!float(s, f)\n!position(v3)\n!forward(v3)\n" + groups +
           boxes;
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  // The item's part of the box's dump line, after its body's.
  static std::string Dump(Ammo* box) {
    std::string line;
    box->DescribeState(line);
    for (const char* state : {" world ", " hidden ", " held "}) {
      const size_t at = line.find(state);
      if (at != std::string::npos) return line.substr(at + 1);
    }
    return line;
  }
  std::string DumpOn(Client& client, Ammo* box) {
    return On(client, [box] { return Dump(box); });
  }
  Ammo* CopyOn(Client& client, const Ammo* box) {
    const int netId = box->GetNetID();
    return On(client, [netId] { return dynamic_cast<Ammo*>(engine::Network().FindObjectByNetID(netId)); });
  }
};

TEST_F(NetAmmoRespawnGameTest, AnEmptiedBoxComesBackAtItsPlaceOnTheServerAndThenOnTheClient) {
  GameModeKelvoSimpleRaceMultiplayer* server = BootLevel("Frontier");
  ASSERT_NE(server, nullptr);
  Client& client = Join();
  ASSERT_NE(client.level, nullptr) << "the client loads the server's level file";
  NetObjectManager* pool = server->GetNetObjectManager();
  ASSERT_NE(pool, nullptr);
  ASSERT_FALSE(pool->GetPawns().empty());
  auto* pawn = dynamic_cast<PawnArmed*>(pool->GetPawns().front());
  ASSERT_NE(pawn, nullptr);

  auto* box = dynamic_cast<Ammo*>(server->GetLevel()->GetObjectByName("SaloonAmmoBoxNorth"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->GetNetID(), 0) << "a placed box is the same object on every machine";
  Ammo* copy = CopyOn(client, box);
  ASSERT_NE(copy, nullptr);
  const vec3 place = box->GetWorldPosition();
  EXPECT_EQ(Dump(box), "world holder=none respawns=2 delay=30.0 ammo=100/100");
  EXPECT_EQ(DumpOn(client, copy), "world holder=none respawns=none ammo=100/100") << "only the server keeps the record";

  // The pawn takes all the box holds.
  const int before = pawn->GetAmmoCount(box->GetAmmoType());
  ASSERT_TRUE(box->HandleUse(pawn, InvObject::kUseTake, false));
  EXPECT_EQ(pawn->GetAmmoCount(box->GetAmmoType()), before + 100);
  Frames(5);
  EXPECT_EQ(Dump(box), "hidden holder=none respawns=1 delay=30.0 ammo=0/100");
  EXPECT_EQ(DumpOn(client, copy).rfind("hidden", 0), 0u) << DumpOn(client, copy);

  // Not a frame before its delay.
  Seconds(29.5);
  EXPECT_EQ(Dump(box).rfind("hidden", 0), 0u);
  Seconds(1.0);
  EXPECT_EQ(Dump(box), "world holder=none respawns=1 delay=30.0 ammo=100/100");
  const vec3 back = box->GetWorldPosition() - place;
  EXPECT_LT(back.x * back.x + back.z * back.z, 1.0f) << "back at its own place";
  Frames(5);
  EXPECT_EQ(DumpOn(client, copy), "world holder=none respawns=none ammo=100/100");
  const vec3 clientBack = On(client, [copy] { return copy->GetWorldPosition(); }) - place;
  EXPECT_LT(clientBack.x * clientBack.x + clientBack.z * clientBack.z, 1.0f);

  // The second use is the last copy's: after it the record is spent, and
  // the third use takes the box for good.
  pawn->RemoveAllAmmo();
  ASSERT_TRUE(box->HandleUse(pawn, InvObject::kUseTake, false));
  Seconds(31.0);
  EXPECT_EQ(Dump(box), "world holder=none respawns=none ammo=100/100");
  pawn->RemoveAllAmmo();
  ASSERT_TRUE(box->HandleUse(pawn, InvObject::kUseTake, false));
  Frames(5);
  EXPECT_EQ(server->GetLevel()->GetObjectByName("SaloonAmmoBoxNorth"), nullptr);
}

}  // namespace
}  // namespace kelvo_test
