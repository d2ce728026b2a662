#pragma once
// The check of loaded content against what its behaviours declare they need
// (the FieldNeed of a Reflect field: a required reference, a value range). It runs
// after a file's objects are loaded and before they join a world, so content that
// cannot work is refused with a named error instead of stalling silently in play.
// Templates the checked objects refer to are checked too, since play clones them;
// a template used only as an instance is checked as part of the file using it,
// after that file's changes are applied.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace engine {

// One line per problem ("<file>: object '<path>': <Type>: field '<f>': <what>"),
// empty when every need is met.
std::vector<std::string> CheckNeeds(const std::vector<const SceneObject*>& roots, const std::string& file);

// The same, as one text (lines joined), for loaders that fail with one message.
std::string CheckContent(const std::vector<std::unique_ptr<SceneObject>>& roots, const std::string& file);

}  // namespace engine
