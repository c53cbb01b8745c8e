#include "engine/core/SceneLoader.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Grid.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qs {

using nlohmann::json;

namespace {

// Guards against templates that contain themselves.
constexpr int kMaxTemplateDepth = 16;

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool ParseText(const std::string& text, const std::string& label, json& out) {
  try {
    out = json::parse(text);
    return true;
  } catch (const json::exception& e) {
    Log::Error("Load error in " + label + ": not valid JSON (" + e.what() + ")");
    return false;
  }
}

class Builder {
 public:
  Builder(World& w, LoadContext& ctx) : world_(w), ctx_(ctx) {}

  GameObject* Build(const json& e, const std::string& path, GameObject* parent, int depth) {
    if (!e.is_object()) {
      ctx_.Error(path, "an object entry must be a JSON object, found " + DescribeJsonType(e));
      return nullptr;
    }
    GameObject* o = nullptr;
    if (auto t = e.find("template"); t != e.end()) {
      if (!t->is_string()) {
        ctx_.Error(path + "/template", "expected a template name");
        return nullptr;
      }
      if (depth >= kMaxTemplateDepth) {
        ctx_.Error(path + "/template", "templates nest too deeply (a template that contains itself?)");
        return nullptr;
      }
      TemplateRef tpl = SceneLoader::LoadTemplate(world_.assetsDir, t->get<std::string>());
      if (!tpl) {
        ctx_.Error(path + "/template", "template \"" + t->get<std::string>() + "\" could not be loaded");
        return nullptr;
      }
      LoadContext inner(tpl->file());
      Builder b(world_, inner);
      o = b.Build(tpl->data(), "", parent, depth + 1);
      inner.RunResolvers();
      ctx_.created.insert(ctx_.created.end(), inner.created.begin(), inner.created.end());
      if (!o) return nullptr;
    } else {
      o = world_.CreateObject("GameObject", parent);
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
          Build((*ch)[i], path + "/children/" + std::to_string(i), o, depth);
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
            Build(entry, path + "/rows/" + std::to_string(r) + "/" + std::to_string(col), &o, depth);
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
};

std::map<std::string, TemplateRef>& Cache() {
  static std::map<std::string, TemplateRef> c;
  return c;
}

bool LoadJsonInto(World& world, const json& j, const std::string& label) {
  LoadContext ctx(label);
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    ctx.Error("/objects", "a scene file is an object with an \"objects\" array");
    return false;
  }
  world.BeginCreationBatch();
  Builder b(world, ctx);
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
  std::string text;
  if (!ReadFile(path, text)) {
    Log::Error("Scene file not found: " + path);
    return false;
  }
  return LoadSceneText(world, text, path);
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
  std::string text;
  if (!ReadFile(path, text)) {
    Log::Error("Template file not found: " + path);
    return nullptr;
  }
  json j;
  if (!ParseText(text, path, j)) return nullptr;
  if (!j.is_object()) {
    Log::Error("Load error in " + path + " at /: a template is one object entry");
    return nullptr;
  }
  auto t = std::make_shared<Template>(name, path, std::move(j));
  cache[path] = t;
  return t;
}

void SceneLoader::ClearTemplateCache() { Cache().clear(); }

GameObject* SceneLoader::Instantiate(World& world, const TemplateRef& t, GameObject* parent) {
  if (!t) return nullptr;
  LoadContext ctx(t->file());
  world.BeginCreationBatch();
  Builder b(world, ctx);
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
