/*
 * Gives each lobby hero its body in two steps from the same macro arguments. The constructor
 * stores the bare body name, and PostBeginPlay loads the mesh by its full path, joined from
 * adjacent literals: "HumanMalePkg" and "HumanMaleBody" give "HumanMalePkg.HumanMaleBody". The
 * override does not call its parent's version, so spawn work done in AHero::PostBeginPlay does not
 * run for these heroes.
 */
#include "ZorLobbyClasses.h"
#include "ZorScriptDefaults.h"

IMPLEMENT_CLASS(AHumanMale_Lobby)
IMPLEMENT_CLASS(AHumanFemale_Lobby)
IMPLEMENT_CLASS(ANephilimMale_Lobby)
IMPLEMENT_CLASS(ANephilimFemale_Lobby)

// A lobby hero's plain body is "<Package>.<Body>"; it stands and needs no controller.
#define ZOR_IMPLEMENT_LOBBY_HERO(TClass, Package, Body)                                                                \
	TClass::TClass()                                                                                                   \
	{                                                                                                                  \
		BodyMeshName = FName(TEXT(Body));                                                                              \
	}                                                                                                                  \
	void TClass::PostBeginPlay()                                                                                       \
	{                                                                                                                  \
		ZorScriptDefaults::TakeDefaultMesh(this, TEXT(Package "." Body));                                              \
	}

ZOR_IMPLEMENT_LOBBY_HERO(AHumanMale_Lobby, "HumanMalePkg", "HumanMaleBody")
ZOR_IMPLEMENT_LOBBY_HERO(AHumanFemale_Lobby, "HumanFemalePkg", "HumanFemaleBody")
ZOR_IMPLEMENT_LOBBY_HERO(ANephilimMale_Lobby, "NephilimMalePkg", "NephilimMaleBody")
ZOR_IMPLEMENT_LOBBY_HERO(ANephilimFemale_Lobby, "NephilimFemalePkg", "NephilimFemaleBody")

void ZorLobbyClasses::Register()
{
	// Calling StaticClass on each class is what counts; the pointers are not used.
	// ZorScriptClasses::Register reaches this list, so a lobby hero added above belongs here too.
	for (UClass* Class : {AHumanMale_Lobby::StaticClass(), AHumanFemale_Lobby::StaticClass(),
			 ANephilimMale_Lobby::StaticClass(), ANephilimFemale_Lobby::StaticClass()})
		(void)Class;
}
