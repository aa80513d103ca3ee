#pragma once

#include "ClassInfo.hpp"
#include "Describe.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

// Every component class a game may use, by its scene-file name, and the operation tables the
// game's layers offer each other. Built once at start-up and read-only afterwards; it holds
// metadata and code only, never game state.
class ClassRegistry {
  public:
    // Registers T under `name`; T's static describe(Describe<T>&), when present, adds its
    // designer fields and named operations. Registering a name twice replaces the first.
    template <class T> ClassRegistry& add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        Describe<T> d(*info);
        if constexpr (requires { T::describe(d); })
            T::describe(d);
        insert(std::move(info));
        return *this;
    }

    // Offers a table of operations (a struct the lower layer declares, filled by the layer that
    // carries them out) to every game built on this registry, so that a layer reaches code
    // above it without naming it. Offering a type twice replaces the first table.
    template <class T> ClassRegistry& offer(T table) {
        offered_[typeid(T)] = std::make_shared<const T>(std::move(table));
        return *this;
    }
    // The table of type T, or null when no layer offered one.
    template <class T> [[nodiscard]] const T* offered() const {
        auto it = offered_.find(typeid(T));
        return it == offered_.end() ? nullptr : static_cast<const T*>(it->second.get());
    }

    [[nodiscard]] const ClassInfo* find(std::string_view name) const;
    [[nodiscard]] const ClassInfo* find(std::type_index type) const;
    [[nodiscard]] std::vector<std::string> names() const;

  private:
    void insert(std::unique_ptr<ClassInfo> info);

    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> by_name_;
    std::map<std::type_index, const ClassInfo*> by_type_;
    std::map<std::type_index, std::shared_ptr<const void>> offered_;
};

} // namespace engine
