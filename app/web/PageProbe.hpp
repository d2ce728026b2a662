#pragma once
// What the page's test hook looks at in the running game: elements of the user
// interface found by a path, where a finger would press them, and the music as
// the mixer lets it out.
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/web/PageMetrics.hpp"

namespace web {

// "<root>:<path>", the root being "hud" (the gameplay screen), "settings" or
// "away" (the open pop-up of that name), and the path of object names below it
// ("settings:Panel/Music Row/Switch"); an empty path is the root itself. Null
// when the root is not there or has nothing at that path.
engine::SceneObject* FindElement(const engine::World& world, std::string_view query);

// The centre of a user-interface element in CSS pixels from the canvas' top-left
// corner; false when it has no rectangle on screen.
bool CssCentre(const engine::SceneObject& element, const engine::PageMetrics& page, engine::Vec2& css);

// The highest gain (the source's volume times its mixer groups') at which a music
// source plays now; -1 when no music plays.
float MusicGain(const engine::World& world);

}  // namespace web
