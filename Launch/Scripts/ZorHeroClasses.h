// The heroes of the two races and both sexes ("Heroes." + race + "Male" or "Female"), each
// with a client controller and its plain body, whose mesh it shows from its spawn on (the
// worn items' code changes the mesh of a hero that has one), and the game of the world map.
#pragma once

#include "Zorvantha.h"

// A hero's defaults: its plain body is "<Race><Sex>Pkg.<BodyMeshName>".
#define ZOR_DECLARE_HERO(TClass)                                                                                       \
	class TClass : public AHero                                                                                        \
	{                                                                                                                  \
		DECLARE_CLASS(TClass, AHero, 0, Heroes)                                                                        \
                                                                                                                       \
	public:                                                                                                            \
		TClass();                                                                                                      \
		void PostBeginPlay() override;                                                                                 \
	};

ZOR_DECLARE_HERO(AHumanMale)
ZOR_DECLARE_HERO(AHumanFemale)
ZOR_DECLARE_HERO(ANephilimMale)
ZOR_DECLARE_HERO(ANephilimFemale)

// The game of the world map ("ZorvanthaUI.HumanGame"): a game manager whose logins get
// client controllers.
class AHumanGame : public AGameManager
{
	DECLARE_CLASS(AHumanGame, AGameManager, 0, ZorvanthaUI)

public:
	AHumanGame();
};

namespace ZorHeroClasses
{
	void Register();
}
