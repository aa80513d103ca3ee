#pragma once

#include "engine/Math.hpp"
#include "engine/scene/SceneReport.hpp"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SceneValue;

// Reads the plain values of a scene file. Each read stores the value and returns true, or
// reports what was expected and returns false, leaving `out` as it was (its default).
class SceneValueReader {
  public:
    explicit SceneValueReader(SceneReport& report) : report_(report) {}

    [[nodiscard]] SceneReport& report() const { return report_; }

    // While a repeat is expanded, "{n}" in every string read becomes its number (the
    // innermost repeat's), and a whole or plain number may be written "{n}".
    [[nodiscard]] std::optional<int> number() const { return number_; }
    void set_number(std::optional<int> n) { number_ = n; }
    [[nodiscard]] std::string substitute(std::string_view text) const;

    bool read(const SceneValue& v, const SceneWhere& where, bool& out) const;
    bool read(const SceneValue& v, const SceneWhere& where, int& out) const;
    bool read(const SceneValue& v, const SceneWhere& where, float& out) const;
    bool read(const SceneValue& v, const SceneWhere& where, std::string& out) const;
    bool read(const SceneValue& v, const SceneWhere& where, Vec2& out) const; // [x, y]
    // [x, y] (z = 0) or [x, y, z].
    bool read(const SceneValue& v, const SceneWhere& where, Vec3& out) const;
    // "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] with components in 0..1.
    bool read(const SceneValue& v, const SceneWhere& where, Color& out) const;
    // One of `names` (a string); `out` is its index.
    bool read_choice(const SceneValue& v, const SceneWhere& where,
                     std::initializer_list<std::string_view> names, std::size_t& out) const;
    // An array of 2 or 3 numbers (z = `missing_z` when absent), for transforms.
    bool read_numbers(const SceneValue& v, const SceneWhere& where, Vec3& out, float missing_z,
                      std::string_view expected) const;
    // Reports that `expected` was wanted where `found` stands.
    void wrong(const SceneWhere& where, std::string_view expected, const SceneValue& found) const;

  private:
    [[nodiscard]] bool is_number_token(const SceneValue& v) const;

    SceneReport& report_;
    std::optional<int> number_;
};

} // namespace engine
