// The own avatar is activated: the world map of the own player's race opens and the
// driver stops ticking while it loads.
#include "PresenceCallbacks.h"

#include "KelClient.h"
#include "World/APlayerServerInfo.h"

void UZorNetInterface::CBTheAvatarActivated(ClientMsg* Msg)
{
	guard(UZorNetInterface::CBTheAvatarActivated);
	ZOR_CALLBACK_LOG(CBTheAvatarActivated);
	APlayerServerInfo* Record = PlayerInfo;
	if (!Msg || Msg->GetType() != TheAvatarActivatedType || !Record || !Engine || !Driver)
		return;
	const Pos Position = ((const TheAvatarActivated*)Msg)->GetPosition();
	Record->ServerLocation.X = (FLOAT)Position.x;
	Record->ServerLocation.Y = (FLOAT)Position.y;
	StartVector = Record->ServerLocation;
	GLog->Logf(TEXT("Character Starting Position = (%.02f:%.02f:%.02f)"), (DOUBLE)StartVector.X,
		(DOUBLE)StartVector.Y, (DOUBLE)StartVector.Z);
	// The race comes from the server and names a game and a pawn class.
	const FString Race = *Record->Race;
	if (!appIsPlainPackageName(*Race))
	{
		GLog->Logf(TEXT("Activation refused: the race %s is no plain name"), *Race);
		return;
	}
	const FString PawnClass = FString(TEXT("Heroes.")) + Race + (Record->bIsMale ? TEXT("Male") : TEXT("Female"));
	const FString Command = FString(TEXT("Open Base?Game=ZorvanthaUI.")) + Race + TEXT("Game?Class=") + PawnClass;
	Engine->Exec(*Command, *GLog);
	Driver->bActive = 0;
	GLog->Logf(TEXT("Tick Disabled for %s"), Driver->GetFullName());
	unguard;
}
