// The heroes of the lobby map ("Lobby." + race + "Male" or "Female" + "_Lobby"): heroes of the
// two races and both sexes without a controller, each showing its plain body from its spawn on.
#pragma once

#include "Zorvantha.h"

#define ZOR_DECLARE_LOBBY_HERO(TClass)                                                                                 \
	class TClass : public AHero                                                                                        \
	{                                                                                                                  \
		DECLARE_CLASS(TClass, AHero, 0, Lobby)                                                                         \
                                                                                                                       \
	public:                                                                                                            \
		TClass();                                                                                                      \
		void PostBeginPlay() override;                                                                                 \
	};

ZOR_DECLARE_LOBBY_HERO(AHumanMale_Lobby)
ZOR_DECLARE_LOBBY_HERO(AHumanFemale_Lobby)
ZOR_DECLARE_LOBBY_HERO(ANephilimMale_Lobby)
ZOR_DECLARE_LOBBY_HERO(ANephilimFemale_Lobby)

namespace ZorLobbyClasses
{
	void Register();
}
