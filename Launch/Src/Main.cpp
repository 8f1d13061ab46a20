// zor: the headless host. Boots the base services, reads its ini and reports what it found.
#include "Core.h"

#include <cstdio>

namespace
{
	// The engine takes its command line as one text; arguments with blanks are quoted.
	FString JoinArguments(int ArgC, char** ArgV)
	{
		FString CmdLine;
		for (int i = 1; i < ArgC; i++)
		{
			FString Arg = appFromUtf8(ArgV[i]);
			if (i > 1)
				CmdLine += TEXT(" ");
			if (Arg.InStr(TEXT(" ")) != INDEX_NONE || Arg.InStr(TEXT("\t")) != INDEX_NONE)
				CmdLine += FString(TEXT("\"")) + Arg + TEXT("\"");
			else
				CmdLine += Arg;
		}
		return CmdLine;
	}

	void ReportBaseServices()
	{
		guard(ReportBaseServices);
		GLog->Logf(TEXT("Base directory: %s"), appBaseDir());

		FString Language;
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

	int Run(const FString& CmdLine)
	{
		guard(main);
		appInit(*CmdLine, nullptr, nullptr, nullptr, TEXT("Zor.ini"), TEXT("User.ini"), 1);
		if (!GFileManager->SetDefaultDirectory(appBaseDir()))
			appErrorf(TEXT("Can't enter the base directory %s"), appBaseDir());
		ReportBaseServices();
		appPreExit();
		appExit();
		return 0;
		unguard;
	}

	void PrintError(const char* Kind, const FErrorBase& Error)
	{
		std::fprintf(stderr, "zor: %s: %s\nHistory: %s\n", Kind, appToUtf8(Error.GetMessage()).c_str(),
			appToUtf8(*GErrorHist).c_str());
	}
}

int main(int ArgC, char** ArgV)
{
	try
	{
		return Run(JoinArguments(ArgC, ArgV));
	}
	catch (const FFatalError& Error)
	{
		PrintError("fatal error", Error);
	}
	catch (const FError& Error)
	{
		PrintError("error", Error);
	}
	GLog->Flush();
	return 1;
}
