// The shared texture and static mesh packages of the test content, written once into the
// quiet world's folder, so that the maps a target reads find what they import.
#pragma once

#include "QuietWorld.h"
#include "ZorTestContent.h"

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
