#pragma once
// How wide a UTF-8 text stands on a terminal, and shortening a long list of
// entries (a prediction of hundreds of numbers) to a width a terminal line
// or two can hold.

#include <cstddef>
#include <string>
#include <string_view>

namespace plandesk {

// Terminal columns of a UTF-8 text: two for each wide East Asian character
// (Chinese, Japanese, Korean, full-width forms), one for any other
// character; a byte that starts no valid sequence counts as one.
std::size_t display_width(std::string_view utf8);

// `entries`, a list whose entries are set apart by blanks or commas (or a
// run of single characters with no separator, such as "02468"), as it is
// when it fits in `max_columns`; otherwise its first entries, as many as fit,
// followed by "…共N注" with N the count of all its entries.
std::string shorten_entries(std::string_view entries, std::size_t max_columns);

}  // namespace plandesk
