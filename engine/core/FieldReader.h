#pragma once
// Reads a component's fields from its JSON entry in a scene or template file.
// A field that is absent keeps the default the component was constructed
// with; a field of the wrong type is a load error naming the file and the
// JSON path, and the default stays. References to other objects are resolved
// after the whole file (or template) has been created.

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace qs {

class Template;
using TemplateRef = std::shared_ptr<const Template>;

// Value parsers shared by the reader and the command line's --set.
// Each returns false (and leaves out untouched) when j has the wrong shape.
bool ParseJson(const nlohmann::json& j, bool& out);
bool ParseJson(const nlohmann::json& j, int& out);
bool ParseJson(const nlohmann::json& j, int64_t& out);
bool ParseJson(const nlohmann::json& j, uint32_t& out);
bool ParseJson(const nlohmann::json& j, float& out);
bool ParseJson(const nlohmann::json& j, double& out);
bool ParseJson(const nlohmann::json& j, std::string& out);
bool ParseJson(const nlohmann::json& j, Vec2& out);   // [x, y] or {"x":..,"y":..}
bool ParseJson(const nlohmann::json& j, Vec3& out);   // [x, y(, z)] or {"x","y","z"}
bool ParseJson(const nlohmann::json& j, Color& out);  // [r, g, b(, a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA"
bool ParseJson(const nlohmann::json& j, Ease& out);   // "out-quad", "OutBack", ...
template <class T>
bool ParseJson(const nlohmann::json& j, std::vector<T>& out) {
  if (!j.is_array()) return false;
  std::vector<T> tmp;
  tmp.reserve(j.size());
  for (auto& e : j) {
    T v{};
    if (!ParseJson(e, v)) return false;
    tmp.push_back(std::move(v));
  }
  out = std::move(tmp);
  return true;
}
std::string DescribeJsonType(const nlohmann::json& j);

// Everything a load needs to report errors and resolve references later.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  void Error(const std::string& jsonPath, const std::string& message);
  void Warning(const std::string& jsonPath, const std::string& message);
  int ErrorCount() const { return errors_; }
  // Templates are built again on every use; their faults are the same each
  // time, so each distinct line is logged once per process.
  bool reportOnce = false;

  // Objects created by this load, in creation order (reference lookups use them first).
  std::vector<GameObject*> created;
  std::vector<std::function<void()>> resolvers;
  // Resolves a reference text: "." (the origin itself), a child or path below
  // the origin, "Name" (first object of this load, then of the world, with
  // that name, inactive ones included) or a path "A/B/C" from a root.
  GameObject* ResolveObject(World& world, const std::string& ref, GameObject* origin = nullptr) const;
  void RunResolvers();

 private:
  void Report(LogLevel level, const std::string& jsonPath, const std::string& message) const;

  std::string file_;
  int errors_ = 0;
};

class FieldReader {
 public:
  FieldReader(const nlohmann::json& entry, std::string jsonPath, LoadContext& ctx, GameObject* owner);

  template <class T>
  FieldReader& operator()(const char* name, T& value) {
    const nlohmann::json* j = Take(name);
    if (!j) return *this;
    T tmp = value;
    if (ParseJson(*j, tmp))
      value = std::move(tmp);
    else
      WrongType(name, *j, TypeLabel<T>());
    return *this;
  }
  // Clamps after reading, as the editor's minimum does.
  template <class T>
  FieldReader& Min(const char* name, T& value, T minimum) {
    (*this)(name, value);
    if (value < minimum) value = minimum;
    return *this;
  }
  // An enumeration written by name (or by its number).
  template <class E>
  FieldReader& Enum(const char* name, E& value, std::initializer_list<std::pair<const char*, E>> names) {
    const nlohmann::json* j = Take(name);
    if (!j) return *this;
    if (j->is_string()) {
      for (auto& [n, v] : names)
        if (*j == n) {
          value = v;
          return *this;
        }
      Error(name, "unknown value \"" + j->get<std::string>() + "\"");
    } else if (j->is_number_integer()) {
      value = E(j->get<int>());
    } else {
      WrongType(name, *j, "enumeration name");
    }
    return *this;
  }
  // A reference to another object (its name or a path from a root).
  FieldReader& ObjectRef(const char* name, Ref<GameObject>& out);
  // A reference to a component of type C on another object (or on this
  // object's children: a child's name is looked up below the owner first).
  template <class C>
  FieldReader& ComponentRef(const char* name, Ref<C>& out) {
    std::string target;
    if (!TakeRefText(name, target)) return *this;
    DeferComponentRef<C>(target, PathOf(name), &out);
    return *this;
  }
  // A list of such references.
  template <class C>
  FieldReader& ComponentRefs(const char* name, std::vector<Ref<C>>& out) {
    const nlohmann::json* j = Take(name);
    if (!j) return *this;
    if (!j->is_array()) {
      WrongType(name, *j, "array of object names");
      return *this;
    }
    out.assign(j->size(), Ref<C>());
    for (size_t i = 0; i < j->size(); ++i) {
      const std::string path = PathOf(name) + "/" + std::to_string(i);
      if (!(*j)[i].is_string()) {
        ctx_.Error(path, "expected an object name");
        continue;
      }
      DeferComponentRef<C>((*j)[i].get<std::string>(), path, &out[i]);
    }
    // Unresolved entries are dropped once resolution has run.
    std::vector<Ref<C>>* list = &out;
    std::weak_ptr<const void> life = owner_->Life();
    ctx_.resolvers.push_back([list, life] {
      if (life.expired()) return;
      list->erase(std::remove_if(list->begin(), list->end(), [](const Ref<C>& r) { return !r; }),
                  list->end());
    });
    return *this;
  }
  FieldReader& TemplateField(const char* name, TemplateRef& out);

  // The raw JSON of a field (marked as read), or nullptr when absent.
  const nlohmann::json* Raw(const char* name) { return Take(name); }
  // Reports fields present in the entry that nobody read (warnings, or errors).
  void ReportUnread(bool asErrors = false);
  LoadContext& context() { return ctx_; }
  GameObject* owner() const { return owner_; }
  void Error(const char* field, const std::string& message);

 private:
  const nlohmann::json* Take(const char* name);
  bool TakeRefText(const char* name, std::string& out);
  void WrongType(const char* name, const nlohmann::json& j, const char* expected);
  template <class C>
  void DeferComponentRef(const std::string& target, const std::string& path, Ref<C>* slot) {
    LoadContext* ctx = &ctx_;
    World* world = &owner_->world();
    GameObject* origin = owner_;
    // The slot lives in a component of the owner, which the load keeps alive.
    std::weak_ptr<const void> life = owner_->Life();
    ctx_.resolvers.push_back([ctx, world, origin, target, path, slot, life] {
      if (life.expired()) return;
      GameObject* o = ctx->ResolveObject(*world, target, origin);
      C* c = o ? o->GetComponent<C>() : nullptr;
      if (!c) {
        ctx->Error(path, "reference \"" + target + "\" names no object with the needed component");
        return;
      }
      *slot = c->template RefTo<C>();
    });
  }
  std::string PathOf(const char* name) const { return path_ + "/" + name; }
  template <class T>
  static const char* TypeLabel() {
    if constexpr (std::is_same_v<T, bool>)
      return "bool";
    else if constexpr (std::is_integral_v<T>)
      return "integer";
    else if constexpr (std::is_floating_point_v<T>)
      return "number";
    else if constexpr (std::is_same_v<T, std::string>)
      return "text";
    else if constexpr (std::is_same_v<T, Vec2>)
      return "[x, y]";
    else if constexpr (std::is_same_v<T, Vec3>)
      return "[x, y, z]";
    else if constexpr (std::is_same_v<T, Color>)
      return "colour [r, g, b, a] or \"#RRGGBB\"";
    else if constexpr (std::is_same_v<T, Ease>)
      return "easing name";
    else
      return "array";
  }

  const nlohmann::json& entry_;
  std::string path_;
  LoadContext& ctx_;
  GameObject* owner_;
  // The entry's values that were read, for ReportUnread. Only fields the
  // entry has are noted, by where their value lives, so a read costs no
  // string: making an object from a template reads every field of every
  // component, most of them absent. Entries seldom hold more fields than
  // the room kept inline.
  std::array<const nlohmann::json*, 16> read_{};
  size_t readCount_ = 0;
  std::vector<const nlohmann::json*> moreRead_;
};

}  // namespace qs
