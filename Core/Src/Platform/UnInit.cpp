/*
 * Sets up and tears down the core's globals. appInit stores the command line and output devices,
 * then creates GConfig, which the language and platform steps follow; appPreExit flushes it and
 * appExit deletes it.
 */
#include "Platform/UnInit.h"
#include "Platform/UnParse.h"
#include "Platform/UnPlatform.h"
#include "ZorCoreSeam.h"

void appInit(const TCHAR* InCmdLine, FOutputDevice* InLog, FOutputDevice* InError, FOutputDevice* InWarn,
	const TCHAR* SystemIni, const TCHAR* UserIni, UBOOL RequireConfig, FConfigCache* (*ConfigFactory)())
{
	guard(appInit);
	appSetCmdLine(InCmdLine ? InCmdLine : TEXT(""));
	if (InLog)
		GLog = InLog;
	if (InError)
		GError = InError;
	if (InWarn)
		GWarn = InWarn;

	// A repeated appInit closes the old configuration first. The devices are set by now, as
	// appExit flushes GLog.
	if (GConfig)
		appExit();
	GConfig = ConfigFactory ? ConfigFactory() : new FConfigCacheIni;
	GConfig->Init(SystemIni, UserIni, RequireConfig);
	appInitLanguage();

	// After the configuration, which names the developer machine.
	appPlatformInit();
	unguard;
}

void appPlatformInit()
{
	guard(appPlatformInit);
	GLog->Logf(TEXT("Computer: %s"), appComputerName());
	GLog->Logf(TEXT("User: %s"), appUserName());
	appCheckDeveloperMachine();
	unguard;
}

void appPreExit()
{
	guard(appPreExit);
	if (GConfig)
		GConfig->Flush(0);
	unguard;
}

void appExit()
{
	guard(appExit);
	if (GConfig)
	{
		GConfig->Exit();
		delete GConfig;
		GConfig = nullptr;
	}
	GLog->Flush();
	unguard;
}
