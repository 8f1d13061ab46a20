// The models of worn and ground items the model cache names ("Items." + class): each hangs
// on a bone of its holder, has one skin slot and shows its mesh "<Class>.<Class>" from its
// spawn on.
#pragma once

#include "Zorvantha.h"

#define ZOR_DECLARE_ITEM_MODEL(TClass, TSuper)                                                                         \
	class TClass : public TSuper                                                                                       \
	{                                                                                                                  \
		DECLARE_CLASS(TClass, TSuper, 0, Items)                                                                        \
                                                                                                                       \
	public:                                                                                                            \
		TClass();                                                                                                      \
		void PostBeginPlay() override;                                                                                 \
	};

// A helmet on the head (every race's and sex's name of the model).
ZOR_DECLARE_ITEM_MODEL(AIronHelm, AAttachment)
// The two parts of a pair of gloves, on the left and the right hand.
ZOR_DECLARE_ITEM_MODEL(ALeatherGloveL, AAttachment)
ZOR_DECLARE_ITEM_MODEL(ALeatherGloveR, AAttachment)
// A gauntlet weapon on the right hand, worn and on the ground.
ZOR_DECLARE_ITEM_MODEL(ADragonGauntlet, AAttachment)
// A staff, here on the ground.
ZOR_DECLARE_ITEM_MODEL(AVastStaff, AAttachment)
// A second hair.
ZOR_DECLARE_ITEM_MODEL(AHairLong, AHair)

namespace ZorItemClasses
{
	void Register();
}
