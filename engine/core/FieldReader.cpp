#include "engine/core/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace qs {

using nlohmann::json;

bool ParseJson(const json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}
bool ParseJson(const json& j, int64_t& out) {
  if (j.is_number_integer()) {
    out = j.get<int64_t>();
    return true;
  }
  // 3.0 is an integer written as a float; 3.5 is not.
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15) {
      out = int64_t(d);
      return true;
    }
  }
  return false;
}
bool ParseJson(const json& j, int& out) {
  int64_t v;
  if (!ParseJson(j, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return false;
  out = int(v);
  return true;
}
bool ParseJson(const json& j, uint32_t& out) {
  int64_t v;
  if (!ParseJson(j, v) || v < 0 || v > int64_t(std::numeric_limits<uint32_t>::max())) return false;
  out = uint32_t(v);
  return true;
}
bool ParseJson(const json& j, double& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d)) return false;
  out = d;
  return true;
}
bool ParseJson(const json& j, float& out) {
  double d;
  if (!ParseJson(j, d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
  out = float(d);
  return true;
}
bool ParseJson(const json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

namespace {
bool ParseFloats(const json& j, float* dst, size_t minN, size_t maxN, const char* const* keys) {
  float tmp[4] = {dst[0], dst[1], maxN > 2 ? dst[2] : 0, maxN > 3 ? dst[3] : 0};
  if (j.is_array()) {
    if (j.size() < minN || j.size() > maxN) return false;
    for (size_t i = 0; i < j.size(); ++i)
      if (!ParseJson(j[i], tmp[i])) return false;
  } else if (j.is_object()) {
    for (size_t i = 0; i < maxN; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end()) {
        if (i < minN) return false;
        continue;
      }
      if (!ParseJson(*it, tmp[i])) return false;
    }
  } else {
    return false;
  }
  for (size_t i = 0; i < maxN; ++i) dst[i] = tmp[i];
  return true;
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool ParseJson(const json& j, Vec2& out) {
  static const char* const keys[] = {"x", "y"};
  float v[2] = {out.x, out.y};
  if (!ParseFloats(j, v, 2, 2, keys)) return false;
  out = {v[0], v[1]};
  return true;
}
bool ParseJson(const json& j, Vec3& out) {
  static const char* const keys[] = {"x", "y", "z"};
  float v[3] = {out.x, out.y, 0};
  if (!ParseFloats(j, v, 2, 3, keys)) return false;
  out = {v[0], v[1], v[2]};
  return true;
}
bool ParseJson(const json& j, Color& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      int d = HexDigit(s[i]);
      if (d < 0) return false;
      v = (v << 4) | uint32_t(d);
    }
    out = Color::Hex(v, s.size() == 9);
    return true;
  }
  static const char* const keys[] = {"r", "g", "b", "a"};
  float v[4] = {out.r, out.g, out.b, 1};
  if (!ParseFloats(j, v, 3, 4, keys)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool ParseJson(const json& j, Ease& out) {
  if (!j.is_string()) return false;
  auto e = ParseEase(j.get<std::string>());
  if (!e) return false;
  out = *e;
  return true;
}

std::string DescribeJsonType(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer";
    case json::value_t::number_float:
      return "number";
    case json::value_t::string:
      return "text";
    case json::value_t::array:
      return "array";
    case json::value_t::object:
      return "object";
    default:
      return "value";
  }
}

// --- LoadContext ---

void LoadContext::Report(LogLevel level, const std::string& jsonPath, const std::string& message) const {
  const std::string line = std::string(level == LogLevel::Error ? "Load error in " : "Load warning in ") +
                           file_ + " at " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message;
  if (reportOnce)
    Log::Once(level, line, line);
  else
    Log::Write(level, line);
}
void LoadContext::Error(const std::string& jsonPath, const std::string& message) {
  ++errors_;
  Report(LogLevel::Error, jsonPath, message);
}
void LoadContext::Warning(const std::string& jsonPath, const std::string& message) {
  Report(LogLevel::Warning, jsonPath, message);
}

GameObject* LoadContext::ResolveObject(World& world, const std::string& ref, GameObject* origin) const {
  if (ref.empty()) return nullptr;
  if (origin) {
    if (ref == ".") return origin;
    if (GameObject* below = origin->FindChild(ref)) return below;
  }
  if (ref.find('/') != std::string::npos) {
    const size_t slash = ref.find('/');
    const std::string rootName = ref.substr(0, slash);
    auto tryRoot = [&](GameObject* o) -> GameObject* {
      if (o->parent() || o->IsDestroyRequested() || o->name() != rootName) return nullptr;
      return o->FindChild(ref.substr(slash + 1));
    };
    for (GameObject* o : created)
      if (auto* r = tryRoot(o)) return r;
    for (auto& o : world.Objects())
      if (auto* r = tryRoot(o.get())) return r;
    return nullptr;
  }
  for (GameObject* o : created)
    if (o->name() == ref && !o->IsDestroyRequested()) return o;
  for (auto& o : world.Objects())
    if (o->name() == ref && !o->IsDestroyRequested()) return o.get();
  return nullptr;
}

void LoadContext::RunResolvers() {
  std::vector<std::function<void()>> rs;
  rs.swap(resolvers);
  for (auto& r : rs) r();
}

// --- FieldReader ---

FieldReader::FieldReader(const json& entry, std::string jsonPath, LoadContext& ctx, GameObject* owner)
    : entry_(entry), path_(std::move(jsonPath)), ctx_(ctx), owner_(owner) {}

const json* FieldReader::Take(const char* name) {
  if (!entry_.is_object()) return nullptr;
  auto it = entry_.find(name);
  if (it == entry_.end()) return nullptr;
  const json* value = &*it;
  if (readCount_ < read_.size())
    read_[readCount_++] = value;
  else
    moreRead_.push_back(value);
  return value;
}

void FieldReader::WrongType(const char* name, const json& j, const char* expected) {
  ctx_.Error(PathOf(name), std::string("expected ") + expected + ", found " + DescribeJsonType(j));
}

void FieldReader::Error(const char* field, const std::string& message) { ctx_.Error(PathOf(field), message); }

bool FieldReader::TakeRefText(const char* name, std::string& out) {
  const json* j = Take(name);
  if (!j || j->is_null()) return false;
  if (!j->is_string()) {
    WrongType(name, *j, "object name or path");
    return false;
  }
  out = j->get<std::string>();
  return !out.empty();
}

FieldReader& FieldReader::ObjectRef(const char* name, Ref<GameObject>& out) {
  std::string target;
  if (!TakeRefText(name, target)) return *this;
  LoadContext* ctx = &ctx_;
  World* world = &owner_->world();
  std::string path = PathOf(name);
  Ref<GameObject>* slot = &out;
  std::weak_ptr<const void> life = owner_->Life();
  GameObject* origin = owner_;
  ctx_.resolvers.push_back([ctx, world, origin, target, path, slot, life] {
    if (life.expired()) return;
    GameObject* o = ctx->ResolveObject(*world, target, origin);
    if (!o) {
      ctx->Error(path, "reference \"" + target + "\" names no object");
      return;
    }
    *slot = o->GetRef();
  });
  return *this;
}

FieldReader& FieldReader::TemplateField(const char* name, TemplateRef& out) {
  std::string target;
  if (!TakeRefText(name, target)) return *this;
  TemplateRef t = SceneLoader::LoadTemplate(owner_->world().assetsDir, target);
  if (!t)
    ctx_.Error(PathOf(name), "template \"" + target + "\" could not be loaded");
  else
    out = std::move(t);
  return *this;
}

void FieldReader::ReportUnread(bool asErrors) {
  if (!entry_.is_object()) return;
  for (auto it = entry_.begin(); it != entry_.end(); ++it) {
    if (it.key() == "type" || it.key() == "enabled") continue;
    const json* value = &it.value();
    const auto readEnd = read_.begin() + std::ptrdiff_t(readCount_);
    if (std::find(read_.begin(), readEnd, value) != readEnd ||
        std::find(moreRead_.begin(), moreRead_.end(), value) != moreRead_.end())
      continue;
    if (asErrors)
      ctx_.Error(PathOf(it.key().c_str()), "unknown field");
    else
      ctx_.Warning(PathOf(it.key().c_str()), "unknown field (ignored)");
  }
}

}  // namespace qs
