// The level's movie player: movies play on the level clock, several at a
// time, each under its own handle, and report their start and end to the
// object that asked and to the level.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/ConfigScriptParser.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_media.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/filesystem/crash_log.h"

namespace {

void LogMovie(const std::string& entry) { engine::HostCallLog().Add("ILevel::" + entry); }

// Only a live object is told: the engine holds the movie by its address.
int LiveObjectIdOf(void* movie) {
  if (!movie) return 0;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (static_cast<void*>(object) == movie) return object->GetID();
  }
  return 0;
}

IGSObject* LiveMovieObject(int id) { return id ? engine::ObjectManager().FindObjectByID(id) : nullptr; }

// Level files are outside input: a length must be a finite, sane number of seconds.
constexpr float kMaxMovieSeconds = 24.0f * 3600.0f;

// Which saved films hold the game, one bool per film in the list's order.
// A block of its own after the list, so saves from before it still load
// (they hold nothing).
constexpr int kMovieHoldsChunkId = 0x4D48;

}  // namespace

int CLevelMedia::MoviePlay(const char* name, bool loop, bool useLevelTrack, void* movie, float startTime,
                           float endTime, float speed, bool isIntro) {
  (void)isIntro;
  if (!name || !*name) return 0;
  const float length = MovieGetLength(name);
  const float from = std::max(startTime, 0.0f);
  const float to = endTime > from ? std::min(endTime, length) : length;
  const float rate = speed > 0.0f ? speed : 1.0f;
  const double ends = GetLevelTime() + std::max(0.0, static_cast<double>(to - from) / rate);
  LogMovie(std::string("MoviePlay ") + name);
  // The same movie asked again starts over under its handle; it has started already.
  for (SPlayingMovie& playing : movies_) {
    if (playing.name != name) continue;
    playing.loop = loop;
    playing.endTime = ends;
    return playing.handle;
  }
  SPlayingMovie playing;
  playing.handle = nextMovieHandle_++;
  playing.name = name;
  playing.loop = loop;
  playing.levelTrack = useLevelTrack;
  playing.movie = movie;
  playing.movieId = LiveObjectIdOf(movie);
  playing.endTime = ends;
  // A looping film never ends by itself, and a network game goes on for
  // the other machines: neither can stop the game.
  playing.holdsLogic = !movieLevelLogic_ && !loop && !engine::Network().IsNetGame();
  movies_.push_back(playing);
  WatchMovies(true);
  if (playing.holdsLogic) HoldLogic(true);
  ReportMovieStart(playing);
  return playing.handle;
}

void CLevelMedia::ReportMovieStart(const SPlayingMovie& playing) {
  if (IGSObject* object = LiveMovieObject(playing.movieId)) object->OnStartMovie();
  OnMovieStarted(playing.movie);
  if (playing.levelTrack) OnMovieViewChange(false);
}

int CLevelMedia::MovieFind(const char* name) const {
  if (!name) return 0;
  for (const SPlayingMovie& playing : movies_) {
    if (playing.name == name) return playing.handle;
  }
  return 0;
}

void CLevelMedia::MovieStop(int handle, bool toEnd) {
  (void)toEnd;
  LogMovie("MovieStop " + std::to_string(handle));
  for (size_t i = 0; i < movies_.size(); ++i) {
    if (movies_[i].handle == handle) return EndMovie(i);
  }
}

void CLevelMedia::MovieStopAll(bool flag) {
  (void)flag;
  LogMovie("MovieStopAll");
  while (!movies_.empty()) EndMovie(movies_.size() - 1);
}

// The entry leaves the list before anyone hears of the end: an end report
// may well play the next movie.
void CLevelMedia::EndMovie(size_t index) {
  const SPlayingMovie ended = movies_[index];
  // A film stopped early leaves its carried models where it ends them.
  CarryModels(ended, ended.endTime);
  movies_.erase(movies_.begin() + static_cast<std::ptrdiff_t>(index));
  if (movies_.empty()) WatchMovies(false);
  // The game goes on before anyone hears of the end, so what the end sets
  // going runs in a running game.
  if (ended.holdsLogic &&
      std::none_of(movies_.begin(), movies_.end(), [](const SPlayingMovie& other) { return other.holdsLogic; })) {
    movieLevelLogic_ = true;
    HoldLogic(false);
  }
  if (IGSObject* object = LiveMovieObject(ended.movieId)) object->OnEndMovie();
  if (ended.levelTrack) OnMovieViewChange(true);
  OnMovieEnded(ended.movie);
}

void CLevelMedia::CarryModels(const SPlayingMovie& playing, double now) const {
  const SMovieDescription* description = FindMovieDescription(playing.name.c_str());
  const auto* level = dynamic_cast<const ILevel*>(this);
  if (!description || description->carries.empty() || !level) return;
  const double left = playing.endTime - now;
  double t = description->length > 0.0f ? 1.0 - left / description->length : 1.0;
  t = std::clamp(t, 0.0, 1.0);
  for (const SMovieCarry& carry : description->carries) {
    auto* object = dynamic_cast<IControlObject*>(level->GetObjectByName(carry.model.c_str()));
    if (!object) continue;
    object->SetWorldPosition(carry.from + (carry.to - carry.from) * static_cast<float>(t));
  }
}

void CLevelMedia::UpdateMovies() {
  const double now = GetLevelTime();
  for (const SPlayingMovie& playing : movies_) CarryModels(playing, now);
  for (size_t i = 0; i < movies_.size();) {
    if (!movies_[i].loop && now >= movies_[i].endTime) {
      EndMovie(i);
      i = 0;  // the reports may have changed the list
      continue;
    }
    ++i;
  }
}

void CLevelMedia::HoldLogic(bool hold) {
  CFrameLoop& loop = engine::FrameLoop();
  // A level standing still behind its loading screen keeps its film where
  // it stands too, and the screen's own road runs meanwhile.
  if (hold && !holdingLogic_) {
    loop.HoldLogic([this] { RunHeldFrame(); },
                   [this] {
                     const auto* level = dynamic_cast<const ILevel*>(this);
                     return !level || !level->StandsStill();
                   });
  }
  if (!hold && holdingLogic_) loop.ReleaseLogic();
  holdingLogic_ = hold;
}

void CLevelMedia::RunHeldFrame() {
  const double step = engine::FrameLoop().GetStep();
  const double now = GetLevelTime();
  for (SPlayingMovie& playing : movies_) {
    playing.endTime -= step;
    // Steps taken off one by one leave a film that fits whole steps a hair
    // short of its end: it ends on the step it fills, as on a running clock.
    if (playing.endTime - now < 1e-9) playing.endTime = now;
  }
  UpdateMovies();
}

void CLevelMedia::WatchMovies(bool watch) {
  CFrameLoop& loop = engine::FrameLoop();
  const bool watching = movieHook_ && loop.HasStageHook(movieHook_);
  if (watch && !watching) {
    movieHook_ = loop.AddStageHook(EFrameStage::ObjectUpdates, [this] { UpdateMovies(); });
  } else if (!watch && watching) {
    loop.RemoveStageHook(movieHook_);
    movieHook_ = 0;
  }
}

const std::string& CLevelMedia::GetPlayingMovie() const {
  static const std::string kNone;
  return movies_.empty() ? kNone : movies_.back().name;
}

void CLevelMedia::MovieSaveState(ISGChunk* chunk) const {
  if (!chunk) return;
  const double now = GetLevelTime();
  chunk->WriteInt(static_cast<int32_t>(movies_.size()));
  for (const SPlayingMovie& playing : movies_) {
    chunk->WriteString(playing.name.c_str());
    chunk->WriteBool(playing.loop);
    chunk->WriteBool(playing.levelTrack);
    chunk->WriteInt(playing.handle);
    chunk->WriteInt(playing.movieId);
    chunk->WriteFloat(static_cast<float>(std::max(0.0, playing.endTime - now)));
  }
  std::unique_ptr<ISGChunk> holds(chunk->CreateChunk(kMovieHoldsChunkId));
  if (!holds) return;
  for (const SPlayingMovie& playing : movies_) holds->WriteBool(playing.holdsLogic);
}

// False when the block is there but does not fit the list read before it.
bool CLevelMedia::ReadMovieHolds(ISGChunk* chunk, std::vector<SPlayingMovie>& loaded) {
  std::unique_ptr<ISGChunk> holds(chunk->OpenChunk());
  if (!holds) return !chunk->Failed();
  if (holds->GetID() != kMovieHoldsChunkId) return false;
  for (SPlayingMovie& playing : loaded) playing.holdsLogic = holds->ReadBool();
  if (holds->Failed() || holds->DataRemaining() > 0) return false;
  // A network game goes on for the other machines, whatever the save says.
  if (engine::Network().IsNetGame()) {
    for (SPlayingMovie& playing : loaded) playing.holdsLogic = false;
  }
  return true;
}

bool CLevelMedia::MovieLoadState(ISGChunk* chunk) {
  if (!chunk) return false;
  // Each entry: string, two bools, two ints and a float.
  const int count = chunk->ReadCount(ESGValue::Float);
  std::vector<SPlayingMovie> loaded;
  const double now = GetLevelTime();
  for (int i = 0; i < count && !chunk->Failed(); ++i) {
    SPlayingMovie playing;
    playing.name = chunk->ReadString();
    playing.loop = chunk->ReadBool();
    playing.levelTrack = chunk->ReadBool();
    playing.handle = chunk->ReadInt();
    playing.movieId = chunk->ReadInt();
    const float left = chunk->ReadFloat();
    if (playing.name.empty() || playing.handle <= 0 || !std::isfinite(left) || left < 0.0f) return false;
    IGSObject* object = LiveMovieObject(playing.movieId);
    playing.movie = object;
    if (!object) playing.movieId = 0;
    playing.endTime = now + left;
    loaded.push_back(playing);
  }
  if (chunk->Failed() || !ReadMovieHolds(chunk, loaded)) return false;
  movies_ = std::move(loaded);
  for (const SPlayingMovie& playing : movies_) nextMovieHandle_ = std::max(nextMovieHandle_, playing.handle + 1);
  WatchMovies(!movies_.empty());
  // A save made while a film stood the game still stands it still again:
  // the loaded frame goes on only as that film ends, as it would have.
  const bool holds =
      std::any_of(movies_.begin(), movies_.end(), [](const SPlayingMovie& playing) { return playing.holdsLogic; });
  if (holds) movieLevelLogic_ = false;
  HoldLogic(holds);
  return true;
}

bool CLevelMedia::ReadMovieKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source) {
  const auto* name = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  const auto* length = dynamic_cast<const CWVPARSE_FLOAT*>(keyword.Param(1));
  if (!name || name->ansi.empty() || !length || !std::isfinite(length->value) || length->value < 0.0f ||
      length->value > kMaxMovieSeconds) {
    CrashLogWarning("[LoadLevel] %s: bad movie\n", source.c_str());
    return false;
  }
  SMovieDescription description;
  description.name = name->ansi;
  description.length = length->value;
  for (const CWVPARSE_KEYWORD* line = keyword.child; line; line = line->next) {
    const auto* model = dynamic_cast<const CWVPARSE_STRING*>(line->Param(0));
    if (model && std::strcmp(line->name, "carry") == 0) {
      const auto* from = dynamic_cast<const CWVPARSE_VEC3*>(line->Param(1));
      const auto* to = dynamic_cast<const CWVPARSE_VEC3*>(line->Param(2));
      const bool finite = from && to && std::all_of(from->value, from->value + 3, [](float v) { return std::isfinite(v); }) &&
                          std::all_of(to->value, to->value + 3, [](float v) { return std::isfinite(v); });
      if (!finite) {
        CrashLogWarning("[LoadLevel] %s: bad carry in movie %s\n", source.c_str(), description.name.c_str());
        return false;
      }
      description.carries.push_back({model->ansi, vec3(from->value[0], from->value[1], from->value[2]),
                                     vec3(to->value[0], to->value[1], to->value[2])});
      description.models.push_back(model->ansi);
      continue;
    }
    if (std::strcmp(line->name, "model") != 0 || !model) {
      CrashLogWarning("[LoadLevel] %s: bad line in movie %s\n", source.c_str(), description.name.c_str());
      return false;
    }
    description.models.push_back(model->ansi);
  }
  std::erase_if(movieDescriptions_, [&](const SMovieDescription& d) { return d.name == description.name; });
  movieDescriptions_.push_back(std::move(description));
  return true;
}

std::vector<std::string> CLevelMedia::CarriedMovieModels() const {
  std::vector<std::string> names;
  for (const SMovieDescription& description : movieDescriptions_) {
    for (const SMovieCarry& carry : description.carries) names.push_back(carry.model);
  }
  return names;
}

const CLevelMedia::SMovieDescription* CLevelMedia::FindMovieDescription(const char* name) const {
  if (!name) return nullptr;
  for (const SMovieDescription& description : movieDescriptions_) {
    if (description.name == name) return &description;
  }
  return nullptr;
}

void CLevelMedia::HSMSetParams(float radius, float radiusMul) {
  hsmRadius_ = radius;
  hsmRadiusMul_ = radiusMul;
  LogMovie("HSMSetParams " + std::to_string(radius) + " " + std::to_string(radiusMul));
}

uint32_t CLevelMedia::GetAbsoluteTickCount() const {
  const double ms = std::round(engine::Tools().GetTime() * 1000.0);
  return ms > 0.0 ? static_cast<uint32_t>(static_cast<uint64_t>(ms)) : 0u;
}
