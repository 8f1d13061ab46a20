// Input keys and actions of a viewport's input events, and their names (the keys of the
// input bindings).
#pragma once

#include "Platform/EngineTypes.h"

enum EInputKey : BYTE
{
	IK_None = 0x00,
	IK_Backspace = 0x08,
	IK_Tab = 0x09,
	IK_Enter = 0x0D,
	IK_Escape = 0x1B,
	IK_Space = 0x20,
	IK_Left = 0x25,
	IK_Up = 0x26,
	IK_Right = 0x27,
	IK_Down = 0x28,
	IK_0 = 0x30,
	IK_9 = 0x39,
	IK_A = 0x41,
	IK_D = 0x44,
	IK_Z = 0x5A,
	IK_F1 = 0x70,
	IK_F12 = 0x7B,
};

enum EInputAction : BYTE
{
	IST_None = 0,
	IST_Press = 1,
	IST_Hold = 2,
	IST_Release = 3,
	IST_Axis = 4,
};

// "Enter", "Left", "A", "F1"...; "None" for a key without a name here.
ENGINE_API const TCHAR* appInputKeyName(EInputKey Key);
