/*
 * Looks up component classes by name or type, and their fields and operations by name, giving null
 * when there is no match.
 */
#include "ClassRegistry.hpp"

namespace engine {

const FieldInfo* ClassInfo::field(std::string_view field_name) const {
    for (const auto& f : fields)
        if (f.name == field_name)
            return &f;
    return nullptr;
}

const OperationInfo* ClassInfo::operation(std::string_view op_name) const {
    for (const auto& o : operations)
        if (o.name == op_name)
            return &o;
    return nullptr;
}

void ClassRegistry::insert(std::unique_ptr<ClassInfo> info) {
    const std::string key = info->name;
    // Read before the move below leaves `info` null. This map only borrows the pointer; by_name_
    // owns the class info.
    by_type_[info->type] = info.get();
    by_name_[key] = std::move(info);
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<std::string> ClassRegistry::names() const {
    // Names come out in ascending order, because the map is sorted by them.
    std::vector<std::string> out;
    for (const auto& [name, info] : by_name_)
        out.push_back(name);
    return out;
}

} // namespace engine
