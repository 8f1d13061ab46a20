// A character's table of animation actions. So far the class.
#pragma once

#include "ZorvanthaApi.h"

class ZORVANTHA_API UAnimAction : public UObject
{
	DECLARE_CLASS(UAnimAction, UObject, 0, Zorvantha)

public:
	UAnimAction() = default;
};
