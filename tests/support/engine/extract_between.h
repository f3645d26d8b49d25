#pragma once
// collect_between with the options of a general text cutter, for the tests
// and the fuzz target that hold the segment rules against a reference.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plandesk {

// As collect_between, appending prefix + segment + suffix to `list`, with
// the start delimiter in front when keep_start and the end delimiter behind
// when keep_end. Returns the size of `list` when anything was appended,
// else 0. Case-insensitive matching folds ASCII letters only.
std::size_t extract_between(std::string_view text, std::string_view start, std::string_view end,
                            std::vector<std::string>& list, bool case_sensitive = true,
                            std::size_t longest = 0, std::string_view prefix = {},
                            std::string_view suffix = {}, bool keep_start = false, bool keep_end = false,
                            std::size_t from = 0);

}  // namespace plandesk
