// Every file a race car may load during a race, listed up front so the
// engine can load them before the start. The list is the same for every race
// car: both the player's and the AI's variants, and every driver, slot and
// vehicle of the garage.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "race/RaceCar/RaceCar.h"

namespace race_car_resources {

// Builds the list of file names a race car can need, by appending strings to a vector the caller
// owns. GetResourcesUsed starts with the base class's list, then adds the fixed tables, the names
// built from a stem plus a suffix or number, and the wheel trail files. AppendGarageResources
// works apart from it on the garage data handed to it, turning drivers, slots and vehicles into
// mesh entries that carry their skins after ";skins=". Entries go in through Add, which does not
// look for repeats.
const char* const kFixedEffects[] = {
    "ai_bum_sequence.fx", "blue_baloon_explode_sequence.fx", "CarCrash_sequence.fx", "FlyingCarFragments2_emiter.fx",
    "FlyingCarFragments2_particle.fx", "FlyingCarFragments1_emiter.fx", "FlyingCarFragments1_particle.fx",
    "Smoke_Dirt.dds", "Smoke_Dirt_emiter.fx", "Smoke_Dirt_particle.fx", "Smoke_Dirt_particleBLEND.mat",
    "off_pipefire_trial_emiter.fx", "off_pipefire_trial_particle.fx", "air_02.wav", "nitro_hud_full.wav",
    "nitro_full_speech.wav", "commentator_boost_gauge_full.wav", "nitro_hud_filling.wav", "firering.wav",
    "firering_boostfeat.wav", "hud_ace_play.wav", "available.wav", "MudSplates_on_level.ogg"};

// Stems only: GetResourcesUsed makes a particle and an emitter file name from each, so no
// extension belongs here.
const char* const kLevelDebris[] = {"am_debris_forest", "am_debris_mediterrenian", "am_derbis_dust_particle",
                                    "am_debris_mountains_flakes"};

const char* const kRiderAnimations[] = {"quad_male.anm",        "quad_male_01.scr",     "quad_male_02.scr",
                                        "quad_male_03.scr",     "quad_male_01_fpp.scr", "quad_male_02_fpp.scr",
                                        "quad_male_03_fpp.scr"};

// Each name doubles as the stem of a sound file, so "SNIPER" is listed as "SNIPER.wav".
const char* const kBoostFeats[] = {"MONSTER_MTX", "TERMINATOR",     "SWEET_REVENGE",   "LOOKING_DOWN_ON_THEM",
                                   "BOOST_MANIAC", "PUNCH_BAG",     "SNAIL",           "SMASH_MASTER",
                                   "SNIPER",       "ANTI_AIR",      "PRO",             "SLIDER",
                                   "WHEELIE",      "FRONT_FLIP",    "BACK_FLIP",       "FREESTYLE_FLIP",
                                   "WHIP",         "PERFECT_LANDING", "TRICK_COMBO_X2", "TRICK_COMBO_X3",
                                   "MULTI_TRICK_COMBO"};

const char* const kFixedSounds[] = {
    "zephy_screen.wav", "overtake_opponent.wav", "gearshift.wav", "highlight.wav", "click.wav",
    "loading_screen_whoosh_down.wav", "loading_screen_whoosh_left.wav", "loading_screen_whoosh_right.wav",
    "zephy_menu_hit_up_down_01.wav", "menu_up_01.wav", "menu_whoosh_01.wav", "menu_whoosh_02.wav",
    "hud_award_received_01.wav", "hud_award_screen_00.wav", "hud_experience_loop_00.wav", "KELVO_EXPERT.wav",
    "time_left.wav", "time_left_01.wav", "count_after_respawn.wav", "count_after_respawn_end.wav",
    "hud_flashing_stats_00.wav", "hud_position_info_00.wav", "hud_position_TRY_AGAIN.wav", "hud_position_2nd.wav",
    "hud_position_3nd.wav", "hud_position_WIN.wav", "commentator_you_second.wav", "commentator_you_third.wav",
    "commentator_you_won.wav", "commentator_try_again.wav", "RACE_RESULTS.wav", "MudSplates.wav",
    "RaceCarQuad_wind_after_jump.wav", "RaceCarQuad_jump.wav", "player_position_up.wav", "player_position_down.wav",
    "player_power_jump_voice.wav", "start_race_horns.wav", "finish_race_horns.wav", "next_lap.wav",
    "commentator_lap_three.wav", "commentator_lap_two.wav", "boost_change_00.wav", "boost_change_01.wav",
    "quadengine_gearshift.wav", "commentator_start_ready.wav", "commentator_get_ready.wav", "commentator_go.wav",
    "commentator_one.wav", "commentator_two.wav", "commentator_three.wav", "whoosh_tutorial_window_00.wav",
    "whoosh_tutorial_window_01.wav"};

void Add(qrv::vector<qrv::string>& list, const std::string& name) { list.push_back(qrv::string(name.c_str())); }

// The array length is deduced from the argument, so a table can grow without a count to update. It
// takes real arrays only; a plain pointer would not compile.
template <size_t N>
void AddAll(qrv::vector<qrv::string>& list, const char* const (&names)[N]) {
  for (const char* name : names) Add(list, name);
}

// Whether the comma-separated list holds the skin as a whole name: a skin
// that is only part of another ("red" in "darkred") is not yet listed.
bool ListsSkin(const std::string& skins, const std::string& skin) {
  size_t start = 0;
  // The test is <= so that an empty list, or the empty piece after a trailing comma, still gets
  // one comparison; find from the very end simply returns npos.
  while (start <= skins.size()) {
    const size_t end = skins.find(',', start);
    const size_t stop = end == std::string::npos ? skins.size() : end;
    // Compares one piece between commas with the whole name. For ",darkred,red" and "red" the
    // pieces start at 0, 1 and 9: the empty one and "darkred" fail, "red" matches.
    if (skins.compare(start, stop - start, skin) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace race_car_resources

void RaceCar::AppendGarageResources(const GarageResources& garage, qrv::vector<qrv::string>& resources) {
  using race_car_resources::Add;
  // One mesh with the skins gathered for it over all drivers. The skins string is empty or begins
  // with a comma, so it can be glued straight behind the two fixed skins.
  struct MeshSkins {
    std::string mesh;
    std::string skins;
  };
  std::vector<MeshSkins> meshes;
  for (const GarageResources::Driver& driver : garage.drivers) {
    // Index pairs into a driver's strings, mesh first and skin second: meshes 4 and 5 share skin
    // 6, mesh 7 has skin 8. The record must therefore hold strings up to index 8.
    const std::pair<int, int> pairs[3] = {{4, 6}, {5, 6}, {7, 8}};
    for (const auto& [meshIndex, skinIndex] : pairs) {
      const std::string& mesh = driver.strings[meshIndex];
      const std::string& skin = driver.strings[skinIndex];
      if (mesh.empty() || skin.empty()) continue;
      // A linear search keeps the meshes in the order they were first met, so the output order
      // follows the garage data.
      auto entry = std::find_if(meshes.begin(), meshes.end(), [&](const MeshSkins& m) { return m.mesh == mesh; });
      if (entry == meshes.end()) entry = meshes.insert(meshes.end(), MeshSkins{mesh, std::string()});
      // Drivers sharing a mesh add to one entry. Skins "red", "red" and "blue" on "a.msh" end as
      // "a.msh;skins=default,Ghost,red,blue".
      if (!race_car_resources::ListsSkin(entry->skins, skin)) entry->skins += "," + skin;
    }
  }
  for (const MeshSkins& entry : meshes) Add(resources, entry.mesh + ";skins=default,Ghost" + entry.skins);
  // Built once and used for every slot mesh, since any paint job may be put on any of them.
  // Without paint jobs it stays "default,Ghost".
  std::string paintSkins = "default,Ghost";
  for (const std::string& skin : garage.paintJobSkins) paintSkins += "," + skin;
  for (const auto& pair : garage.slotMeshes) {
    for (const std::string& mesh : pair) Add(resources, mesh + ";skins=" + paintSkins);
  }
  for (int index : garage.vehicleBaseMeshes) {
    // Guards the fallback to element 0 below, which needs at least one base mesh.
    if (garage.baseMeshes.empty()) continue;
    // An index outside the list falls back to the first mesh: with three base meshes, both -1 and
    // 3 give mesh 0.
    const bool inside = index >= 0 && index < static_cast<int>(garage.baseMeshes.size());
    Add(resources, garage.baseMeshes[inside ? static_cast<size_t>(index) : 0]);
  }
}

void RaceCar::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  using race_car_resources::Add;
  CarWithSounds::GetResourcesUsed(resources);
  race_car_resources::AddAll(resources, race_car_resources::kFixedEffects);
  for (const char* debris : race_car_resources::kLevelDebris) {
    // Passes over stems of two characters or fewer; the four in the table are all longer.
    if (std::string(debris).size() <= 2) continue;
    Add(resources, std::string(debris) + "_particle.fx");
    Add(resources, std::string(debris) + "_emiter.fx");
  }
  Add(resources, "driver_male_shadowcaster_noanim.msh;skins=default");
  Add(resources, "atv_default_shadow.msh;skins=default");
  // The garage data lists its drivers, slots and vehicles only once its
  // manager is in the game; without it those entries are left out.
  race_car_resources::AddAll(resources, race_car_resources::kRiderAnimations);
  for (const char* feat : race_car_resources::kBoostFeats) Add(resources, std::string(feat) + ".wav");
  race_car_resources::AddAll(resources, race_car_resources::kFixedSounds);
  // Both ends are included, so this gives player_letdown_00.wav to player_letdown_02.wav.
  for (int n = 0; n <= 2; ++n) Add(resources, "player_letdown_0" + std::to_string(n) + ".wav");
  // Numbers below ten get a leading zero to keep two digits: 9 gives "09" and 12 gives "12",
  // thirteen names in all.
  for (int n = 0; n <= 12; ++n) Add(resources, "player_excitement_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".wav");
  Add(resources, "playername.fx");
  Add(resources, "playername.mat");
  AddWheelTrailResources(resources);
}
