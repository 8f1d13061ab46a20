/*
 * Joins the program's arguments into one command line, and copies a server named there into the
 * login settings.
 */
#include "ZorHost.h"

FString ZorJoinArguments(int ArgC, const char* const* ArgV)
{
	FString CmdLine;
	// ArgV[0], the program itself, is left out.
	for (int i = 1; i < ArgC; i++)
	{
		FString Arg = appFromUtf8(ArgV[i]);
		if (i > 1)
			CmdLine += TEXT(" ");
		// Quotes keep an argument with a blank or tab in one piece.
		if (Arg.InStr(TEXT(" ")) != INDEX_NONE || Arg.InStr(TEXT("\t")) != INDEX_NONE)
			CmdLine += FString(TEXT("\"")) + Arg + TEXT("\"");
		else
			CmdLine += Arg;
	}
	return CmdLine;
}

void ZorApplyServerArgument()
{
	guard(ZorApplyServerArgument);
	FString Server;
	if (!GConfig || !Parse(appCmdLine(), TEXT("-server="), Server) || Server.IsEmpty())
		return;
	FString Host, Port;
	// "-server=play:7000" gives host "play" and port "7000"; without a colon the whole value is
	// the host.
	if (!Server.Split(TEXT(":"), &Host, &Port, 1))
		Host = Server;
	// The login's server: where the return to the lobby connects again.
	GConfig->SetString(TEXT("ZorvanthaUI.GAME_Login"), TEXT("ServerHost"), *Host);
	GConfig->SetString(TEXT("ZorvanthaUI.GAME_Login"), TEXT("ServerPort"), *Port);
	unguard;
}
