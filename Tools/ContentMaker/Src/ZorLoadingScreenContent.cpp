// The loading screen's package: twelve background tiles in four columns and three rows,
// and the progress bar, each a material of its own flat colour.
#include "ZorTestContent.h"

FColor ZorTestContent::LoadingTileColor(INT Column, INT Row)
{
	return FColor((BYTE)(40 + 60 * Column), (BYTE)(60 + 70 * Row), (BYTE)(200 - 40 * Column), 255);
}

TArray<BYTE> ZorTestContent::BuildLoadingScreenPackage()
{
	guard(ZorTestContent::BuildLoadingScreenPackage);
	UPackage* Package = UObject::CreatePackage(nullptr, TEXT("UI_Vig"));
	for (INT Row = 0; Row < 3; Row++)
		for (INT Column = 0; Column < 4; Column++)
		{
			const FString Name = FString::Printf(TEXT("Vig%i%i"), Row, Column);
			UMaterial* Tile = new (Package, FName(*Name), RF_Public | RF_Standalone) UMaterial;
			Tile->FlatColor = LoadingTileColor(Column, Row);
		}
	UMaterial* Bar = new (Package, FName(TEXT("VigBar")), RF_Public | RF_Standalone) UMaterial;
	Bar->FlatColor = LoadingBarColor;
	FPackageBuilder Builder{FName(TEXT("UI_Vig"))};
	Builder.AddPackageObjects(Package);
	return Builder.Build();
	unguard;
}
