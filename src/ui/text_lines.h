#pragma once
// A read-only text seen as numbered lines, for views that show texts too
// large to format whole: the view asks only for the lines it shows or copies.
// Plain C++ so that sources below the window libraries can implement it.

#include <cstddef>
#include <string>
#include <string_view>

namespace plandesk {

// A text seen as lines, each formatted only when asked for.
class TextLines {
 public:
  virtual ~TextLines() = default;
  virtual std::size_t line_count() const = 0;
  // The line's text in UTF-8, without its line end.
  virtual std::string line(std::size_t index) const = 0;
  // Appends lines [first, last) to `out`, each followed by `line_end`. Sources
  // that can read many lines at once faster than one by one override it.
  virtual void append_lines(std::size_t first, std::size_t last, std::string& out,
                            std::string_view line_end) const;
};

}  // namespace plandesk
