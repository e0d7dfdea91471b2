#pragma once
// The effect manager: effects made from loaded effect files, placed in the
// world, with a text and a colour. The headless engine draws none of them; it
// keeps each live effect's last state so tests can see what was asked.

#include <map>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

class IFXManager {
 public:
  struct SEffect {
    int fileHandle = 0;
    std::wstring text;
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    vec3 position;
    vec3 scale{1.0f, 1.0f, 1.0f};
    vec3 up{0.0f, 1.0f, 0.0f};  // which way a text stands
    vec3 direction{0.0f, 0.0f, 1.0f};  // which way a quad's length runs
    int upSets = 0;
    float value = 0.0f;  // the single setting effects use for their strength
    bool visible = true;
    int visibleSets = 0;
    int textSets = 0;
    int colourSets = 0;
    int positionSets = 0;
    int scaleSets = 0;
    int valueSets = 0;
    int parentId = 0;  // the object the effect rides on, 0 for none
  };

  // A new effect of the loaded file; 0 for file handle 0. The three words and
  // the slot ride along for the renderer the stand-in does not have.
  int CreateEffect(int fileHandle, int word1, int word2, int word3, int slot);
  void RemoveEffect(int effect);
  void SetText(int effect, const wchar_t* text);
  void SetColour(int effect, float red, float green, float blue, float alpha);
  void SetPosition(int effect, const vec3& position, int word1, int word2);
  void SetScale(int effect, const vec3& scale);
  void SetUpDirection(int effect, const vec3& up);
  void SetDirection(int effect, const vec3& direction);
  void SetValue(int effect, float value);
  // Shows or hides the effect; it keeps its state while hidden.
  void SetVisible(int effect, bool visible);
  // The effect rides on the object (by its id) from now on; 0 frees it.
  void AttachEffect(int effect, int objectId);

  // Null for an effect that was never made or has been removed.
  const SEffect* FindEffect(int effect) const;
  int GetEffectCount() const { return static_cast<int>(effects_.size()); }
  // Drops every effect and attached instance; handles are not reused, so one
  // kept from before answers nothing.
  void Clear();
  void Reset();

  // Effect instances attached to an object (by its id), made from an emitter
  // and a particle definition; they start enabled. Each answers a handle, 0
  // when either id is 0.
  struct SAttached {
    int objectId = 0;
    int emitterId = 0;
    int particleId = 0;
    bool enabled = true;
    int element = -1;  // the object's mesh element, -1 for the object as a whole
    bool once = false;  // emits one burst and is done (a splash)
    // Placement in the object's frame, as last asked.
    vec3 position;
    vec3 direction;
    vec3 up;
    int placements = 0;
    float sizes[2] = {1.0f, 1.0f};
    float emissionRate = 1.0f;
    vec3 scale{1.0f, 1.0f, 1.0f};
    float parameter = 0.0f;
    int resets = 0;
    // Instances of a sequence template carry its handle (the two ids are
    // then 0); the position is relative to the parent object, or in the
    // world for an instance without one.
    int sequenceId = 0;
    bool emitting = true;
    int emitStarts = 0;  // off-to-on changes of the emit switch
    float importance = 0.0f;
    std::map<std::string, float> values;  // named settings ("rate", "speed", ...) as last set
    struct SStripPiece {
      vec3 left;
      vec3 right;
      float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
      bool broken = false;  // the piece starts a new strip
    };
    std::vector<SStripPiece> strip;
  };
  int CreateAttached(int objectId, int emitterId, int particleId);
  int CreateAttachedOnElement(int objectId, int element, int emitterId, int particleId);
  void EnableAttached(int handle, bool enable);
  // The instance plays one burst of its emitter, not a loop.
  void SetAttachedOnce(int handle);
  void PlaceAttached(int handle, const vec3& position, const vec3& direction, const vec3& up);
  void SetAttachedSizes(int handle, float first, float second);
  void SetAttachedEmissionRate(int handle, float rate);
  void SetAttachedScale(int handle, const vec3& scale);
  void SetAttachedParameter(int handle, float value);
  // Starts the instance's emission over (the particles it has out vanish).
  void ResetAttached(int handle);
  // Every instance attached to the object starts over.
  void ResetAttachedTo(int objectId);
  void ReleaseAttached(int handle);
  void ReleaseAttachedTo(int objectId);
  // After a game is loaded: every instance starts over where its owner now
  // stands, so nothing keeps emitting from where the level was before.
  void RefreshEffects();
  int GetRefreshCount() const { return refreshes_; }
  const SAttached* FindAttached(int handle) const;
  int CountAttachedTo(int objectId) const;
  // The emit switch: an enabled instance emits only while it is on.
  void SetAttachedEmitting(int handle, bool emit);
  // Particles less important than this are left out first under load.
  void SetAttachedImportance(int handle, float threshold);
  void SetAttachedValue(int handle, const char* name, float value);
  // Moves the instance, relative to its parent; its direction stays.
  void SetAttachedPosition(int handle, const vec3& position);
  // The next piece of a strip emitter (wheel trails).
  void AddAttachedStripPiece(int handle, const vec3& left, const vec3& right, const float* colour, bool broken);

  // Effect templates: emitter, particle and sequence definitions read from
  // effect files, looked for as named and then under "Data/Fx/". A file the
  // file system does not hold loads as 0, so a missing effect never shows
  // and never fails. Loading a path again answers the same handle and
  // counts one more use; the last release forgets the template.
  struct STemplate {
    std::string path;
    int uses = 0;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int colourSets = 0;
    std::map<std::string, float> values;  // named settings ("angle", "intensity", ...) as last set
  };
  int LoadTemplate(const char* path);
  // Whether the effect loaders would find the file (as named, or under
  // "Data/Fx/").
  static bool EffectFileExists(const std::string& path);
  void ReleaseTemplate(int handle);
  // The colour every instance made from the template is tinted with.
  void SetTemplateColour(int handle, const float* rgba);
  void SetTemplateValue(int handle, const char* name, float value);
  const STemplate* FindTemplate(int handle) const;
  // The handle a path is loaded under, 0 when it is not.
  int FindTemplateHandle(const char* path) const;
  int GetTemplateCount() const { return static_cast<int>(templates_.size()); }
  // Every path a load asked for, found or not, in the order asked.
  // The newest template requests, at most kRequestLogCapacity of them.
  static constexpr size_t kRequestLogCapacity = size_t{1} << 14;
  const std::vector<std::string>& GetTemplateRequests() const { return templateRequests_; }
  void ClearTemplateRequests() { templateRequests_.clear(); }
  // An instance of a sequence template, parented to the object (0: none) at
  // a position relative to it (null: at the parent's origin); it starts
  // enabled and emitting. 0 for a template that is not loaded.
  int CreateSequence(int templateHandle, int parentId, const vec3* position);
  // A sequence played once at a world point. The stand-in keeps the
  // instance until it is released, so tests can see it was played.
  int PlaySequenceAt(int templateHandle, const vec3& position);
  int CountInstancesOf(int templateHandle) const;

  // The level's trail points of one route ("<level>_<route>.trails"): the
  // path asked last, and whether the file system held it.
  bool LoadTrails(const char* path);
  const std::string& GetTrailsPath() const { return trailsPath_; }
  bool AreTrailsLoaded() const { return trailsLoaded_; }

  // The wheel-trail switch (on unless switched off) and the point trails are
  // kept around, the local player's vehicle.
  void SetWheelTrailsEnabled(bool on) { wheelTrails_ = on; }
  bool GetWheelTrailsEnabled() const { return wheelTrails_; }
  void SetTrailFocus(const vec3& position) { trailFocus_ = position; ++trailFocusSets_; }
  const vec3& GetTrailFocus() const { return trailFocus_; }
  int GetTrailFocusSets() const { return trailFocusSets_; }

  // Tyre tracks: textured strips laid on the ground point by point. A track
  // that ended stays on the ground (it is kept for the tests) but takes no
  // more points. The manager outlives levels and racers lay tracks all race,
  // so a track keeps its newest kMaxTrackPoints and only the newest
  // kMaxEndedTracks ended ones stay: what is kept no longer grows with every
  // race and level.
  static constexpr size_t kMaxTrackPoints = 512;
  static constexpr size_t kMaxEndedTracks = 128;
  struct STrackPoint {
    vec3 position;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int material = -1;  // of the surface the point lies on, -1 for none
  };
  struct STrack {
    std::string texture;
    int segments = 0;
    int fade = 0;
    float widths[3] = {0.0f, 0.0f, 0.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<STrackPoint> points;
    bool ended = false;
  };
  // A new track; its id is never 0 nor -1, and never reused until Reset.
  int CreateTrack(const char* texture, int segments, int fade);
  void SetTrackWidths(int track, float first, float second, float third);
  // The colour the next appended points take.
  void SetTrackColour(int track, float red, float green, float blue, float alpha);
  void AppendTrackPoint(int track, const vec3& position, int material);
  void EndTrack(int track);
  const STrack* FindTrack(int track) const;
  int GetTrackCount() const { return static_cast<int>(tracks_.size()); }
  int CountOpenTracks() const;

  // Decals: a textured quad laid at a point, facing along a normal. Ids are
  // never 0 nor -1, and never reused until Reset.
  struct SDecal {
    std::string texture;
    float width = 0.0f, height = 0.0f;
    float parameters[3] = {0.0f, 0.0f, 0.0f};
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    vec3 position;
    vec3 normal;
    int placements = 0;
  };
  int CreateDecal(const char* texture, float width, float height, const float parameters[3], const float colour[4]);
  void PlaceDecal(int decal, const vec3& position, const vec3& normal);
  void RemoveDecal(int decal);
  // Null for a decal never made or removed.
  const SDecal* FindDecal(int decal) const;
  int GetDecalCount() const { return static_cast<int>(decals_.size()); }

 private:
  SEffect* Find(int effect);

  std::map<int, SEffect> effects_;
  int nextEffect_ = 1;
  std::map<int, SAttached> attached_;
  int refreshes_ = 0;
  int nextAttached_ = 1;
  std::map<int, STrack> tracks_;
  size_t endedTracks_ = 0;
  int nextTrack_ = 1;
  std::map<int, SDecal> decals_;
  int nextDecal_ = 1;
  std::map<int, STemplate> templates_;
  int nextTemplate_ = 1;
  std::vector<std::string> templateRequests_;
  std::string trailsPath_;
  bool trailsLoaded_ = false;
  bool wheelTrails_ = true;
  vec3 trailFocus_;
  int trailFocusSets_ = 0;
};

namespace engine {
IFXManager& FXManager();
}

#pragma GCC visibility pop
