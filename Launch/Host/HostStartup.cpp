// Start-up of the host: the base services and their report, then the engine session.
#include "ZorHost.h"

void ZorReportBaseServices()
{
	guard(ZorReportBaseServices);
	GLog->Logf(TEXT("Base directory: %s"), appBaseDir());

	FString Language;
	// A missing entry and an empty one are treated alike: both fall back to the engine's own
	// language.
	if (!GConfig->GetString(TEXT("Engine.Engine"), TEXT("Language"), Language) || Language.IsEmpty())
		Language = FString(appGetLanguage());
	GLog->Logf(TEXT("Language: %s"), *Language);

	FString Version;
	if (!GConfig->GetString(TEXT("ZorvanthaVersion"), TEXT("Version"), Version, TEXT("..\\Version.ini"))
		|| Version.IsEmpty())
		Version = FString(LocalizeGeneral(TEXT("None"), TEXT("Core")));
	GLog->Logf(TEXT("Version: %s"), *Version);
	GLog->Logf(TEXT("Service flags: %i"), UObject::GetServiceFlags());

	FString Names;
	for (const FString& Name : GConfig->GetSectionNames())
		Names += (Names.IsEmpty() ? FString() : FString(TEXT(", "))) + Name;
	GLog->Logf(TEXT("Sections: %s"), *Names);
	unguard;
}

void ZorRunHost(const FString& CmdLine)
{
	guard(main);
	// The config and the log used below are set up here, so nothing that reads them may come
	// earlier.
	appInit(*CmdLine, nullptr, nullptr, nullptr, TEXT("Zor.ini"), TEXT("User.ini"), 1);
	try
	{
		if (!GFileManager->SetDefaultDirectory(appBaseDir()))
			appErrorf(TEXT("Can't enter the base directory %s"), appBaseDir());
		ZorReportBaseServices();
		// The server has to be in the config before the session starts, because the engine and its
		// login work from there.
		ZorApplyServerArgument();
		ZorRunEngineSession();
	}
	catch (...)
	{
		// The services are shut down on this path too, then the same error goes on to the caller.
		appExit();
		throw;
	}
	appPreExit();
	appExit();
	unguard;
}
