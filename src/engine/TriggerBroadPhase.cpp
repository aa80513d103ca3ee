#include "TriggerBroadPhase.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// A box spanning more cells than this is cheaper to test against every trigger.
constexpr std::int64_t max_cells_per_box = 64;
// Cell coordinates stay well inside 32 bits; boxes farther out are tested the plain way.
constexpr float max_cell_coordinate = 1e9f;

bool is_empty(const ColliderBox& b) {
    return !(b.min_x <= b.max_x && b.min_y <= b.max_y);
}

bool overlaps(const ColliderBox& a, const ColliderBox& b) {
    return a.min_x <= b.max_x && b.min_x <= a.max_x && a.min_y <= b.max_y && b.min_y <= a.max_y;
}

constexpr std::uint64_t cell_key(std::int32_t x, std::int32_t y) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 |
           static_cast<std::uint32_t>(y);
}

// No cell is this far out (see max_cell_coordinate): it marks a free slot of the table.
constexpr std::uint64_t no_cell =
    cell_key(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min());

std::size_t hash(std::uint64_t cell) {
    return static_cast<std::size_t>((cell * 0x9E3779B97F4A7C15ull) >> 32);
}

} // namespace

bool TriggerBroadPhase::cells_of(const ColliderBox& box, CellRange& range) const {
    const float x0 = std::floor(box.min_x / cell_size_), y0 = std::floor(box.min_y / cell_size_);
    const float x1 = std::floor(box.max_x / cell_size_), y1 = std::floor(box.max_y / cell_size_);
    for (const float c : {x0, y0, x1, y1}) {
        if (!(std::fabs(c) < max_cell_coordinate)) {
            return false;
        }
    }
    range = {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
             static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1)};
    const std::int64_t cells =
        (std::int64_t{range.x1} - range.x0 + 1) * (std::int64_t{range.y1} - range.y0 + 1);
    return cells <= max_cells_per_box;
}

// Cells about the size of an average trigger: each trigger then covers a few cells.
void TriggerBroadPhase::bin_triggers(std::span<const ColliderBox> boxes) {
    double extent = 0;
    for (const std::uint32_t t : triggers_) {
        extent += std::max(boxes[t].max_x - boxes[t].min_x, boxes[t].max_y - boxes[t].min_y);
    }
    extent /= static_cast<double>(triggers_.size());
    cell_size_ = extent > 1e-6 && extent < 1e30 ? static_cast<float>(extent) : 1.0f;

    binned_.clear();
    loose_triggers_.clear();
    for (const std::uint32_t t : triggers_) {
        CellRange r{};
        if (!cells_of(boxes[t], r)) {
            loose_triggers_.push_back(t);
            continue;
        }
        for (std::int32_t x = r.x0; x <= r.x1; ++x) {
            for (std::int32_t y = r.y0; y <= r.y1; ++y) {
                binned_.push_back({cell_key(x, y), {t, r.x0, r.y0}});
            }
        }
    }
    index_cells();
}

// Groups the binned triggers by cell in two passes over them, counting then placing, rather
// than sorting them: the cost stays in step with the number of triggers. A cell keeps its
// triggers in the order they were binned. The table is at most half full, so that a lookup
// probes a slot or two.
void TriggerBroadPhase::index_cells() {
    std::size_t size = 16;
    while (size < binned_.size() * 2) {
        size *= 2;
    }
    table_.assign(size, Slot{no_cell, 0, 0});
    binned_slot_.clear();
    const std::size_t mask = size - 1;
    for (const Binned& b : binned_) {
        std::size_t at = hash(b.cell) & mask;
        while (table_[at].cell != no_cell && table_[at].cell != b.cell) {
            at = (at + 1) & mask;
        }
        table_[at].cell = b.cell;
        ++table_[at].end;
        binned_slot_.push_back(static_cast<std::uint32_t>(at));
    }
    std::uint32_t placed = 0;
    for (Slot& slot : table_) {
        const std::uint32_t count = slot.end;
        slot.begin = slot.end = placed;
        placed += count;
    }
    grid_.resize(binned_.size());
    for (std::size_t i = 0; i < binned_.size(); ++i) {
        grid_[table_[binned_slot_[i]].end++] = binned_[i].placed;
    }
}

const TriggerBroadPhase::Slot* TriggerBroadPhase::slot_of(std::uint64_t cell) const {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = hash(cell) & mask;; at = (at + 1) & mask) {
        const Slot& slot = table_[at];
        if (slot.cell == no_cell) {
            return nullptr;
        }
        if (slot.cell == cell) {
            return &slot;
        }
    }
}

// A pair of two triggers is met from both sides; it is kept from the side of the higher index.
void TriggerBroadPhase::add_if_overlapping(std::span<const ColliderBox> boxes,
                                           std::span<const std::uint8_t> is_trigger,
                                           std::uint32_t query, std::uint32_t trigger,
                                           std::vector<Pair>& pairs) {
    if (trigger == query || (is_trigger[query] && trigger > query)) {
        return;
    }
    if (overlaps(boxes[query], boxes[trigger])) {
        pairs.push_back({trigger, query});
    }
}

void TriggerBroadPhase::query_grid(std::span<const ColliderBox> boxes,
                                   std::span<const std::uint8_t> is_trigger, std::uint32_t index,
                                   const CellRange& range, std::vector<Pair>& pairs) const {
    for (std::int32_t x = range.x0; x <= range.x1; ++x) {
        for (std::int32_t y = range.y0; y <= range.y1; ++y) {
            const Slot* slot = slot_of(cell_key(x, y));
            if (slot == nullptr) {
                continue;
            }
            for (std::uint32_t b = slot->begin; b < slot->end; ++b) {
                const Placed& binned = grid_[b];
                // Two boxes share a block of cells; only its lowest cell reports them.
                if (x == std::max(range.x0, binned.first_x) &&
                    y == std::max(range.y0, binned.first_y)) {
                    add_if_overlapping(boxes, is_trigger, index, binned.trigger, pairs);
                }
            }
        }
    }
}

void TriggerBroadPhase::find(std::span<const ColliderBox> boxes,
                             std::span<const std::uint8_t> is_trigger, std::vector<Pair>& pairs) {
    triggers_.clear();
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        if (is_trigger[i] && !is_empty(boxes[i])) {
            triggers_.push_back(i);
        }
    }
    if (triggers_.empty()) {
        return;
    }
    bin_triggers(boxes);
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        if (is_empty(boxes[i])) {
            continue;
        }
        CellRange range{};
        if (cells_of(boxes[i], range)) {
            query_grid(boxes, is_trigger, i, range, pairs);
            for (const std::uint32_t t : loose_triggers_) {
                add_if_overlapping(boxes, is_trigger, i, t, pairs);
            }
        } else {
            for (const std::uint32_t t : triggers_) {
                add_if_overlapping(boxes, is_trigger, i, t, pairs);
            }
        }
    }
}

} // namespace engine
