/*
 * Turns a key code into the name under which UInput::Process looks up its binding. Letters, digits
 * and function keys are written into static buffers, so the returned pointers stay valid; a key
 * without a name gives None.
 */
#include "Engine.h"

const TCHAR* appInputKeyName(EInputKey Key)
{
	static TCHAR Letters[IK_Z - IK_0 + 1][2];
	static TCHAR Functions[IK_F12 - IK_F1 + 1][4];
	switch (Key)
	{
	case IK_Backspace:
		return TEXT("Backspace");
	case IK_Tab:
		return TEXT("Tab");
	case IK_Enter:
		return TEXT("Enter");
	case IK_Escape:
		return TEXT("Escape");
	case IK_Space:
		return TEXT("Space");
	case IK_Left:
		return TEXT("Left");
	case IK_Up:
		return TEXT("Up");
	case IK_Right:
		return TEXT("Right");
	case IK_Down:
		return TEXT("Down");
	default:
		break;
	}
	if ((Key >= IK_0 && Key <= IK_9) || (Key >= IK_A && Key <= IK_Z))
	{
		TCHAR* Name = Letters[Key - IK_0];
		Name[0] = (TCHAR)Key;
		Name[1] = 0;
		return Name;
	}
	if (Key >= IK_F1 && Key <= IK_F12)
	{
		TCHAR* Name = Functions[Key - IK_F1];
		const INT Number = Key - IK_F1 + 1;
		// F12 has Number 12 and writes 1, then 2; F3 writes 3 and ends.
		Name[0] = 'F';
		Name[1] = (TCHAR)(Number >= 10 ? '1' : '0' + Number);
		Name[2] = Number >= 10 ? (TCHAR)('0' + Number - 10) : 0;
		Name[3] = 0;
		return Name;
	}
	return TEXT("None");
}
