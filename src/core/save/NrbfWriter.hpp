#pragma once

#include "core/save/SaveData.hpp"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace core {

// Writes a save record as the binary object stream that the platform's serializer writes for
// it, record for record and byte for byte; only the module name in the library record and the
// list's modification counter (written as the entry count) may differ from a file the
// platform wrote.
class NrbfWriter {
  public:
    // The game's module, named at the head of the library record; readers ignore it.
    static constexpr std::string_view module_name = "Fernwick";

    // Throws SaveError when the list is too long for any reader to accept.
    [[nodiscard]] static std::vector<std::uint8_t> write(const SaveData& data);

    // The record's class record, and the list's class record with its reference to the item
    // array: the same bytes in every stream this writer (or the platform) writes, so a reader
    // of that one layout can compare them whole. Valid for the life of the process.
    [[nodiscard]] static std::span<const std::uint8_t> save_class_record();
    [[nodiscard]] static std::span<const std::uint8_t> list_class_record();

  private:
    explicit NrbfWriter(std::size_t reserve) { out_.reserve(reserve); }

    void header();
    void library();
    void save_class();
    void member_reference_to(std::int32_t id);
    void flag_array(std::int32_t id, const SaveData::Flags& flags);
    void list_class();
    void list(const SaveData& data);
    void items(const SaveData& data);
    void nulls(std::size_t count);
    void message_end();

    void byte(std::uint8_t value) { out_.push_back(value); }
    void int32(std::int32_t value);
    void string(std::string_view text);

    std::vector<std::uint8_t> out_;
};

} // namespace core
