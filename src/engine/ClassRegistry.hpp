#pragma once

#include "ClassInfo.hpp"
#include "Describe.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

// Every component class a game may use, by its scene-file name. Built once at start-up and
// read-only afterwards; it holds metadata only, never game state.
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

    [[nodiscard]] const ClassInfo* find(std::string_view name) const;
    [[nodiscard]] const ClassInfo* find(std::type_index type) const;
    [[nodiscard]] std::vector<std::string> names() const;

  private:
    void insert(std::unique_ptr<ClassInfo> info);

    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> by_name_;
    std::map<std::type_index, const ClassInfo*> by_type_;
};

} // namespace engine
