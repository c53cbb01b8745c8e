#pragma once
// Scenes and templates are JSON files (format in docs/scene-format.md). The
// loader creates their objects and components, reads component fields, expands
// board rows into tile objects and resolves references. Errors name the file
// and the JSON path; the faulty object, component or field is left out and the
// rest loads.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FieldReader.h"

namespace qs {

class World;
class GameObject;

// An object template: a parsed object entry that can be created many times.
class Template {
 public:
  Template(std::string name, std::string file, nlohmann::json data)
      : name_(std::move(name)), file_(std::move(file)), data_(std::move(data)) {}
  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  const nlohmann::json& data() const { return data_; }

 private:
  std::string name_, file_;
  nlohmann::json data_;
};

namespace SceneLoader {
// Creates the scene's objects in the world (within the world's creation batch).
bool LoadSceneFile(World& world, const std::string& path);
// The same, but a file that cannot be used at all (unreadable, not JSON, not
// a scene) is not logged: its one-line reason goes to problem instead.
bool LoadSceneFile(World& world, const std::string& path, std::string& problem);
bool LoadSceneText(World& world, const std::string& text, const std::string& fileLabel);
// assets/templates/<name>.json, parsed once and cached. nullptr (and an error line) on failure.
TemplateRef LoadTemplate(const std::string& assetsDir, const std::string& name);
// A template from text (tests and tools).
TemplateRef TemplateFromText(const std::string& name, const std::string& text);
void ClearTemplateCache();
// Creates the template's objects under parent (or at the scene root): Awake
// and OnEnable run before it returns. nullptr for a null template.
GameObject* Instantiate(World& world, const TemplateRef& t, GameObject* parent = nullptr);
// Reads fields onto an existing component (the command line's --set); unknown
// fields are errors there.
bool ApplyFields(Component& c, const nlohmann::json& fields, const std::string& label);
}  // namespace SceneLoader

}  // namespace qs
