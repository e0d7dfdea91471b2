// A vehicle's seat: where a pawn steps in for each way a seat may be laid
// out, who may reserve it, how its occupant is put on the seat, its debug
// text and its save.
#include "games/RoriRUR/Game/Vehicles/Car/SeatInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"

namespace seat_info_test {
namespace {

// The bench's quarter turn brings rounded sines and cosines into the positions, so components are
// compared within 1e-3 and not exactly. The text in what tells which of the many calls failed.
void ExpectNear(const vec3& a, const vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

class SeatInfoTest : public ::testing::Test {
 protected:
  // The engine is reset before the globals are pointed at its services, and the mesh is loaded
  // before any test runs, because Seat() looks up element ids in it.
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    bench.SetMeshName("seat_bench.msh");
    ASSERT_TRUE(bench.LoadMesh());
    // Turned a quarter about the vertical and moved, so every answer has to
    // go through the bench's own frame.
    mtx43 placed;
    placed.SetRotationY(90.0f);
    // Row 3 of a matrix holds its translation, which is why the tests read an element's place with
    // GetRow(3).
    placed.SetRow(3, vec3(1000.0f, 50.0f, -300.0f));
    bench.SetLocalMatrix(placed);
  }
  // The save manager is taken back before the engine is reset. The bench is a member, so it is
  // destroyed after this method, when both globals are already null.
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    engine::ResetEngine();
    g_pObjectManager = nullptr;
    g_pTools = nullptr;
  }
  // Builds a seat on the bench. The 300 set here is the distance the entry checks expect. The seat
  // holds a plain pointer to the bench, which the fixture keeps alive for the whole test. A name
  // the mesh does not have gives the seat without an element that the fallback checks need.
  SeatInfo Seat(const char* element, int side) {
    SeatInfo seat;
    seat.m_Owner = &bench;
    seat.m_iSeatElement = bench.GetElementID(element);
    seat.m_iSide = side;
    seat.m_fBeginPosRadius = 300.0f;
    return seat;
  }
  TriggerObject bench;
};

TEST_F(SeatInfoTest, TheEntryLiesBesideTheSeatOnItsSideAtAnOffsetOrAtItsMarkedElement) {
  const vec3 seatAt = bench.GetElementWorldMatrix(bench.GetElementID("driver")).GetRow(3);
  const vec3 left = bench.GetLeftVector();
  SeatInfo right = Seat("driver", SeatInfo::kSideRight);
  ExpectNear(right.GetEnterPosition(), seatAt - left * 300.0f, "side 1: on the right");
  SeatInfo onLeft = Seat("driver", 0);
  ExpectNear(onLeft.GetEnterPosition(), seatAt + left * 300.0f, "any other side: on the left");
  // Only the offset is given here, no side or radius, so the expected place is the seat plus the
  // turned 150 and nothing else.
  SeatInfo offset(vec3(150.0f, 0.0f, 0.0f));
  offset.m_Owner = &bench;
  offset.m_iSeatElement = bench.GetElementID("driver");
  ExpectNear(offset.GetEnterPosition(), seatAt + bench.VectorLocalToWorld(vec3(150.0f, 0.0f, 0.0f)),
             "the offset turns with the owner");
  // Side and radius 300 are set as well, so this seat would answer with the place on the right if
  // the marked element did not come first.
  SeatInfo marked = Seat("driver", SeatInfo::kSideRight);
  marked.m_iEnterElement = bench.GetElementID("door");
  ExpectNear(marked.GetEnterPosition(), bench.GetElementWorldMatrix(marked.m_iEnterElement).GetRow(3),
             "a marked element wins over side and radius");
  SeatInfo none = Seat("no such element", SeatInfo::kSideRight);
  ExpectNear(none.GetEnterPosition(), bench.GetWorldPosition(), "without a seat element: the owner");
  ExpectNear(none.GetSeatPositionLocal(), vec3(), "without a seat element: no local seat");
  ExpectNear(none.GetSeatDirection(), vec3(1.0f, 0.0f, 0.0f), "without a seat element: +x");
  ExpectNear(none.GetSeatUp(), vec3(0.0f, 1.0f, 0.0f), "without a seat element: up");

  // The local answers are the world ones in the bench's frame.
  ExpectNear(right.GetEnterPositionLocal(), bench.PointWorldToLocal(right.GetEnterPosition()), "local entry");
  // This is a fixed number although the bench stands turned at (1000, 50, -300): a local answer
  // must not change with where the owner is.
  ExpectNear(right.GetSeatPositionLocal(), vec3(40.0f, 100.0f, 20.0f), "local seat: the element's pivot");
  ExpectNear(right.GetSeatDirectionLocal(), vec3(0.0f, 0.0f, 1.0f), "local seat direction");
  ExpectNear(right.GetEnterDirection(), bench.GetForwardVector(), "the entry faces as the seat does");
}

TEST_F(SeatInfoTest, AReservationIsKeptUntilReleasedAndOnlyActivePawnsMayTakeOne) {
  SeatInfo seat = Seat("driver", 0);
  Pawn first, second, asleep;
  first.ActivateOnModule();
  second.ActivateOnModule();
  // The inactive pawn asks while the seat is still free, so the refusal can only come from its not
  // being active, not from another reservation.
  seat.Reserve(&asleep);
  EXPECT_EQ(seat.GetReserver(), nullptr) << "a pawn not on the module";
  seat.Reserve(&first);
  seat.Reserve(&second);
  EXPECT_EQ(seat.GetReserver(), &first) << "a second pawn cannot take over";
  seat.Reserve(nullptr);
  EXPECT_EQ(seat.GetReserver(), nullptr);
  // The pawn that was refused above gets the seat now, which shows that reserving null really
  // cleared the earlier reservation.
  seat.Reserve(&second);
  EXPECT_EQ(seat.GetReserver(), &second);
  // Leaving the seat frees it for the next pawn.
  static_cast<IPawnSeat&>(seat).Release();
  EXPECT_EQ(seat.GetReserver(), nullptr);
}

TEST_F(SeatInfoTest, TheOccupantSitsOnTheSeatElementKeepingItsScale) {
  SeatInfo seat = Seat("pilot", 1);
  seat.m_vOccupantLocalPos = vec3(0.0f, 10.0f, 0.0f);
  Pawn rider;
  EXPECT_FALSE(seat.AttachOccupant()) << "nobody in the seat";
  // The scale is set before sitting down, so an attach that reset it to 1 would show in the check
  // below.
  rider.SetLocalScale(vec3(1.1f, 1.1f, 1.1f));
  ASSERT_TRUE(rider.SitDown(&seat));
  EXPECT_EQ(seat.GetOccupant(), &rider);
  // The cast picks the bench's IControlObject base, the type GetParent() is compared as.
  EXPECT_EQ(rider.GetParent(), static_cast<IControlObject*>(&bench));
  EXPECT_STREQ(rider.GetParentMeshElementName(), "pilot");
  ExpectNear(rider.GetLocalScale(), vec3(1.1f, 1.1f, 1.1f), "scale kept");
  // The occupant's local place is (0, 10, 0), and the bench is turned about the vertical only, so
  // the rider ends up 10 straight above the pilot element's pivot.
  ExpectNear(rider.GetWorldPosition(), seat.GetSeatPosition() + bench.GetUpVector() * 10.0f,
             "the local place counts from the seat's pivot");
  SeatInfo noElement = Seat("no such element", 1);
  // The rider is set directly, without sitting down, so that AttachOccupant() fails for the
  // missing element and not for a missing occupant.
  noElement.SetOccupant(&rider);
  EXPECT_FALSE(noElement.AttachOccupant());
}

TEST_F(SeatInfoTest, TheDebugTextNamesTheSeatItsRoleAndWhoIsInIt) {
  SeatInfo seat = Seat("driver", 0);
  seat.m_iRole = 1;
  // The name is taken from the seat because only its beginning is fixed; the rest is compared
  // letter for letter, with four decimals for the radius.
  EXPECT_EQ(seat.GetDebugText(), "SEAT: " + seat.GetName() + "\nm_fBeginPosRadius:300.0000, m_iRole:1, m_Occupant:<null>, m_Reserver:<null>");
  // rfind with position 0 looks only at the start of the text, so 0 means that the name begins
  // with "SeatInfo ".
  EXPECT_EQ(seat.GetName().rfind("SeatInfo ", 0), 0u);
  Pawn rider;
  seat.SetOccupant(&rider);
  const std::string text = seat.GetDebugText();
  // The searched piece runs on to the reserver, so it also shows that setting an occupant reserves
  // nothing.
  EXPECT_NE(text.find(", m_Occupant:" + std::string(rider.GetDebugName().c_str()) + ", m_Reserver:<null>"),
            std::string::npos)
      << text;
}

TEST_F(SeatInfoTest, ItsSaveBringsBackTheLayoutAndAChunkOfAnotherKindChangesNothing) {
  SeatInfo saved(vec3(150.0f, 0.0f, 0.0f));
  saved.m_iRole = 1;
  // The element ids are plain numbers here: this seat has no owner, and the test only follows them
  // through save and load.
  saved.m_iSeatElement = 2;
  saved.m_iEnterElement = 3;
  saved.m_iSide = 1;
  saved.m_fBeginPosRadius = 275.0f;
  saved.m_vOccupantLocalPos = vec3(1.0f, 2.0f, 3.0f);
  saved.SetUsable(false);
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  saved.Save(&file);
  ISGChunk* written = file.GetChunk();
  // The reader opens on the bytes of the chunk just written, so the test goes through the saved
  // form and shares no object with the writer.
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  CRTTIObject* made = SeatInfo::s_RTTI.CreateNativeInstance();
  auto* loaded = dynamic_cast<SeatInfo*>(made);
  ASSERT_NE(loaded, nullptr);
  // The flag is true on the factory's object and false on the saved one, which was built by its
  // constructor, so the change after Load() shows that the saved value replaced it.
  EXPECT_TRUE(loaded->IsCreatedByClass()) << "made by the class factory, as a load makes it";
  loaded->Load(&read);
  EXPECT_FALSE(loaded->IsCreatedByClass()) << "the saved seat's own flag comes back";
  EXPECT_EQ(loaded->GetRole(), 1);
  EXPECT_EQ(loaded->GetSeatElement(), 2);
  EXPECT_EQ(loaded->m_iEnterElement, 3);
  EXPECT_EQ(loaded->m_iSide, 1);
  EXPECT_FALSE(loaded->IsUsable());
  EXPECT_FLOAT_EQ(loaded->GetBeginPosRadius(), 275.0f);
  ExpectNear(loaded->m_vEnterOffset, vec3(150.0f, 0.0f, 0.0f), "offset");
  ExpectNear(loaded->m_vOccupantLocalPos, vec3(1.0f, 2.0f, 3.0f), "occupant place");
  // loaded points to the same object as made, so this one delete ends both.
  delete made;

  // Any other chunk leaves a seat as it was.
  FileChunk other(engine::savechunks::CreateGrowingRootChunk());
  {
    // The id is one off the seat's own, and the chunk holds an int, so there is something to
    // misread. The block ends foreign before the root's size and bytes are taken.
    FileChunk foreign(SgCreateChunk(&other, SeatInfo::kSaveChunkId + 1));
    foreign.GetChunk()->WriteInt(7);
  }
  ISGChunk* otherBytes = other.GetChunk();
  FileChunk readOther(
      engine::savechunks::OpenRootChunk(otherBytes->GetSize(), engine::savechunks::GetRootBytes(otherBytes)));
  // This seat starts with known values, radius 300 and the driver element, so any field
  // overwritten from the foreign chunk would show.
  SeatInfo untouched = Seat("driver", 0);
  untouched.Load(&readOther);
  EXPECT_FLOAT_EQ(untouched.GetBeginPosRadius(), 300.0f);
  EXPECT_EQ(untouched.GetSeatElement(), bench.GetElementID("driver"));
}

}  // namespace
}  // namespace seat_info_test
