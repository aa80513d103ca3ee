#pragma once

// The object ids and record bytes of the one layout the platform's serializer writes for the
// save record, shared by our writer and by the reader's fast path for that layout.

#include <cstdint>

namespace core::nrbf_layout {

constexpr std::int32_t record_id = 1;
constexpr std::int32_t library_id = 2;
constexpr std::int32_t first_array_id = 3;
constexpr std::int32_t list_id = 9;
constexpr std::int32_t items_id = 10;

constexpr std::uint8_t serialized_stream_header = 0;
constexpr std::uint8_t system_class_with_members_and_types = 4;
constexpr std::uint8_t class_with_members_and_types = 5;
constexpr std::uint8_t member_primitive_typed = 8;
constexpr std::uint8_t member_reference = 9;
constexpr std::uint8_t object_null = 10;
constexpr std::uint8_t message_end_record = 11;
constexpr std::uint8_t binary_library = 12;
constexpr std::uint8_t object_null_multiple_256 = 13;
constexpr std::uint8_t object_null_multiple = 14;
constexpr std::uint8_t array_single_primitive = 15;
constexpr std::uint8_t array_single_object = 16;

constexpr std::uint8_t binary_type_primitive = 0;
constexpr std::uint8_t binary_type_system_class = 3;
constexpr std::uint8_t binary_type_object_array = 5;
constexpr std::uint8_t binary_type_primitive_array = 7;
constexpr std::uint8_t primitive_boolean = 1;
constexpr std::uint8_t primitive_int32 = 8;

} // namespace core::nrbf_layout
