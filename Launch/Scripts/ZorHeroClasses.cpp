#include "ZorHeroClasses.h"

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
}

AHumanMale::AHumanMale()
{
	HeroDefaults(this, TEXT("HumanMaleBody"));
}

AHumanFemale::AHumanFemale()
{
	HeroDefaults(this, TEXT("HumanFemaleBody"));
}

ANephilimMale::ANephilimMale()
{
	HeroDefaults(this, TEXT("NephilimMaleBody"));
}

ANephilimFemale::ANephilimFemale()
{
	HeroDefaults(this, TEXT("NephilimFemaleBody"));
}

AHumanGame::AHumanGame()
{
	PlayerControllerClass = AClientController::StaticClass();
}

void ZorHeroClasses::Register()
{
	for (UClass* Class : {AHumanMale::StaticClass(), AHumanFemale::StaticClass(), ANephilimMale::StaticClass(),
			 ANephilimFemale::StaticClass(), AHumanGame::StaticClass()})
		(void)Class;
}
