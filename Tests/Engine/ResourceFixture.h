// Resources counted by name, for one test: a running object system, a game engine with a
// recording render device, the tiled world switched on, and a package with a level and
// helpers that make textures, recording materials and actors and read counts.
#pragma once

#include "Engine.h"
#include "ObjectSystemFixture.h"
#include "Utf16Printers.h"

// A material that journals its reference calls ("Add Name", "Release Name") in GMaterialJournal.
class URecordingMaterial : public UMaterial
{
	DECLARE_CLASS(URecordingMaterial, UMaterial, 0, EngineTests)

public:
	URecordingMaterial() = default;
	INT AppAddReference() override;
	INT AppReleaseReference() override;
};
extern TArray<FString> GMaterialJournal;

class FResourceTest : public FObjectSystemTest
{
protected:
	UGameEngine* Engine = nullptr;
	URenderDevice* Device = nullptr;
	UPackage* Package = nullptr;
	// A level of the package, "MyLevel".
	ULevel* Level = nullptr;

	void SetUp() override;
	void TearDown() override;

	// A texture of one texel (it has a render interface), or of none.
	UTexture* Texture(const TCHAR* Name, UBOOL bWithData = 1);
	URecordingMaterial* Recording(const TCHAR* Name);
	template <class T>
	T* Make(const TCHAR* Name)
	{
		return new (Package, FName(Name)) T;
	}
	// An actor in the level's next slot, as a loaded level holds it.
	template <class T>
	T* Place()
	{
		T* Actor = new (Package) T;
		Actor->XLevel = Level;
		Actor->Level = Level->GetLevelInfo();
		Actor->LevelIndex = Level->Actors.AddItem(Actor);
		return Actor;
	}
	// The count of Object's name (0 when it has none).
	static INT Count(const UObject* Object);
	static INT Count(const TCHAR* Name);
	UBOOL Flushed(QWORD CacheId) const { return Device->FlushedResources.ContainsItem(CacheId); }

private:
	TGuardValue<INT> Tiled{UObject::GIsZorMap, 1};
	TGuardValue<UBOOL> Editor{GIsEditor, 0};
	TGuardValue<UGameEngine*> EngineGuard{GGameEngine, GGameEngine};
};
