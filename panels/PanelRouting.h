#pragma once
// Opening the facility panels without the HUD's tap router: every panel also ships as a template
// of its own ("NewUI/Panels/<name>.prefab"), which the panel manager opens once (later openings
// show it again) before the panel slides in. The hall's taps reach the panels this way while the
// HUD's router does not hold them.
#include <string>

#include "core/ALLenum.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine
class HallPanel;

namespace panels {

// The panel template of a facility tap id (0 to 9), or empty.
std::string panelTemplate(AllDFianji id);
// Opens the panel of a facility tap id through the panel manager and slides it in; null when the
// id has no panel or its template cannot be opened.
HallPanel* openFacilityPanel(AllDFianji id);
// The panel of that id if it was opened this way, else null.
HallPanel* openedPanel(AllDFianji id);
// Connects the hall's taps to openFacilityPanel (for a world without the HUD's router).
void routeHallTapsToPanels(engine::World& world);

}  // namespace panels
