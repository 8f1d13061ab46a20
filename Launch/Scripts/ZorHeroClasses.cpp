/*
 * Sets up the four heroes and a game class whose players get the same controller class. A hero's
 * constructor stores its body mesh name, and PostBeginPlay, which the engine calls after the
 * spawn, joins that name to a package and takes the mesh. The name must therefore be set by then.
 */
#include "ZorHeroClasses.h"
#include "ZorScriptDefaults.h"

IMPLEMENT_CLASS(AHumanMale)
IMPLEMENT_CLASS(AHumanFemale)
IMPLEMENT_CLASS(ANephilimMale)
IMPLEMENT_CLASS(ANephilimFemale)
IMPLEMENT_CLASS(AHumanGame)

namespace
{
	void HeroDefaults(AHero* Hero, const TCHAR* BodyMesh)
	{
		Hero->BodyMeshName = FName(BodyMesh);
		Hero->ControllerClass = AClientController::StaticClass();
	}

	// The plain body "<Package>.<BodyMeshName>" from the spawn on.
	void TakeBody(AHero* Hero, const TCHAR* Package)
	{
		// For AHumanMale this makes "HumanMalePkg.HumanMaleBody". The name is read from the hero
		// at this point, so a change made after construction decides the mesh.
		ZorScriptDefaults::TakeDefaultMesh(
			Hero, *FString::Printf(TEXT("%s.%s"), Package, *Hero->BodyMeshName.ToString()));
	}
}

// BodyMesh must be a string literal, because TEXT puts a prefix on it.
#define ZOR_IMPLEMENT_HERO(TClass, BodyMesh)                                                                           \
	TClass::TClass()                                                                                                   \
	{                                                                                                                  \
		HeroDefaults(this, TEXT(BodyMesh));                                                                            \
	}

ZOR_IMPLEMENT_HERO(AHumanMale, "HumanMaleBody")
ZOR_IMPLEMENT_HERO(AHumanFemale, "HumanFemaleBody")
ZOR_IMPLEMENT_HERO(ANephilimMale, "NephilimMaleBody")
ZOR_IMPLEMENT_HERO(ANephilimFemale, "NephilimFemaleBody")

AHumanGame::AHumanGame()
{
	PlayerControllerClass = AClientController::StaticClass();
}

void AHumanMale::PostBeginPlay()
{
	TakeBody(this, TEXT("HumanMalePkg"));
}

void AHumanFemale::PostBeginPlay()
{
	TakeBody(this, TEXT("HumanFemalePkg"));
}

void ANephilimMale::PostBeginPlay()
{
	TakeBody(this, TEXT("NephilimMalePkg"));
}

void ANephilimFemale::PostBeginPlay()
{
	TakeBody(this, TEXT("NephilimFemalePkg"));
}

void ZorHeroClasses::Register()
{
	// As the list is built, each class's StaticClass is called; the loop body has nothing left to
	// do.
	for (UClass* Class : {AHumanMale::StaticClass(), AHumanFemale::StaticClass(), ANephilimMale::StaticClass(),
			 ANephilimFemale::StaticClass(), AHumanGame::StaticClass()})
		(void)Class;
}
