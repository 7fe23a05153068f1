#pragma once
#include <map>
#include <string>
#include <vector>

class LevelFiles;
class World;

// Builds a level from its JSON file into an empty world:
//   { "assets": { "colors": {...}, "curves": {...}, "textures": {...}, "renderTargets": {...},
//                 "meshes": {...}, "fonts": {...}, "sprites": {...}, "materials": {...} },
//     "templates": [ object, ... ],   // cloned at run time, never active
//     "objects":   [ object, ... ],   // the scene
//     "include":   [ "parts/track.json", ... ] }  // part files inside the level's folder
// A part file has the same shape without "include"; its assets, templates and objects join
// the level's (assets first, then objects, then fields), so references cross files freely.
//   object: { "name": "Runner", "tag": "Player", "layer": 3, "active": true,
//             "position": [x,y,z], "euler": [x,y,z], "scale": [x,y,z],
//             "spares": 12,   // copies made at load for clones (0..1000; children inherit)
//             "components": [ { "type": "PlayerMovement", "<field>": value, ... } ],
//             "children": [ object, ... ] }
// References are strings: "/Level/Runner" (scene path), "template:Closet/Door",
// "./Child" or "." or "../Sibling" (relative to the object holding the field),
// "asset:materials/gate". A component reference names the object that carries it.
//
// Every problem is one line "file: /json/pointer: expected X, found Y". On any problem nothing
// is kept: the caller discards the world. On success the creation hooks have run.
class LevelLoader {
 public:
  // texts: files (the level's or its parts', by the names the loader gives them) read from
  // there instead of the disk.
  bool Load(World& world, const std::string& file, const std::map<std::string, std::string>* texts = nullptr);
  // Parses text as if it were the file's contents (tests, fuzzing); file names the messages.
  bool LoadText(World& world, const std::string& text, const std::string& file,
                const std::string& folder);
  const std::vector<std::string>& Errors() const { return errors_; }
  // Every file the loads read goes through files (kept there, read once); none: the disk.
  void SetFiles(LevelFiles* files) { files_ = files; }

 private:
  std::vector<std::string> errors_;
  const std::map<std::string, std::string>* texts_ = nullptr;
  LevelFiles* files_ = nullptr;
};
