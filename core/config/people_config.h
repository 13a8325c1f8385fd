#pragma once
// Passenger and staff templates of the hall ("Release/NPC"), edited in the engine and shipped
// with the hall. A staff row's tmpAllNumber k picks the template at k - 1.
#include <tuple>
#include <vector>

#include "core/config/field_list.h"

struct AllPeoPleConfig {
  using Templates = std::vector<config::TemplateRef>;
  Templates tmpALLNpcToChangKe;  // ordinary passengers, one drawn per passenger
  config::TemplateRef tmpTuHao;   // wealthy visitor
  config::TemplateRef tmpLiHe;    // gift-box visitor
  config::TemplateRef tmpXiaoTou; // thief
  Templates tmpALLNpcToJianPiao;  // ticket-gate staff, one per hall stage
  Templates tmpALLAnJianPeo;      // security officers, one per tier
  Templates tmpALLShouPiaoPeo;    // ticket clerks
  Templates tmpALLNpcTokfc;       // fast-food staff, one per staff tier
  config::TemplateRef tmpALLNpcTokfcui;  // fast-food staff preview for the staff page
  Templates tmpALLNpcToCoffee;
  config::TemplateRef tmpALLNpcToCoffeeUI;
  Templates tmpTeChanDianDianYuan;
  config::TemplateRef tmpTeChanDianDianYuanUI;
  Templates tmpChaPuDianYuan;
  config::TemplateRef tmpChaPuDianYuanUI;
  Templates tmpXmdDianYuan;
  config::TemplateRef tmpXmdDianYuanUI;

  static constexpr auto fields() {
    using config::ref;
    using R = AllPeoPleConfig;
    return std::tuple{ref("tmpALLNpcToChangKe", &R::tmpALLNpcToChangKe),
                      ref("tmpTuHao", &R::tmpTuHao),
                      ref("tmpLiHe", &R::tmpLiHe),
                      ref("tmpXiaoTou", &R::tmpXiaoTou),
                      ref("tmpALLNpcToJianPiao", &R::tmpALLNpcToJianPiao),
                      ref("tmpALLAnJianPeo", &R::tmpALLAnJianPeo),
                      ref("tmpALLShouPiaoPeo", &R::tmpALLShouPiaoPeo),
                      ref("tmpALLNpcTokfc", &R::tmpALLNpcTokfc),
                      ref("tmpALLNpcTokfcui", &R::tmpALLNpcTokfcui),
                      ref("tmpALLNpcToCoffee", &R::tmpALLNpcToCoffee),
                      ref("tmpALLNpcToCoffeeUI", &R::tmpALLNpcToCoffeeUI),
                      ref("tmpTeChanDianDianYuan", &R::tmpTeChanDianDianYuan),
                      ref("tmpTeChanDianDianYuanUI", &R::tmpTeChanDianDianYuanUI),
                      ref("tmpChaPuDianYuan", &R::tmpChaPuDianYuan),
                      ref("tmpChaPuDianYuanUI", &R::tmpChaPuDianYuanUI),
                      ref("tmpXmdDianYuan", &R::tmpXmdDianYuan),
                      ref("tmpXmdDianYuanUI", &R::tmpXmdDianYuanUI)};
  }
};
