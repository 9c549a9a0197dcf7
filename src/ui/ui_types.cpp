#include "ui/ui_types.h"

#include "platform/scene/type_info.h"
#include "ui/gui_manager.h"
#include "ui/rendering_settings.h"
#include "ui/start_logo.h"
#include "ui/start_menu.h"

namespace sl {

void RegisterMenuTypes(TypeRegistry& registry) {
    registry.Add<GUIManager>("GUIManager");
    registry.Add<RenderingSettings>("RenderingSettings");
    registry.Add<StartLogo>("StartLogo");
    registry.Add<StartMenu>("StartMenu");
}

}  // namespace sl
