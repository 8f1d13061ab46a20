// The client options (Setting.ini). So far the class, with the base's bodies.
#pragma once

#include "ZorvanthaApi.h"
#include "Engine.h"

class ZORVANTHA_API UZorvanthaOption : public UClientOption
{
	DECLARE_CLASS(UZorvanthaOption, UClientOption, 0, Zorvantha)

public:
	UZorvanthaOption() = default;
};
