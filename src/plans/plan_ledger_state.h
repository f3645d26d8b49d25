#pragma once
// Where a stored plan stands: hit, missed, or still pending.

#include <cstdint>

namespace plandesk {

enum class RowState : std::uint8_t { hit, miss, pending };

}  // namespace plandesk
