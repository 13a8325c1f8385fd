/*
 * Connects a button to the analytics dispatcher: awake wires the click, start obtains the
 * dispatcher, and each click then runs the whole series in SendEvent.
 */
#include "core/Demo.h"

#include "core/ICMgr.h"
#include "engine/component_registry.h"
#include "engine/template.h"
#include "engine/ui/button.h"

ENGINE_COMPONENT(Demo);

using InformationCollection::CurrencyEnum;
using InformationCollection::IcSdkEnum;

void Demo::readFields(const engine::TemplateFields& f) { send = f.object("send"); }

void Demo::awake() {
  // A missing object, or one without a Button, leaves the click unwired without an error.
  if (engine::GameObject* b = send.get())
    if (auto* button = b->getComponent<engine::Button>()) button->onClick().add([this] { SendEvent(); });
}

void Demo::start() { iCMgr = InformationCollection::ICMgr::Creat(); }

void Demo::SendEvent() {
  InformationCollection::ICMgr* ic = iCMgr.get();
  if (!ic) return;  // the collector is made in start; a send before it does nothing
  ic->SendEvent("Start", IcSdkEnum::All);
  ic->SendEvent("LoginTime", "19:00", IcSdkEnum::All);
  ic->BuyEvent("车", 30000.0f, IcSdkEnum::All, CurrencyEnum::USD);
  ic->SendEvent("GameOver", {{"score", "9999"}, {"seconds", "56"}, {"map", "3"}}, IcSdkEnum::All);
  ic->SendEvent("GameTime", IcSdkEnum::PLU);
  // The targets are flags, so one call can name two; PLU got its own call just before.
  ic->SendEvent("GameTime", IcSdkEnum::AppsFlyer | IcSdkEnum::FacebookAnalytics);
}
