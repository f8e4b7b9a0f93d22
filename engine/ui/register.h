#pragma once
// The interface layer's components, field types and scene system.
namespace engine {

// Registers Canvas, UiImage, UiText, Button, Toggle, Slider, Dropdown, ScrollList and EventSystem
// for content, and gives every scene made afterwards a UiSystem. Call once at start, after the
// rendering layer's registration, so that the interface draws after the cameras.
void registerUi();

}  // namespace engine
