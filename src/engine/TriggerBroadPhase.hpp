#pragma once

#include "Collider.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Finds, among the colliders' world boxes, the overlapping pairs in which at least one box is
// a trigger. Triggers are binned in a uniform grid of cells about their own size, and each box
// looks only into the cells it covers, so the cost follows the number of boxes and of nearby
// pairs, not boxes times triggers. Boxes too large or too far out for the grid are tested the
// plain way. The buffers are kept between calls: no allocation once they have grown.
class TriggerBroadPhase {
  public:
    struct Pair {
        std::uint32_t first, second; // indices into the boxes
    };

    // Appends to `pairs` every pair of overlapping boxes (edges touching count) of which at
    // least one is marked in `is_trigger`, each pair once, in no particular order. Empty boxes
    // take no part. `boxes` and `is_trigger` have the same length.
    void find(std::span<const ColliderBox> boxes, std::span<const std::uint8_t> is_trigger,
              std::vector<Pair>& pairs);

  private:
    struct CellRange {
        std::int32_t x0, y0, x1, y1;
    };
    struct Placed {
        std::uint32_t trigger;
        std::int32_t first_x, first_y; // the trigger's lowest cell, to report a pair once
    };
    struct Binned {
        std::uint64_t cell;
        Placed placed;
    };
    // A cell of the hash table: its triggers are grid_[begin, end).
    struct Slot {
        std::uint64_t cell;
        std::uint32_t begin, end;
    };

    [[nodiscard]] bool cells_of(const ColliderBox& box, CellRange& range) const;
    void bin_triggers(std::span<const ColliderBox> boxes);
    void index_cells();
    [[nodiscard]] const Slot* slot_of(std::uint64_t cell) const;
    void query_grid(std::span<const ColliderBox> boxes, std::span<const std::uint8_t> is_trigger,
                    std::uint32_t index, const CellRange& range, std::vector<Pair>& pairs) const;
    static void add_if_overlapping(std::span<const ColliderBox> boxes,
                                   std::span<const std::uint8_t> is_trigger, std::uint32_t query,
                                   std::uint32_t trigger, std::vector<Pair>& pairs);

    float cell_size_ = 1;
    std::vector<std::uint32_t> triggers_;       // every trigger with a box
    std::vector<std::uint32_t> loose_triggers_; // triggers kept out of the grid
    std::vector<Binned> binned_;                // a trigger per cell it covers, as found
    std::vector<std::uint32_t> binned_slot_;    // the table slot of each of binned_
    std::vector<Placed> grid_;                  // binned_ grouped by cell
    std::vector<Slot> table_;                   // open addressing, a power of two in size
};

} // namespace engine
