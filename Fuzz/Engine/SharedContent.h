// The test content for the Engine targets: the shared texture and static mesh packages,
// written once into the quiet world's folder so that the maps a target reads find what they
// import, and seeds made of content files.
#pragma once

#include "QuietWorld.h"
#include "ZorTestContent.h"

#include <initializer_list>
#include <string>
#include <vector>

// Handles of the objects of class T inside Package, so that a use that frees some skips them.
template <class T>
TArray<FObjectHandle> ObjectsIn(UObject* Package)
{
	TArray<FObjectHandle> Handles;
	for (TObjectIterator<T> It; It; ++It)
		if (It->IsIn(Package))
			Handles.AddItem(FObjectHandle(*It));
	return Handles;
}

inline void WriteSharedContent(FQuietWorld& World)
{
	static const UBOOL bWritten = [&World] {
		TGuardValue<UBOOL> Editor(GIsEditor, 1);
		UObject::StaticInit();
		for (const char* Name : {"Packages/ZorTextures.zpk", "Packages/ZorMeshes.zpk"})
			World.Folder.WriteBytes(World.Folder.Text(Name), ZorTestContent::BuildFile(Name));
		UObject::StaticExit();
		return 1;
	}();
	(void)bWritten;
}

// The bytes of each named content file ("Maps/36-54.zmp"), as seeds.
inline std::vector<std::string> ContentSeeds(std::initializer_list<const char*> Names)
{
	FQuietWorld::Get();
	UObject::StaticInit();
	TGuardValue<UBOOL> Editor(GIsEditor, 1);
	std::vector<std::string> Seeds;
	for (const char* Name : Names)
	{
		const TArray<BYTE> Bytes = ZorTestContent::BuildFile(Name);
		Seeds.emplace_back((const char*)Bytes.GetData(), Bytes.Num());
	}
	UObject::StaticExit();
	return Seeds;
}
