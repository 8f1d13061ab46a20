/*
 * Runs one whole headless session: it loads the script, draws a first frame, attaches the script
 * events, plays the session and then ends the world and logs the totals. The run structure is
 * handed to the player, which shares it with this function.
 */
#include "HeadlessUserInterface.h"
#include "HeadlessScripts.h"
#include "HeadlessSpawns.h"
#include "HeadlessWorld.h"
#include "HostLoadingReport.h"
#include "Session/SessionEvents.h"
#include "Session/SessionPlayer.h"
#include "Session/SessionSource.h"

#include "ZorScriptClasses.h"

FHeadlessRun ZorRunHeadlessUserInterface(UGameEngine* Engine, FLOAT DeltaSeconds, INT MaxFrames)
{
	guard(ZorRunHeadlessUserInterface);
	FHeadlessRun Run;
	FString World;
	Run.WorldMap = Parse(appCmdLine(), TEXT("-world="), World) && !World.IsEmpty() ? World : FString(TEXT("Base"));
	const FSessionScript Script = ZorLoadSessionScript(ZorSessionFile());

	// A normal frame first: the viewport has its render interface from then on.
	Engine->Tick(DeltaSeconds);
	Run.Frames++;
	GLog->Logf(TEXT("Drew a normal frame: pixels %08X"), ZorPixelChecksum(Engine->Client->Viewports(0)));

	// The script classes the world's game, heroes and models name, and the scripts' events.
	ZorScriptClasses::Register();
	ZorAttachHeadlessEventScripts();
	ZorAttachSessionEventScripts();
	ZorAttachHeadlessWorldScripts();
	ZorResetSpawnLog();
	FString Summary;
	{
		// The inner scope destroys the player before the world is ended below, so its summary is
		// copied out first.
		FSessionPlayer Player(Engine, DeltaSeconds, MaxFrames, Run);
		ZorGiveSessionValues(Player);
		Player.Play(Script);
		Summary = Player.Summary();
	}
	ZorEndHeadlessWorld(Engine);
	// Read after the world has ended; without a render device the count is 0.
	Run.FramesPresented = Engine->GRenDev ? Engine->GRenDev->FramesPresented : 0;
	GLog->Logf(
		TEXT("Summary: %i frames presented, %i loading frames painted"), Run.FramesPresented, Run.LoadFramesPainted);
	GLog->Log(Summary);
	return Run;
	unguard;
}
