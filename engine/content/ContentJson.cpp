/*
 * Parses JSON text into a document tree while keeping track of the place inside it, so that errors
 * can name it. ContentJson::Parse hands LocatingBuilder to the library's event parser: opening a
 * container pushes a frame, a key is stored in the top frame, a value goes into the top container,
 * and closing pops the frame. A callback that returns false stops the parse, after which Parse
 * puts the error together from what the builder kept.
 */
#include "engine/content/ContentJson.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

using nlohmann::json;

namespace {

// Builds the document like the library's own parser, but knows at every moment
// where in the document it is, so it can say where a failure happened, and it
// refuses to nest deeper than the cap.
class LocatingBuilder {
 public:
  explicit LocatingBuilder(json& root) : root_(root) {}

  bool null() { return Add(nullptr); }
  bool boolean(bool v) { return Add(v); }
  bool number_integer(json::number_integer_t v) { return Add(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Add(v); }
  bool string(json::string_t& v) { return Add(std::move(v)); }
  bool binary(json::binary_t& v) { return Add(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool key(json::string_t& k) {
    frames_.back().key = k;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    failedAt_ = position;
    failure_ = ex.what();
    // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
    if (auto close = failure_.find("] "); failure_.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      failure_.erase(0, close + 2);
    location_ = Location();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  std::size_t failedAt() const { return failedAt_; }
  const std::string& failure() const { return failure_; }
  const std::string& location() const { return location_; }

 private:
  // `container` points into the tree being built. It stays valid because only the innermost
  // container grows, so no parent moves its elements while a child is open.
  struct Frame {
    json* container;
    std::string key;  // objects: the member being read
  };

  template <class V>
  json* Place(V&& value) {
    if (frames_.empty()) {
      root_ = json(std::forward<V>(value));
      return &root_;
    }
    Frame& top = frames_.back();
    if (top.container->is_array()) {
      top.container->push_back(json(std::forward<V>(value)));
      return &top.container->back();
    }
    // A repeated key finds the slot made the first time, so the later value replaces the earlier
    // one.
    json& slot = (*top.container)[top.key];
    slot = json(std::forward<V>(value));
    return &slot;
  }
  template <class V>
  bool Add(V&& value) {
    Place(std::forward<V>(value));
    return true;
  }
  // The check comes before the container is placed: with 512 levels open the next one is refused.
  // parse_error is not involved here, so failedAt_ stays 0 and Parse leaves the line number out.
  bool Open(json container) {
    if (static_cast<int>(frames_.size()) >= ContentJson::MAX_NESTING) {
      tooDeep_ = true;
      failure_ = fmt::format("nesting deeper than {} levels", ContentJson::MAX_NESTING);
      location_ = Location();
      return false;
    }
    json* placed = Place(std::move(container));
    frames_.push_back({placed, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }

  // "objects[0].children[2].fields.m_speed"; long trails keep their two ends.
  std::string Location() const {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      // Inside an array the element being read is its last one, except at the
      // innermost level, where it was not added yet.
      const std::size_t last = i + 1 < frames_.size() ? 1 : 0;
      // An open child that is the array's second element gives 2 - 1, so [1]; a plain value
      // failing in that same place was not added yet and gives 1 - 0, again [1].
      if (f.container->is_array())
        parts.push_back(fmt::format("[{}]", f.container->size() - last));
      else
        parts.push_back(f.key);
    }
    constexpr std::size_t kHead = 8, kTail = 10;
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // With 30 parts, 0 to 7 are kept, then i becomes 19 and the loop's step moves it to 20,
      // which leaves the last ten. The dots now ending `out` also keep the next part from getting
      // one of its own.
      if (parts.size() > kHead + kTail && i == kHead) {
        out += "...";
        i = parts.size() - kTail - 1;
        continue;
      }
      if (!out.empty() && out.back() != '.' && parts[i].front() != '[') out += '.';
      out += parts[i];
    }
    return out;
  }

  json& root_;
  std::vector<Frame> frames_;
  bool tooDeep_ = false;
  std::size_t failedAt_ = 0;
  std::string failure_;
  std::string location_;
};

}  // namespace

// On failure `out` is reset to null, so a half-built tree does not reach the caller.
bool ContentJson::Parse(std::string_view text, const std::string& file, json& out, std::string& error) {
  out = json();
  LocatingBuilder builder(out);
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {
    error = fmt::format("{} is not valid JSON ({})", file, e.what());
    out = json();
    return false;
  }
  if (ok) return true;
  std::size_t at = builder.tooDeep() ? std::string_view::npos : builder.failedAt();
  std::string where;
  if (at != std::string_view::npos) {
    const auto upTo = text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size()));
    where = fmt::format("line {}", 1 + std::count(text.begin(), upTo, '\n'));
  }
  if (!builder.location().empty()) where += (where.empty() ? "at " : ", at ") + builder.location();
  error = fmt::format("{} {} ({}{}{})", file, builder.tooDeep() ? "nests too deeply" : "is not valid JSON", where,
                      where.empty() ? "" : ": ", builder.failure());
  out = json();
  return false;
}

// An unreadable file leaves `out` as it was, while a parse failure clears it.
bool ContentJson::ReadFile(const std::string& file, json& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("{} cannot be read", file);
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), file, out, error);
}

}  // namespace engine
