#pragma once
// The six standard button sounds.
namespace VURovev::Common {

enum class BtnAudioType { Close = 0, Normal = 1, Upgrade = 2, NotEnough = 3, JinBao = 4, JiaSu = 5 };

}  // namespace VURovev::Common
