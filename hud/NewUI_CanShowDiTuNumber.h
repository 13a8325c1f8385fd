#pragma once
// The city map of the level panel (`NewUI_ToPlay.tmpMeSun`): the seven cities through which the
// race's levels run, three levels to a city, with a ticket marker over the current level that
// shows how many tickets it needs. The level panel refreshes it in its first frame and on every
// opening (`NewStartMe`); a refresh redraws every city and starts the train of each city that has
// just been cleared. The map keeps no state but the cities' open cards and running trains.
//
// Template fields: "Home" (ref, not read), the sprite names "BRed", "BYellow", "BHui" (a city's
// big third node: cleared, current, ahead), "SRed", "SYellow", "SHui" (its small first and second
// nodes: won, current, ahead) and "WeiJieSuo" (a locked specialty on a card), "tmpAllMe" (refs to
// the cities in city order), "cANcLOSEaLL" (ref to the Button that closes every card),
// "ToShowChePiao" (ref, the ticket marker), "tmpQShowChePiao" (ref to the marker's Text).
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class NewUI_SunToDiTuCity;

class NewUI_CanShowDiTuNumber : public engine::Component {
 public:
  // The marker stands this far above its node (world units).
  static constexpr float kMarkerRise = 0.5f;

  engine::ObjectRef Home;
  std::string BRed, BYellow, BHui;
  std::string SRed, SYellow, SHui;
  std::string WeiJieSuo;
  std::vector<engine::Ref<NewUI_SunToDiTuCity>> tmpAllMe;
  engine::Ref<engine::Button> cANcLOSEaLL;
  engine::ObjectRef ToShowChePiao;
  engine::Ref<engine::Text> tmpQShowChePiao;

  // Shows the marker unless every level has been played, then redraws every city in order.
  void NewStartMe();
  // Closes every city card.
  void canShowAgain();
  // Puts the marker over a node and writes the current level's ticket need on it.
  void placeMarker(const engine::GameObject& node);
  // Whether the level panel holds the map on screen (so until the panel says otherwise); the
  // cities' trains move frame by frame only then.
  bool onScreen() const { return onScreen_; }
  void setOnScreen(bool on);

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;

 private:
  bool onScreen_ = true;
  bool reportedNoProgressRow_ = false;
};
