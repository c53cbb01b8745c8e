#pragma once
// Component types by name, for scene files, templates, cloning and the
// command line's --set. A type that wants fields read from files gives itself
//   void ReadFields(FieldReader& f) { f("speed", speed)("label", label); }

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"

namespace qs {

template <class T>
concept HasReadFields = requires(T& t, FieldReader& f) {
  t.ReadFields(f);
};

class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::function<std::shared_ptr<Component>()> create;
    std::function<void(Component&, FieldReader&)> read;
    std::function<std::shared_ptr<Component>(const Component&)> clone;
  };

  static ComponentRegistry& Get();

  template <class T>
  void Register(const std::string& name) {
    Register<T>(name, [](T& c, FieldReader& f) {
      if constexpr (HasReadFields<T>) c.ReadFields(f);
      (void)c;
      (void)f;
    });
  }
  // With the field reader given outside the class (engine types keep their
  // headers free of the reader this way).
  template <class T>
  void Register(const std::string& name, std::function<void(T&, FieldReader&)> reader) {
    Entry e;
    e.name = name;
    e.create = [] {
      auto c = std::make_shared<T>();
      Component::NoteFrameHooks<T>(*c);
      return c;
    };
    e.read = [reader](Component& c, FieldReader& f) { reader(static_cast<T&>(c), f); };
    if constexpr (std::is_copy_constructible_v<T>)
      e.clone = [](const Component& c) { return std::make_shared<T>(static_cast<const T&>(c)); };
    byType_[std::type_index(typeid(T))] = name;
    byName_[name] = std::move(e);
  }

  const Entry* Find(const std::string& name) const;
  const Entry* FindFor(const Component& c) const;
  std::shared_ptr<Component> Clone(const Component& c) const;

 private:
  std::map<std::string, Entry> byName_;
  std::unordered_map<std::type_index, std::string> byType_;
};

// Registers the engine's own component types (camera, grid, colliders, drawables...).
void RegisterEngineComponents();

}  // namespace qs
