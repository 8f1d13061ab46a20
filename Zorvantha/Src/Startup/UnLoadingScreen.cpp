// The loading screen of a stepped map load: twelve background tiles over the viewport
// and the progress bar, drawn after each step.
#include "Startup/UZorvanthaEngine.h"

UMaterial* GLoadingMaterials[LOADING_MATERIALS] = {};
const TCHAR* const GLoadingMaterialNames[LOADING_MATERIALS] = {
	TEXT("UI_Vig.Vig00"),
	TEXT("UI_Vig.Vig01"),
	TEXT("UI_Vig.Vig02"),
	TEXT("UI_Vig.Vig03"),
	TEXT("UI_Vig.Vig10"),
	TEXT("UI_Vig.Vig11"),
	TEXT("UI_Vig.Vig12"),
	TEXT("UI_Vig.Vig13"),
	TEXT("UI_Vig.Vig20"),
	TEXT("UI_Vig.Vig21"),
	TEXT("UI_Vig.Vig22"),
	TEXT("UI_Vig.Vig23"),
	TEXT("UI_Vig.VigBar"),
};

namespace
{
	enum
	{
		TILE_COLUMNS = 4,
		BAR = LOADING_TILES,
	};

	// The objects the globals were loaded as: an explicit unload can remove a material
	// that its global still names.
	FObjectHandle GLoadingHandles[LOADING_MATERIALS];

	// Forgets what is no longer there, then loads what is missing (again on the next
	// paint when it fails).
	void RefreshMaterials()
	{
		for (INT i = 0; i < LOADING_MATERIALS; i++)
		{
			UMaterial*& Material = GLoadingMaterials[i];
			if (Material && GLoadingHandles[i].Get() != Material)
				Material = nullptr;
			if (Material)
				continue;
			UObject* Loaded = UObject::StaticLoadObject(
				UMaterial::StaticClass(), nullptr, GLoadingMaterialNames[i], nullptr, LOAD_NoWarn, nullptr);
			Material = Cast<UMaterial>(Loaded);
			GLoadingHandles[i] = FObjectHandle(Material);
			if (Material)
				UGlobalTempObjects::AddGlobalObject((UObject**)&Material);
		}
	}
}

void UZorvanthaEngine::PaintProgress()
{
	guard(UZorvanthaEngine::PaintProgress);
	UViewport* Viewport = Client && Client->Viewports.Num() ? Client->Viewports(0) : nullptr;
	if (!Viewport || !Viewport->RI || !Viewport->Canvas || !GRenDev)
		return;
	if (GLoadingMax < 1 || GLoadingStep < 0 || GLoadingStep >= GLoadingMax)
		return;
	if (GRenDev->Lock(Viewport, nullptr, nullptr))
	{
		RefreshMaterials();
		UCanvas* Canvas = Viewport->Canvas;
		const FPlane Fog(1.f, 1.f, 1.f, 1.f);
		const FLOAT Width = (FLOAT)Viewport->SizeX;
		const FLOAT Height = (FLOAT)Viewport->SizeY;

		guard(PainProgressBackground);
		const FLOAT TileWidth = (FLOAT)(Viewport->SizeX / 4);
		const FLOAT TileHeight = (FLOAT)(Viewport->SizeY / 3);
		const FPlane White = FColor(255, 255, 255, 255).Plane();
		Canvas->SetStyle(STY_Normal);
		for (INT i = 0; i < LOADING_TILES; i++)
			if (UMaterial* Tile = GLoadingMaterials[i])
				Canvas->DrawTile(Tile, (FLOAT)(i % TILE_COLUMNS) * TileWidth, (FLOAT)(i / TILE_COLUMNS) * TileHeight,
					TileWidth, TileHeight, 0.f, 0.f, 256.f, 256.f, 1.f, White, Fog);
		unguard;

		guard(PainProgressBar);
		const FLOAT Ratio = (FLOAT)GLoadingStep / (FLOAT)GLoadingMax;
		Canvas->SetStyle(STY_Alpha);
		if (UMaterial* Bar = GLoadingMaterials[BAR])
			Canvas->DrawTile(Bar, Width * 0.6064453125f, Height * 0.9244792f, Width * Ratio * 0.21507813f,
				Height * 0.038645834f, 22.f, 1.f, 203.f * Ratio, 21.f, 1.f, FColor(200, 200, 200, 255).Plane(), Fog);
		unguard;

		GRenDev->Unlock(Viewport->RI.get());
	}
	GRenDev->Present(Viewport);
	unguard;
}
