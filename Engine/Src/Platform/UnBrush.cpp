// ABrush.
#include "Engine.h"

// Marks brushes as static, undeletable and hidden, and serializes Brush after the parent's data.
IMPLEMENT_CLASS(ABrush)

ABrush::ABrush()
{
	DrawType = DT_Brush;
	bStatic = 1;
	bNoDelete = 1;
	bHidden = 1;
}

void ABrush::Serialize(FArchive& Ar)
{
	guard(ABrush::Serialize);
	Super::Serialize(Ar);
	Ar << Brush;
	unguard;
}
