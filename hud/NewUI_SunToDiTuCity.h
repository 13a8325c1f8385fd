#pragma once
// One city of the map: its three level nodes, the progress line between them, its train and the
// button of its card. Drawn for the saved level on every refresh of the map:
//
//   saved level                 first   second   third    line      marker
//   = third level (s2)          SRed    SRed     BYellow  ThreeFil  over the third
//   = second level (s1)         SRed    SYellow  BHui     TwoFil    over the second
//   = first level (s0)          SYellow SHui     BHui     OneFil    over the first
//   -1 or past s2 (cleared)     SRed    SRed     BRed     ThreeFil  -
//   otherwise (still ahead)     SHui    SHui     BHui     0         -
//
// A cleared city's train runs for the rest of the run, started once (`TMPqCanShow`): out to the
// first, second and third node, a stay of `Time` seconds, turned round and back past the second
// and first node to `tmpEnd`; there it delivers the city's specialties (`number[i]` of
// `SpecialtyID[i]`), its gold and wood, and sends a train into the hall while the hall HUD exists;
// then it turns again and sets out. While the hall's platform has no room in its queue, the
// train stays in its city after its stay until a train has left the platform. Every leg takes `Speed` / (number of specialties) whole
// seconds, and never less than one second, so a trip takes 6 legs plus `Time`. While the level
// panel is away the legs are only timed; the map coming back on screen shows a train mid-leg
// where its leg has brought it.
//
// The city's row must exist, with at least three specialties and an amount for each; a city
// whose row does not is reported once (naming the table and row), drawn as still ahead, runs no
// train and shows a locked card.
//
// Template fields: "MyFather" (ref to the map), "MyCityID" (the city's row, from 1), "ShowMeCity"
// (ref to the card's Button), "ToMeTrain" (ref, the train), "tmpMETe" (ref to the card), "One",
// "Two", "Three" (refs to the nodes, siblings of the train), "FillE" (ref to the line's Image),
// "OneFil", "TwoFil", "ThreeFil" (fill amounts), "tmpEnd" (the train's local position at the end
// of its way back), "tmpEndRol" (its local Euler angles on the way back).
#include <string>

#include "core/config/progress_rows.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class NewUI_CanShowDiTuNumber;
class NewUI_CanShowSunToCity;

class NewUI_SunToDiTuCity : public engine::Component {
 public:
  static constexpr int kLevelsPerCity = 3;
  static constexpr int kShortestLegSeconds = 1;

  engine::Ref<NewUI_CanShowDiTuNumber> MyFather;
  int MyCityID = 0;
  engine::Ref<engine::Button> ShowMeCity;
  engine::ObjectRef ToMeTrain;
  ItemGKYangCHneg tmpMeData;
  engine::Ref<NewUI_CanShowSunToCity> tmpMETe;
  engine::ObjectRef One, Two, Three;
  engine::Ref<engine::Image> FillE;
  float OneFil = 0, TwoFil = 0, ThreeFil = 1;
  bool CanShow = false;
  engine::Vec3 tmpEnd{};
  engine::Vec3 tmpEndRol{};
  int TMPqCanShow = 0;
  engine::Vec3 tmpTrainV3{};

  // Seconds of one leg of a city's train: Speed / number of specialties, whole seconds, at least 1.
  static int legSeconds(const ItemGKYangCHneg& city);

  // Takes the city's row and draws the city for the saved level; an open card is filled again.
  void ShowMe();
  void ShowImage(int tmpShowLevel);
  // The city button: closes this city's open card, or opens it after closing every other.
  void ButtonShowMySun();
  void GoTrain();
  void TrainGOBick();
  // Whether the city's row was usable at the last refresh.
  bool hasRow() const { return rowOk_; }
  // The map is back on screen: a leg timed while it was away shows the train where the leg has
  // brought it, moving on from there.
  void mapCameOnScreen();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void drawNodes(const std::string& one, const std::string& two, const std::string& three, float fill);
  void leg(const engine::ObjectRef& to, void (NewUI_SunToDiTuCity::*next)());
  void legTo(engine::Vec3 to, void (NewUI_SunToDiTuCity::*next)());
  void stay();
  void leaveCity();
  void backToTwo();
  void backToOne();
  void backToEnd();
  void deliver();
  void outToTwo();
  void outToThree();
  void moveLeg(engine::GameObject& train, float seconds);
  void endTimedLeg();
  void nextStep();
  bool mapOnScreen() const;
  // The leg under way (a trip has one at a time) goes from legFrom_ to legEnd_ in legSeconds_,
  // then takes the trip's next step; its callback holds only the city, which keeps it small
  // enough to be held without the heap. While the map is off screen nobody sees the train, so it
  // is not moved frame by frame: the leg is only timed (legTimed_, by legClock_) and puts the
  // train at its end when over.
  engine::Vec3 legFrom_{}, legEnd_{};
  float legSeconds_ = 0;
  void (NewUI_SunToDiTuCity::*legNext_)() = nullptr;
  bool legTimed_ = false;
  engine::TweenRef legClock_;
  bool rowOk_ = false;
  bool reported_ = false;
  bool placeHeld_ = false;  // the train on its way back holds a place in the platform's queue
};
