// AHUD.
#include "Engine.h"

IMPLEMENT_CLASS(AHUD)

AHUD::AHUD()
{
	DrawType = DT_None;
	bHidden = 1;
}
