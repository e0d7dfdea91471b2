#pragma once
// The race game booted through the engine with a track level: the level file
// is written into the test's data folder with the test module, and the race
// parts not in the game yet are served by the doubles under the class names
// the sensors ask for.

#include <string>

#include "TrackTestClasses.h"
#include "race/Track/Sensors/ArenaGateSensor.h"
#include "race/Track/Sensors/GateSensors.h"
#include "tests/race/Modules/LevelModuleFixture.h"

namespace track_test {

class TrackSensorFixture : public kelvo_test::LevelModuleFixture {
 protected:
  void SetUp() override {
    LevelModuleFixture::SetUp();
    TrackLog().clear();
    sensor_Gate::ResetShared();
    sensor_ArenaGate::ResetShared();
  }
  void TearDown() override {
    sensor_Gate::ResetShared();
    sensor_ArenaGate::ResetShared();
    LevelModuleFixture::TearDown();
  }

  // The race mode, the replay and the appear action as the game asks for them.
  void ServeRace() {
    names.names["GameModeKelvoSimpleRace"] = &TrackTestRaceMode::s_RTTI;
    names.names["Replay"] = &TrackTestReplay::s_RTTI;
    names.names["act_Appear"] = &TrackTestAppear::s_RTTI;
  }

  // A level "Data/Maps/<name>/..." of the test module holding the objects.
  void WriteTrack(const std::string& name, const std::string& objects) {
    const std::string level = "Data/Maps/" + name + "/" + name + ".exp";
    WriteDataFile(level,
                  "!module(s)\n!object(s, s)\n!float(s, f)\n!int(s, i)\n!bool(s, i)\n!text(s, s)\n!enum(s, s)\n"
                  "!ref(s, s)\n!vec3(s, v3)\n!position(v3)\n!scale(v3)\n!forward(v3)\n"
                  "module(\"TrackTestModule\") {\n}\n" +
                      objects);
    WriteDataFile("Data/Maps/" + name + "/" + name + "_StartProp.scr",
                  "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"" + name +
                      "\")\nIndex(1)\nLevelMap(\"" + level + "\") {\n  MapId(1)\n  SubmapId(0)\n}\n");
  }

  BrimelModule* BootTrack(const std::string& name, const std::string& objects) {
    WriteTrack(name, objects);
    return BootWithLevel(name);
  }

  static TrackTestRaceMode* RaceMode() {
    BrimelModule* module = Module();
    return module ? dynamic_cast<TrackTestRaceMode*>(module->GetCurrentGameMode()) : nullptr;
  }

  template <typename T>
  static T* Find(const char* name) {
    BrimelModule* module = Module();
    return module ? dynamic_cast<T*>(module->GetObjectByName(name)) : nullptr;
  }

  // Puts the racer somewhere and lets the sensors check there.
  void MoveAndRun(TrackTestRacer* racer, const vec3& position, double seconds = 0.3) {
    racer->SetWorldPosition(position);
    Seconds(seconds);
  }
};

}  // namespace track_test
