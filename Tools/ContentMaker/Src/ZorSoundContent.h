// The sound effects: Packages/EffectSound.zpk with the drop sounds of the ground items in
// its group Item ("EffectSound.Item.Drop<Suffix>"), each a short 8-bit mono WAV.
#pragma once

#include "ZorTestContent.h"

namespace ZorSoundContent
{
	TArray<BYTE> BuildEffectSoundPackage();
}
