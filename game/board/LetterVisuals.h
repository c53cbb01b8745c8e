#pragma once
// The few things the board does to a letter's looks, in one place: the first
// text label among an object's children shows the letter, the first sprite
// sets the drawing order.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneLoader.h"

namespace qs {
class TextLabel;
}

namespace qs::game {

Ref<TextLabel> FirstLabel(GameObject& o);
void SetLabelText(TextLabel& label, const std::string& text);
void SetLabelColor(TextLabel& label, Color c);
// The first label's colour (the whole letter's colour as the player sees it).
void SetLetterColor(GameObject& letter, Color c);
Color LetterColor(GameObject& letter);
// The label on the object itself (not its children), if any.
void SetOwnLabelText(GameObject& o, const std::string& text);
void SetFirstSpriteOrder(GameObject& o, int sortingOrder);
// Makes the count label under a placed letter: empty text, the given colour.
Ref<TextLabel> AttachCountLabel(GameObject& letter, const TemplateRef& countTemplate, Color c);

}  // namespace qs::game
