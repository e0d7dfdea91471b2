// The objective maps on the booted Oval: a location map and a map presenter
// on the race module's screen, fed by the level's objectives manager (a
// stand-in made by the level module itself) with the locations and map
// corners the level file places, read in the UI snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Objectives/ObjectiveLocations.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/ui/ui_advanced_image.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/Maps/MapPresenter.h"
#include "ui/Widgets/Maps/UILocation.h"
#include "ui/Widgets/Maps/UILocationMap.h"

namespace widget_test {
namespace {

// A location as the level file places it.
class MapLocationDouble : public ControlObject, public IObjectiveLocation {
 public:
  static CRTTIGameScript<MapLocationDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static void RegisterFields() {
    RTTIFields<MapLocationDouble> fields(s_RTTI);
    fields.Value<CRTTIFieldInt>(&MapLocationDouble::layer, "iLayer", "f:EDIT;");
    fields.Value<CRTTIFieldInt>(&MapLocationDouble::iconType, "iIconType", "f:EDIT;");
    fields.Value<CRTTIFieldInt>(&MapLocationDouble::team, "iTeam", "f:EDIT;");
    fields.Value<CRTTIFieldBool>(&MapLocationDouble::enabled, "bEnabled", "f:EDIT;");
    fields.Value<CRTTIFieldBool>(&MapLocationDouble::accomplished, "bAccomplished", "f:EDIT;");
    fields.Value<CRTTIFieldFloat>(&MapLocationDouble::headingX, "fHeadingX", "f:EDIT;");
    fields.Value<CRTTIFieldFloat>(&MapLocationDouble::headingZ, "fHeadingZ", "f:EDIT;");
  }
  bool IsLocationEnabled() const override { return enabled; }
  bool IsLocationAccomplished() const override { return accomplished; }
  int GetLocationLayer() const override { return layer; }
  int GetLocationIconType() const override { return iconType; }
  vec3 GetLocationPosition() const override { return GetWorldPosition(); }
  vec3 GetLocationDirection() const override { return vec3(headingX, 0.0f, headingZ); }
  std::string GetLocationDebugName() const override { return GetName(); }
  std::string GetLocationTextKey() const override { return GetName(); }
  int GetNetObjectiveTeam() const override { return team; }
  int GetNetObjectiveNumber() const override { return team >= 0 ? 0 : -1; }
  bool ShowsLocationNumber() const override { return team >= 0; }
  std::string GetIconTypeTexture() const override { return "map_icon_" + std::to_string(iconType); }
  std::string GetIconTextureSuffix() const override { return GetName(); }

  int layer = 0;
  int iconType = 0;
  int team = -1;
  bool enabled = false;
  bool accomplished = false;
  float headingX = 0.0f;
  float headingZ = 1.0f;
};
CRTTIGameScript<MapLocationDouble> MapLocationDouble::s_RTTI("MapLocationDouble", 0x2FFA1,
                                                             &MapLocationDouble::RegisterFields,
                                                             &ControlObject::s_RTTI);

// The corner objects of the minimap; the game finds them by the class name
// "MinimapLocalizator", which the test serves.
class MinimapCornerDouble : public ControlObject {
 public:
  static CRTTIGameScript<MinimapCornerDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<MinimapCornerDouble> MinimapCornerDouble::s_RTTI("MinimapCornerDouble", 0x2FFA2, &NoRTTIFields,
                                                                 &ControlObject::s_RTTI);

// The level's objectives manager as its maps see it: it knows the level
// file's locations and tells its maps of each change the test makes.
class MapObjectivesDouble : public GameObject, public IObjectivesMapRegistry {
 public:
  static CRTTIGameScript<MapObjectivesDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void RegisterMap(ILocationMap* map) override {
    if (!Has(registered, map)) registered.push_back(map);
  }
  void UnregisterMap(ILocationMap* map) override {
    std::erase(active, map);
    if (!Has(registered, map)) return;
    std::erase(registered, map);
    map->RemoveAllMarkers();
  }
  void ActivateMap(ILocationMap* map) override {
    RegisterMap(map);
    if (Has(active, map)) return;
    active.push_back(map);
    for (IObjectiveLocation* location : Locations()) map->UpdateLocation(location);
  }
  void DeactivateMap(ILocationMap* map) override { std::erase(active, map); }

  std::vector<IObjectiveLocation*> Locations() const {
    std::vector<IObjectiveLocation*> out;
    for (IGSObject* object : GetLevel()->GetObjectsOfClass(&MapLocationDouble::s_RTTI)) {
      out.push_back(dynamic_cast<IObjectiveLocation*>(object));
    }
    return out;
  }
  void Changed(IObjectiveLocation* location) const {
    for (ILocationMap* map : active) map->UpdateLocation(location);
  }
  void Removed(IObjectiveLocation* location) const {
    for (ILocationMap* map : registered) map->RemoveLocation(location);
  }
  static bool Has(const std::vector<ILocationMap*>& list, ILocationMap* map) {
    return std::find(list.begin(), list.end(), map) != list.end();
  }
  std::vector<ILocationMap*> registered;
  std::vector<ILocationMap*> active;
};
CRTTIGameScript<MapObjectivesDouble> MapObjectivesDouble::s_RTTI("MapObjectivesDouble", 0x2FFA0, &NoRTTIFields,
                                                                 &GameObject::s_RTTI);

// Ford and Gate share layer 2 and come in that order around Camp's layer 1;
// Camp's icon type is past the table; Mill is off; Post points west.
constexpr const char* kLocations = R"(
object("MapLocationDouble", "Ford") {
  position([-5000, 0, 0])
  int("iLayer", 2)
  int("iIconType", 3)
  bool("bEnabled", 1)
}
object("MapLocationDouble", "Camp") {
  position([0, 0, 0])
  int("iLayer", 1)
  int("iIconType", 40)
  bool("bEnabled", 1)
}
object("MapLocationDouble", "Gate") {
  position([5000, 0, 0])
  int("iLayer", 2)
  int("iIconType", 1)
  bool("bEnabled", 1)
}
object("MapLocationDouble", "Mill") {
  position([0, 0, 20000])
  int("iLayer", 0)
  int("iIconType", 2)
}
object("MapLocationDouble", "Post") {
  position([10000, 0, 30000])
  int("iLayer", 3)
  int("iIconType", 10)
  int("iTeam", 1)
  bool("bEnabled", 1)
  float("fHeadingX", -1)
  float("fHeadingZ", 0)
}
object("MinimapCornerDouble", "NorthEast") {
  position([30000, 500, 30000])
}
object("MinimapCornerDouble", "SouthWest") {
  position([-10000, 0, -10000])
}
)";

std::string Marker(const char* cls) {
  return std::string(" element(\"IUIGroup\", \"Templates\") {\n  hidden(1)\n  element(\"") + cls +
         "\", \"DUMMY_LOCATION\") {\n   size(40.0, 40.0)\n"
         "   element(\"IUIImage\", \"ICON\") {\n    size(8.0, 8.0)\n   }\n"
         "   element(\"IUIText\", \"INFO\") {\n    pos(0.0, 40.0)\n    size(80.0, 20.0)\n   }\n  }\n }\n";
}

// Both maps wait hidden until the test opens them, as a screen opens its map.
const std::string kLayout =
    "element(\"UILocationMap\", \"Objectives\") {\n pos(100.0, 100.0)\n size(400.0, 300.0)\n hidden(1)\n" +
    Marker("UILocation") + "}\n" +
    "element(\"MapPresenter\", \"Minimap\") {\n pos(700.0, 100.0)\n size(400.0, 400.0)\n hidden(1)\n"
    " element(\"IUIImageAdvancedTexture\", \"MAP\") {\n  size(400.0, 400.0)\n }\n"
    " element(\"IUIImage\", \"MAP_COMPASS\") {\n  size(32.0, 32.0)\n }\n" +
    Marker("MapWaypoint") + "}\n";

class LocationMapGameTest : public WidgetGameFixture {
 protected:
  void SetUp() override {
    WidgetGameFixture::SetUp();
    names.names["ObjectivesManager"] = &MapObjectivesDouble::s_RTTI;
    names.names["MinimapLocalizator"] = &MinimapCornerDouble::s_RTTI;
    ownDataFiles.push_back({"Data/Maps/Oval/Oval.exp", BundledDataText("Data/Maps/Oval/Oval.exp") + kLocations});
    ownDataFiles.push_back({"Data/Maps/Oval/oval_minimap.dds", "DDS "});
    MapPresenter::ResetWorldBounds();
    ASSERT_NE(Boot(kLayout), nullptr);
    manager = dynamic_cast<MapObjectivesDouble*>(Module()->GetObjectivesManager());
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    MapPresenter::ResetWorldBounds();
    WidgetGameFixture::TearDown();
  }
  MapLocationDouble* Location(const char* name) const {
    return dynamic_cast<MapLocationDouble*>(Module()->GetObjectByName(name));
  }
  // The markers' lines of the snapshot under the map, in drawing order;
  // the template, standing for no location, is left out.
  static std::vector<std::string> MarkerLines(const char* mapName) {
    std::istringstream dump(engine::ui::DumpUI());
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(dump, line);) {
      if (line.find(std::string("\"") + mapName + "\" visible=") != std::string::npos) {
        inside = true;
      } else if (inside && line.rfind("    ", 0) != 0) {
        inside = false;
      } else if (inside && line.find("state=\"UILOC ") != std::string::npos && line.find(", \"") == std::string::npos) {
        lines.push_back(line);
      }
    }
    return lines;
  }
  static std::string Names(const UILocationMap& map) {
    std::string out;
    for (const UILocation* marker : map.GetMarkers()) out += marker->GetLocation()->GetLocationDebugName() + " ";
    return out;
  }
  static std::vector<std::string> ChildOrder(const UILocationMap& map) {
    std::vector<std::string> out;
    for (const IUIElement* child : map.GetChildren()) {
      if (const auto* marker = dynamic_cast<const UILocation*>(child)) out.push_back(marker->toString());
    }
    return out;
  }
  MapObjectivesDouble* manager = nullptr;
};

TEST_F(LocationMapGameTest, TheMapWaitsForTheManagerAndShowsTheLevelsLocationsInLayerOrder) {
  auto* map = Widget<UILocationMap>("Objectives");
  ASSERT_NE(map, nullptr);
  // Registered from its creation on, but not active while hidden.
  EXPECT_TRUE(MapObjectivesDouble::Has(manager->registered, map));
  EXPECT_FALSE(MapObjectivesDouble::Has(manager->active, map));
  EXPECT_TRUE(map->GetMarkers().empty());

  map->Show();
  EXPECT_TRUE(MapObjectivesDouble::Has(manager->active, map));
  // Mill is off; Ford and Gate (layer 2) come in their order after Camp (1).
  EXPECT_EQ(Names(*map), "Camp Ford Gate Post ");
  EXPECT_EQ(ChildOrder(*map), (std::vector<std::string>{"UILOC UILocation, Camp", "UILOC UILocation, Ford",
                                                         "UILOC UILocation, Gate", "UILOC UILocation, Post"}));
  // The icon type past the table: 36 x 36 and white, centred in the marker.
  UILocation* camp = map->FindMarker(Location("Camp"));
  ASSERT_NE(camp, nullptr);
  ASSERT_NE(camp->GetIcon(), nullptr);
  EXPECT_EQ(camp->GetIcon()->GetSize(), vec3(36.0f, 36.0f, 0.0f));
  EXPECT_EQ(camp->GetIcon()->GetRelativePos(), vec3(2.0f, 2.0f, 0.0f));
  EXPECT_EQ(camp->GetIcon()->GetColor(), vec4(1.0f, 1.0f, 1.0f, 1.0f));

  const std::vector<std::string> lines = MarkerLines("Objectives");
  ASSERT_EQ(lines.size(), 4u) << engine::ui::DumpUI();
  EXPECT_NE(lines[0].find("state=\"UILOC UILocation, Camp\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[3].find("state=\"UILOC UILocation, Post\""), std::string::npos) << lines[3];
  const std::string dump = engine::ui::DumpUI();
  // Ford's icon type 3 draws blue and its side (1) labels it blue; Gate's 1 red.
  EXPECT_NE(dump.find("IUIImage \"ICON\" visible=1 texture=\"map_icon_3\" material=\"sprite.mat\" "
                      "colour=(0.168,0.500,0.996,1.000)"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("IUIText \"INFO\" visible=1 text=\"Gate\" textcolour=(0.949,0.078,0.078,1.000)"),
            std::string::npos)
      << dump;
  // A network objective's location carries its number.
  EXPECT_NE(dump.find("text=\"Post. 1\""), std::string::npos) << dump;

  // A level between managers: the map asks again until the next one stands.
  map->Hide();
  Module()->DeleteObjectivesManager();
  map->RegisterInObjectivesManager();
  Frames(3);
  Module()->CreateObjectivesManager();
  auto* next = dynamic_cast<MapObjectivesDouble*>(Module()->GetObjectivesManager());
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(MapObjectivesDouble::Has(next->registered, map));
  Frames(2);
  EXPECT_TRUE(MapObjectivesDouble::Has(next->registered, map));
  EXPECT_FALSE(MapObjectivesDouble::Has(next->active, map));
}

TEST_F(LocationMapGameTest, LocationsComeGoAndChangeLayerWhileTheManagerTellsTheMap) {
  auto* map = Widget<UILocationMap>("Objectives");
  ASSERT_NE(map, nullptr);
  map->Show();
  MapLocationDouble* gate = Location("Gate");
  MapLocationDouble* mill = Location("Mill");
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(mill, nullptr);
  UILocation* gateMarker = map->FindMarker(gate);
  ASSERT_NE(gateMarker, nullptr);

  // Accomplished: hidden, kept; another enabled: a marker of its own.
  gate->accomplished = true;
  manager->Changed(gate);
  EXPECT_EQ(map->FindMarker(gate), gateMarker);
  EXPECT_FALSE(gateMarker->IsVisible());
  mill->enabled = true;
  manager->Changed(mill);
  EXPECT_EQ(Names(*map), "Mill Camp Ford Gate Post ");
  EXPECT_TRUE(map->FindMarker(mill)->IsVisible());
  EXPECT_EQ(MarkerLines("Objectives").size(), 5u);

  // A new layer moves the marker among the others, in the tree as well.
  mill->layer = 2;
  manager->Changed(mill);
  EXPECT_EQ(Names(*map), "Camp Ford Gate Mill Post ");
  EXPECT_EQ(ChildOrder(*map)[3], "UILOC UILocation, Mill");

  // Gone: the marker with it; a location without a marker changes nothing.
  const int markerId = gateMarker->GetID();
  manager->Removed(gate);
  EXPECT_EQ(map->FindMarker(gate), nullptr);
  EXPECT_EQ(Module()->GetUIScreen(fadeId)->GetElementByObjectId(markerId), nullptr);
  manager->Removed(gate);
  EXPECT_EQ(Names(*map), "Camp Ford Mill Post ");

  // Hidden maps hear no changes; shown again, they catch up.
  map->Hide();
  EXPECT_FALSE(MapObjectivesDouble::Has(manager->active, map));
  mill->enabled = false;
  manager->Changed(mill);
  EXPECT_TRUE(map->FindMarker(mill)->IsVisible());
  map->Show();
  EXPECT_FALSE(map->FindMarker(mill)->IsVisible());
}

TEST_F(LocationMapGameTest, TheGroupFilterFadesOtherSidesMarkersWhileTheyStayShown) {
  auto* map = Widget<UILocationMap>("Objectives");
  ASSERT_NE(map, nullptr);
  map->Show();
  UILocation* ford = map->FindMarker(Location("Ford"));  // side 1 (icon type 3)
  UILocation* gate = map->FindMarker(Location("Gate"));  // side 2 (icon type 1)
  UILocation* post = map->FindMarker(Location("Post"));  // team 1
  ASSERT_TRUE(ford && gate && post);
  gate->SetAlpha(0.5f);
  map->SetFilterGroup(1);
  for (const auto& [marker, opacity, in] : {std::tuple{ford, 1.0f, true}, {gate, 0.0f, false}, {post, 1.0f, true}}) {
    EXPECT_FLOAT_EQ(marker->GetOpacity(), opacity) << marker->toString();
    EXPECT_EQ(marker->IsInFilter(), in) << marker->toString();
    EXPECT_TRUE(marker->IsVisible()) << marker->toString();
  }
  // Alpha set outside the filter shows once the filter lets the marker in.
  gate->SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(gate->GetOpacity(), 0.0f);
  map->SetFilterGroup(0);
  EXPECT_FLOAT_EQ(gate->GetOpacity(), 0.25f);
  EXPECT_FLOAT_EQ(ford->GetOpacity(), 1.0f);
  // A marker refreshed under a filter keeps to it.
  map->SetFilterGroup(2);
  manager->Changed(Location("Ford"));
  EXPECT_FLOAT_EQ(ford->GetOpacity(), 0.0f);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("opacity=0.000 state=\"UILOC UILocation, Ford\""), std::string::npos) << dump;
}

TEST_F(LocationMapGameTest, ThePresenterStretchesTheMinimapBetweenTheCornersAndPlacesItsWaypoints) {
  auto* presenter = Widget<MapPresenter>("Minimap");
  ASSERT_NE(presenter, nullptr);
  ASSERT_NE(presenter->GetMapImage(), nullptr);
  engine::HostCallLog().Clear();
  presenter->SetMap("Data/Maps/Oval/oval_minimap.dds", 512.0f, 512.0f, 384.0f, -1.0f, -1.0f, 40000.0f);
  presenter->SetMap("Data/Maps/Oval/oval_minimap.dds", 512.0f, 512.0f, 384.0f, -1.0f, -1.0f, 40000.0f);
  const auto& entries = engine::HostCallLog().Entries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(),
                       "ILevel::LoadUITexture MinimapTexture Data/Maps/Oval/oval_minimap.dds 512x512"),
            1);
  EXPECT_TRUE(Module()->IsUITextureLoaded(MapPresenter::kMinimapTexture));
  EXPECT_STREQ(presenter->GetMapImage()->GetTexture(), MapPresenter::kMinimapTexture);
  // The Oval's terrain is 500 m by 560 m; the corners are the level's two.
  EXPECT_FLOAT_EQ(presenter->GetTerrainSize().x, 50000.0f);
  EXPECT_FLOAT_EQ(presenter->GetTerrainSize().z, 56000.0f);
  EXPECT_EQ(MapPresenter::GetWorldBounds().minimum, vec3(-10000.0f, 0.0f, -10000.0f));
  EXPECT_EQ(MapPresenter::GetWorldBounds().extent, vec3(40000.0f, 500.0f, 40000.0f));
  EXPECT_FALSE(Module()->GetObjectByName("NorthEast")->IsActiveOnModule());
  // Zoom: half the picture per zoomed world unit, the world's width the terrain's.
  presenter->SetZoom(2.0f);
  EXPECT_FLOAT_EQ(presenter->GetScaleX(), 400.0f / 100000.0f * 0.5f);
  EXPECT_FLOAT_EQ(presenter->GetScaleZ(), 400.0f / 80000.0f * 0.5f);

  // Opened, the presenter shows the waypoints where their locations stand.
  presenter->Show();
  Frames(1);
  EXPECT_EQ(presenter->GetPlacedMarkers().size(), 4u);
  const auto coords = presenter->GetMapImage()->GetTextureCoords();
  EXPECT_FLOAT_EQ(coords[0], 0.125f);
  EXPECT_FLOAT_EQ(coords[1], 0.0f);
  EXPECT_FLOAT_EQ(coords[2], 0.875f);
  EXPECT_FLOAT_EQ(coords[3], 1.0f);
  const UILocation* camp = presenter->FindMarker(Location("Camp"));
  const UILocation* post = presenter->FindMarker(Location("Post"));
  ASSERT_TRUE(camp && post);
  EXPECT_EQ(camp->GetRelativePos(), vec3(100.0f - 20.0f, 100.0f - 20.0f, 0.0f));
  EXPECT_EQ(post->GetRelativePos(), vec3(200.0f - 20.0f, 400.0f - 20.0f, 0.0f));
  // Post points west: its icon turns a quarter back.
  EXPECT_FLOAT_EQ(post->GetIcon()->GetRotation(), -90.0f);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_NE(dump.find("MapWaypoint \"DUMMY_LOCATION\" visible=1 frame=- time=0.000 pos=(880.0,480.0)"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("rotation=-90.00"), std::string::npos) << dump;
  // The dump names the stretch of the level between the two corners.
  EXPECT_NE(dump.find("MapPresenter \"Minimap\" visible=1"), std::string::npos) << dump;
  EXPECT_NE(dump.find("state=\"area=(-10000,-10000)-(30000,30000)\""), std::string::npos) << dump;
}

TEST_F(LocationMapGameTest, ADeletedMapLeavesTheManagerWithItsMarkers) {
  auto* map = Widget<UILocationMap>("Objectives");
  auto* presenter = Widget<MapPresenter>("Minimap");
  ASSERT_TRUE(map && presenter);
  map->Show();
  presenter->Show();
  ASSERT_EQ(map->GetMarkers().size(), 4u);
  const int markerId = map->GetMarkers().front()->GetID();
  map->DeleteThisRecursive();
  presenter->DeleteThisRecursive();
  Frames(1);
  EXPECT_TRUE(manager->registered.empty());
  EXPECT_TRUE(manager->active.empty());
  EXPECT_EQ(Module()->GetUIScreen(fadeId)->GetElementByObjectId(markerId), nullptr);
  // Told later, the manager has no map left to tell.
  manager->Changed(Location("Camp"));
  manager->Removed(Location("Camp"));
}

}  // namespace
}  // namespace widget_test
