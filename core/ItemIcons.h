#pragma once
// The picture of an item id, the one every reward shows beside its amount (sign-in, lottery, tasks,
// gift box, fragment rows, the race's end screens):
//   1001 gold, 1002 diamonds, 1003 wood, 1004 character, 1005 basic-skill and 1006 advanced-skill
//   fragments, 1030 and 1031 the hall's next stage.
// Each is a sprite of "NewUI/Icon/" with a look of its own (Looks/Looks.json); an id that is no
// item gives an empty name, which leaves an image as it was.
#include <string_view>

std::string_view itemIconSprite(int itemId);
