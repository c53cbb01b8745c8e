#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Files.h"
#include "engine/core/Grid.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qs {

using nlohmann::json;

namespace {

// Limits of what one scene or template may ask for (docs/scene-format.md).
// Real scenes are a few kilobytes, a few hundred objects and a handful of
// levels deep; past these a file is broken or hostile, and building it would
// exhaust the stack or the memory.
constexpr std::size_t kMaxFileBytes = std::size_t(8) << 20;
constexpr int kMaxObjectDepth = 64;    // children within children, templates counted
constexpr int kMaxTemplateDepth = 16;  // templates within templates
constexpr int kMaxObjectsPerLoad = 100000;
// A template built while the game plays (a letter, a popup) is a handful of
// objects; one that fans out through templates within templates is cut off
// here, for each instantiation with all it nests.
constexpr int kMaxObjectsPerInstantiation = 4096;
// However they come (loads, instantiations on every move), a scene holds at
// most this many objects; past it nothing more is built from data.
constexpr std::size_t kMaxSceneObjects = 100000;

// Reads a scene or template file: a regular file within the size limit. The
// reason for a failure goes to why.
bool ReadFile(const std::string& path, std::string& out, std::string& why) {
  ReadResult r = Files::ReadAllText(path, kMaxFileBytes);
  if (!r.Ok()) {
    why = r.status.message;
    return false;
  }
  out = std::move(r.text);
  return true;
}

bool ParseText(const std::string& text, const std::string& label, json& out, std::string* problem = nullptr) {
  try {
    out = json::parse(text);
    return true;
  } catch (const json::exception& e) {
    const std::string why = "Load error in " + label + ": not valid JSON (" + e.what() + ")";
    if (problem)
      *problem = why;
    else
      Log::Error(why);
    return false;
  }
}

// What one load has used so far, shared by the builders of its templates.
struct LoadBudget {
  int objects = 0;
  int limit = kMaxObjectsPerLoad;      // for this load or instantiation, all it nests included
  std::vector<std::string> templates;  // the templates being built, outermost first
  bool reportedTooMany = false;
};

class Builder {
 public:
  Builder(World& w, LoadContext& ctx, LoadBudget& budget) : world_(w), ctx_(ctx), budget_(budget) {}

  // depth counts objects within objects; templates within templates are
  // counted by the budget's template stack.
  GameObject* Build(const json& e, const std::string& path, GameObject* parent, int depth) {
    if (!e.is_object()) {
      ctx_.Error(path, "an object entry must be a JSON object, found " + DescribeJsonType(e));
      return nullptr;
    }
    if (depth >= kMaxObjectDepth) {
      ctx_.Error(path, "objects nest more than " + std::to_string(kMaxObjectDepth) + " levels deep");
      return nullptr;
    }
    if (budget_.objects >= budget_.limit) {
      if (!budget_.reportedTooMany)
        ctx_.Error(path, "more than " + std::to_string(budget_.limit) +
                             (budget_.limit == kMaxObjectsPerLoad ? " objects in one load"
                                                                  : " objects in one instantiation") +
                             ", templates within templates counted; the rest are left out");
      budget_.reportedTooMany = true;
      return nullptr;
    }
    if (world_.Objects().size() >= kMaxSceneObjects) {
      // Met again on every build from then on: said once for the scene.
      if (!budget_.reportedTooMany)
        Log::Once(LogLevel::Error, "scene-objects:" + world_.ActiveSceneName(),
                  "Load error in " + ctx_.file() + " at " + (path.empty() ? "/" : path) +
                      ": the scene already holds " + std::to_string(kMaxSceneObjects) +
                      " objects; nothing more is built from data");
      budget_.reportedTooMany = true;
      return nullptr;
    }
    GameObject* o = nullptr;
    if (auto t = e.find("template"); t != e.end()) {
      if (!t->is_string()) {
        ctx_.Error(path + "/template", "expected a template name");
        return nullptr;
      }
      const std::string name = t->get<std::string>();
      auto& stack = budget_.templates;
      if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
        ctx_.Error(path + "/template", "template \"" + name + "\" contains itself");
        return nullptr;
      }
      if (int(stack.size()) >= kMaxTemplateDepth) {
        ctx_.Error(path + "/template",
                   "templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep");
        return nullptr;
      }
      TemplateRef tpl = SceneLoader::LoadTemplate(world_.assetsDir, name);
      if (!tpl) {
        ctx_.Error(path + "/template", "template \"" + name + "\" could not be loaded");
        return nullptr;
      }
      LoadContext inner(tpl->file());
      inner.reportOnce = true;
      Builder b(world_, inner, budget_);
      stack.push_back(name);
      o = b.Build(tpl->data(), "", parent, depth);
      stack.pop_back();
      inner.RunResolvers();
      ctx_.created.insert(ctx_.created.end(), inner.created.begin(), inner.created.end());
      if (!o) return nullptr;
    } else {
      o = world_.CreateObject("GameObject", parent);
      ++budget_.objects;
      ctx_.created.push_back(o);
    }
    ApplyObjectFields(*o, e, path);
    if (auto c = e.find("components"); c != e.end()) {
      if (!c->is_array()) {
        ctx_.Error(path + "/components", "expected an array of components");
      } else {
        for (size_t i = 0; i < c->size(); ++i)
          AddComponent(*o, (*c)[i], path + "/components/" + std::to_string(i));
      }
    }
    if (auto ch = e.find("children"); ch != e.end()) {
      if (!ch->is_array()) {
        ctx_.Error(path + "/children", "expected an array of objects");
      } else {
        for (size_t i = 0; i < ch->size(); ++i)
          Build((*ch)[i], path + "/children/" + std::to_string(i), o, depth + 1);
      }
    }
    if (auto b = e.find("board"); b != e.end()) ExpandBoard(*o, *b, path + "/board", depth);
    return o;
  }

 private:
  void ApplyObjectFields(GameObject& o, const json& e, const std::string& path) {
    auto str = [&](const char* key, auto setter) {
      auto it = e.find(key);
      if (it == e.end()) return;
      if (it->is_string())
        setter(it->get<std::string>());
      else
        ctx_.Error(path + "/" + key, "expected text, found " + DescribeJsonType(*it));
    };
    str("name", [&](std::string s) { o.SetName(std::move(s)); });
    str("tag", [&](std::string s) { o.SetTag(std::move(s)); });
    auto vec = [&](const char* key, auto setter) {
      auto it = e.find(key);
      if (it == e.end()) return;
      Vec3 v;
      if (ParseJson(*it, v))
        setter(v);
      else
        ctx_.Error(path + "/" + key, "expected [x, y, z], found " + DescribeJsonType(*it));
    };
    vec("position", [&](Vec3 v) { o.SetLocalPosition(v); });
    vec("rotation", [&](Vec3 v) { o.SetLocalEulerAngles(v); });
    if (auto it = e.find("scale"); it != e.end() && it->is_number()) {
      float s = it->get<float>();
      o.SetLocalScale({s, s, s});
    } else {
      vec("scale", [&](Vec3 v) { o.SetLocalScale(v); });
    }
    if (auto it = e.find("layer"); it != e.end()) {
      int l;
      if (ParseJson(*it, l) && l >= 0 && l < 32)
        o.SetLayer(l);
      else
        ctx_.Error(path + "/layer", "expected a layer number 0..31");
    }
    if (auto it = e.find("active"); it != e.end()) {
      if (it->is_boolean())
        o.SetActive(it->get<bool>());
      else
        ctx_.Error(path + "/active", "expected bool, found " + DescribeJsonType(*it));
    }
    if (auto it = e.find("persistent"); it != e.end() && it->is_boolean() && it->get<bool>() && !o.parent())
      world_.DontDestroyOnLoad(&o);
  }

  void AddComponent(GameObject& o, const json& c, const std::string& path) {
    if (!c.is_object()) {
      ctx_.Error(path, "a component entry must be an object with a \"type\"");
      return;
    }
    auto t = c.find("type");
    if (t == c.end() || !t->is_string()) {
      ctx_.Error(path + "/type", "missing component type");
      return;
    }
    const std::string type = t->get<std::string>();
    const ComponentRegistry::Entry* entry = ComponentRegistry::Get().Find(type);
    if (!entry) {
      ctx_.Error(path + "/type", "unknown component \"" + type + "\"");
      return;
    }
    std::shared_ptr<Component> comp = entry->create();
    if (auto en = c.find("enabled"); en != c.end()) {
      if (en->is_boolean())
        comp->SetEnabled(en->get<bool>());
      else
        ctx_.Error(path + "/enabled", "expected bool");
    }
    Component* raw = o.AttachComponent(comp);
    FieldReader reader(c, path, ctx_, &o);
    entry->read(*raw, reader);
    reader.ReportUnread();
  }

  // Rows of characters, the first row at the top; each legend character names
  // a template placed at the centre of its cell of the grid above the board.
  void ExpandBoard(GameObject& o, const json& b, const std::string& path, int depth) {
    if (!b.is_object() || !b.contains("rows") || !b["rows"].is_array() || !b.contains("legend") ||
        !b["legend"].is_object()) {
      ctx_.Error(path, "a board needs \"rows\" (array of text) and \"legend\" (character -> template)");
      return;
    }
    Cell origin{0, 0};
    if (auto it = b.find("origin"); it != b.end()) {
      Vec2 v;
      if (!ParseJson(*it, v)) {
        ctx_.Error(path + "/origin", "expected [x, y]");
      } else {
        origin = {int32_t(v.x), int32_t(v.y)};
      }
    }
    std::map<char, std::string> legend;
    for (auto it = b["legend"].begin(); it != b["legend"].end(); ++it) {
      if (it.key().size() != 1 || !it->is_string()) {
        ctx_.Error(path + "/legend/" + it.key(), "a legend entry maps one character to a template name");
        continue;
      }
      legend[it.key()[0]] = it->get<std::string>();
    }
    const Grid* grid = o.GetComponentInParent<Grid>(true);
    if (!grid) ctx_.Warning(path, "no Grid on the board or its parents; cells use unit size at the origin");
    const json& rows = b["rows"];
    const int nRows = int(rows.size());
    for (int r = 0; r < nRows; ++r) {
      if (!rows[size_t(r)].is_string()) {
        ctx_.Error(path + "/rows/" + std::to_string(r), "expected text");
        continue;
      }
      const std::string row = rows[size_t(r)].get<std::string>();
      for (size_t col = 0; col < row.size(); ++col) {
        const char ch = row[col];
        if (ch == '.' || ch == ' ') continue;
        auto it = legend.find(ch);
        if (it == legend.end()) {
          ctx_.Error(path + "/rows/" + std::to_string(r),
                     std::string("character '") + ch + "' is not in the legend");
          continue;
        }
        const Cell cell{origin.x + int32_t(col), origin.y + int32_t(nRows - 1 - r)};
        json entry = {{"template", it->second},
                      {"name", it->second + "_" + std::to_string(cell.x) + "_" + std::to_string(cell.y)}};
        GameObject* tile =
            Build(entry, path + "/rows/" + std::to_string(r) + "/" + std::to_string(col), &o, depth + 1);
        if (!tile) continue;
        const float z = tile->LocalPosition().z;
        Vec3 world = grid ? grid->GetCellCenterWorld(cell)
                          : o.TransformPoint({float(cell.x) + 0.5f, float(cell.y) + 0.5f, 0});
        world.z = o.Position().z + z;
        tile->SetPosition(world);
      }
    }
  }

  World& world_;
  LoadContext& ctx_;
  LoadBudget& budget_;
};

std::map<std::string, TemplateRef>& Cache() {
  static std::map<std::string, TemplateRef> c;
  return c;
}

bool LoadJsonInto(World& world, const json& j, const std::string& label, std::string* problem = nullptr) {
  LoadContext ctx(label);
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    const std::string why = "a scene file is an object with an \"objects\" array";
    if (problem)
      *problem = "Load error in " + label + " at /objects: " + why;
    else
      ctx.Error("/objects", why);
    return false;
  }
  world.BeginCreationBatch();
  LoadBudget budget;
  Builder b(world, ctx, budget);
  const json& objs = j["objects"];
  for (size_t i = 0; i < objs.size(); ++i) b.Build(objs[i], "/objects/" + std::to_string(i), nullptr, 0);
  ctx.RunResolvers();
  world.EndCreationBatch();
  return ctx.ErrorCount() == 0;
}

}  // namespace

bool SceneLoader::LoadSceneText(World& world, const std::string& text, const std::string& fileLabel) {
  json j;
  if (!ParseText(text, fileLabel, j)) return false;
  return LoadJsonInto(world, j, fileLabel);
}

bool SceneLoader::LoadSceneFile(World& world, const std::string& path) {
  std::string problem;
  const bool ok = LoadSceneFile(world, path, problem);
  if (!problem.empty()) Log::Error(problem);
  return ok;
}

bool SceneLoader::LoadSceneFile(World& world, const std::string& path, std::string& problem) {
  std::string text, why;
  if (!ReadFile(path, text, why)) {
    problem = "Scene file could not be read: " + why;
    return false;
  }
  // The last scene file parsed, kept: the same scene is loaded again after
  // every lost run, and parsing it was about a quarter of that load. Known by
  // its whole text, so a file changed on disk is parsed again.
  struct LastParsed {
    std::string path, text;
    std::shared_ptr<const json> j;
  };
  static LastParsed last;  // scenes load on the frame thread only
  if (!last.j || last.path != path || last.text != text) {
    auto j = std::make_shared<json>();
    if (!ParseText(text, path, *j, &problem)) return false;
    last = {path, std::move(text), std::move(j)};
  }
  // Held here: a load started while this one builds may replace the kept one.
  const std::shared_ptr<const json> parsed = last.j;
  return LoadJsonInto(world, *parsed, path, &problem);
}

TemplateRef SceneLoader::TemplateFromText(const std::string& name, const std::string& text) {
  json j;
  if (!ParseText(text, name, j)) return nullptr;
  if (!j.is_object()) {
    Log::Error("Load error in " + name + " at /: a template is one object entry");
    return nullptr;
  }
  return std::make_shared<Template>(name, name, std::move(j));
}

TemplateRef SceneLoader::LoadTemplate(const std::string& assetsDir, const std::string& name) {
  // Template names are plain names inside the templates folder, never paths.
  if (name.empty() || name.find("..") != std::string::npos || name.find('\\') != std::string::npos ||
      name.front() == '/') {
    Log::Error("Template name is not allowed: \"" + name + "\"");
    return nullptr;
  }
  const std::string path = assetsDir + "/templates/" + name + ".json";
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // A template that fails is remembered as failed: it is asked for on every
  // use (each popup, each tile), and its fault is reported once.
  std::string text, why;
  TemplateRef t;
  json j;
  if (!ReadFile(path, text, why)) {
    Log::Error("Template file could not be read: " + why);
  } else if (!ParseText(text, path, j)) {
  } else if (!j.is_object()) {
    Log::Error("Load error in " + path + " at /: a template is one object entry");
  } else {
    t = std::make_shared<Template>(name, path, std::move(j));
  }
  cache[path] = t;
  return t;
}

void SceneLoader::ClearTemplateCache() { Cache().clear(); }

GameObject* SceneLoader::Instantiate(World& world, const TemplateRef& t, GameObject* parent) {
  if (!t) return nullptr;
  LoadContext ctx(t->file());
  ctx.reportOnce = true;
  world.BeginCreationBatch();
  LoadBudget budget;
  budget.limit = kMaxObjectsPerInstantiation;
  budget.templates.push_back(t->name());
  Builder b(world, ctx, budget);
  GameObject* o = b.Build(t->data(), "", parent, 0);
  ctx.RunResolvers();
  world.EndCreationBatch();
  return o;
}

bool SceneLoader::ApplyFields(Component& c, const json& fields, const std::string& label) {
  const ComponentRegistry::Entry* e = ComponentRegistry::Get().FindFor(c);
  if (!e) return false;
  LoadContext ctx(label);
  FieldReader reader(fields, "", ctx, &c.gameObject());
  e->read(c, reader);
  reader.ReportUnread(true);
  ctx.RunResolvers();
  return ctx.ErrorCount() == 0;
}

}  // namespace qs
