/*
 * Adds the interface component types to ComponentRegistry and UiSystem to SceneSystems, all in one
 * call.
 */
#include "engine/ui/register.h"

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/row_layout.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace engine {

void registerUi() {
    // The string, not the C++ type name, is what each component is registered under, so renaming a
    // class leaves it unchanged; altering a string changes the name that content has to use.
    ComponentRegistry::add<Canvas>("Canvas");
    ComponentRegistry::add<EventSystem>("EventSystem");
    ComponentRegistry::add<UiImage>("UiImage");
    ComponentRegistry::add<UiText>("UiText");
    ComponentRegistry::add<Button>("Button");
    ComponentRegistry::add<Toggle>("Toggle");
    ComponentRegistry::add<Slider>("Slider");
    ComponentRegistry::add<Dropdown>("Dropdown");
    ComponentRegistry::add<ScrollList>("ScrollList");
    ComponentRegistry::add<RowLayout>("RowLayout");
    SceneSystems::add<UiSystem>();
}

}  // namespace engine
