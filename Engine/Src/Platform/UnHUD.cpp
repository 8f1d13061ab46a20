// AHUD.
#include "UnEngineEvents.h"

IMPLEMENT_CLASS(AHUD)

AHUD::AHUD()
{
	DrawType = DT_None;
	bHidden = 1;
}

void AHUD::eventAddMessage(INT Type, const FString& Text, BYTE R, BYTE G, BYTE B, BYTE A)
{
	guard(AHUD::eventAddMessage);
	// The record is filled in the order B, G, R, A, unlike the R, G, B, A of the arguments.
	EngineEvents::FAddMessageParms Parms{Type, Text, B, G, R, A};
	EngineEvents::Raise(this, TEXT("AddMessage"), &Parms);
	unguard;
}
