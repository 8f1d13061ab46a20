/*
 * Takes console lines starting with LOADMAP for itself, recording and logging them; other
 * commands, and the counted progress paints, pass on to UGameEngine.
 */
#include "HeadlessGameEngine.h"

IMPLEMENT_CLASS(UHeadlessGameEngine)

UBOOL UHeadlessGameEngine::Exec(const TCHAR* Cmd, FOutputDevice& Ar)
{
	guard(UHeadlessGameEngine::Exec);
	if (appStrnicmp(Cmd, TEXT("LOADMAP "), 8) == 0)
	{
		ProgressLines.AddItem(FString(Cmd));
		GLog->Log(NAME_Progress, Cmd);
		return 1;
	}
	return UGameEngine::Exec(Cmd, Ar);
	unguard;
}

void UHeadlessGameEngine::PaintProgress()
{
	PaintProgressCount++;
	UGameEngine::PaintProgress();
}
