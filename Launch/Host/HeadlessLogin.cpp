/*
 * Drives a login against a server and throws at the first step whose answer is not the expected
 * one. Script functions hooked onto the client controller's class write each login result into
 * file-level globals, and the wait loop ticks the engine until their counter moves. The run needs
 * a server and an account first, then hooks the results, tries two logins, asks for the server set
 * and logs in once more in batch form.
 */
#include "HeadlessLogin.h"

#include "Zorvantha.h"

namespace
{
	const TCHAR* const AccountFile = TEXT("TestKeys/DemoAccount.ini");
	const TCHAR* const AccountSection = TEXT("DemoAccount");
	// Frames waited for a result, each with a millisecond of real time beside it.
	constexpr INT MaxWaitFrames = 5000;

	// What the controller's scripts heard last.
	INT GLoginResults = 0;
	FString GLoginText;
	INT GLoginCode = 0;

	// The account, wiped when it goes.
	struct FAccount
	{
		FString User;
		FString Password;
		~FAccount()
		{
			appWipeString(User);
			appWipeString(Password);
		}
	};

	UBOOL ReadAccount(FAccount& Account)
	{
		GConfig->GetString(AccountSection, TEXT("User"), Account.User, AccountFile);
		GConfig->GetString(AccountSection, TEXT("Password"), Account.Password, AccountFile);
		// Nothing of it stays in the configuration cache.
		GConfig->UnloadFile(AccountFile);
		// An empty user or password counts as no account, which the caller turns into an error.
		return !Account.User.IsEmpty() && !Account.Password.IsEmpty();
	}

	// The server of -server=HOST:PORT.
	UBOOL ParseServer(FString& Host, INT& Port)
	{
		FString Server;
		// No option at all gives 0 and the whole run is skipped, while an option without a colon
		// or host throws.
		if (!Parse(appCmdLine(), TEXT("-server="), Server) || Server.IsEmpty())
			return 0;
		FString PortText;
		if (!Server.Split(TEXT(":"), &Host, &PortText, 1) || Host.IsEmpty())
			appThrowf(TEXT("-server= takes HOST:PORT"));
		Port = appAtoi(*PortText);
		return 1;
	}

	// Runs a console line that holds secrets, then wipes it.
	void ExecSecret(UGameEngine* Engine, FString Line, FOutputDevice& Ar)
	{
		// Line comes by value, so the string built for the call is this function's own and can be
		// wiped here.
		Engine->Exec(*Line, Ar);
		appWipeString(Line);
	}

	// Before is the result count from before the request. A result that arrives while the command
	// itself runs has already moved the count, so no frame is ticked.
	void WaitForLoginResult(UGameEngine* Engine, FLOAT DeltaSeconds, INT Before)
	{
		for (INT i = 0; i < MaxWaitFrames && GLoginResults == Before; i++)
		{
			Engine->Tick(DeltaSeconds);
			appSleep(0.001f);
		}
		if (GLoginResults == Before)
			appThrowf(TEXT("The login gave no result"));
	}

	FString ConnectLine(const FString& Host, INT Port, const FAccount& Account, const FString& Password)
	{
		// The password is passed apart from the account so that one format serves both the wrong
		// and the right attempt.
		return FString::Printf(
			TEXT("CONNECT Host=%s PORT=%i USER=\"%s\" PASSWORD=\"%s\""), *Host, Port, *Account.User, *Password);
	}
}

void ZorAttachHeadlessLoginScripts()
{
	guard(ZorAttachHeadlessLoginScripts);
	AGameInfo::StaticClass()->AddScriptFunction(FName(TEXT("InitGame")), [](UObject* Self, UFunction*, void*) {
		((AGameInfo*)Self)->PlayerControllerClass = AClientController::StaticClass();
	});
	unguard;
}

void ZorRunHeadlessLogin(UGameEngine* Engine, FLOAT DeltaSeconds)
{
	guard(ZorRunHeadlessLogin);
	FString Host;
	INT Port = 0;
	if (!ParseServer(Host, Port))
		return;
	// Lives until the function ends, so its destructor wipes the account on the early throws too.
	FAccount Account;
	if (!ReadAccount(Account))
		appThrowf(TEXT("No account in %s"), AccountFile);

	UClass* Controller = AClientController::StaticClass();
	Controller->AddScriptFunction(ZORVANTHA_NetRecv_ConnectResult, [](UObject*, UFunction*, void* Parms) {
		GLog->Logf(TEXT("Connect result: %s"), *((FResultEventParms*)Parms)->Result);
	});
	// The lambda captures nothing, so the result leaves through the globals that the wait loop and
	// the checks below read.
	Controller->AddScriptFunction(ZORVANTHA_NetRecv_LoginResult, [](UObject*, UFunction*, void* Parms) {
		const FLoginResultEventParms* Result = (FLoginResultEventParms*)Parms;
		GLoginResults++;
		GLoginText = Result->Result;
		GLoginCode = Result->Code;
		GLog->Logf(TEXT("Login result: %s %i"), *Result->Result, Result->Code);
	});

	GLog->Logf(TEXT("Logging in to %s:%i with a wrong password"), *Host, Port);
	FString Wrong = Account.Password + TEXT("-wrong");
	ExecSecret(Engine, ConnectLine(Host, Port, Account, Wrong), *GLog);
	appWipeString(Wrong);
	// The counter is not reset between attempts: 0 and then 1 are the counts expected before each
	// login, which relies on one run per process and one result per attempt.
	WaitForLoginResult(Engine, DeltaSeconds, 0);
	if (GLoginCode != 1 || GLoginText != GetLoginErrorText(1))
		appThrowf(TEXT("A wrong password was not refused"));

	GLog->Logf(TEXT("Logging in to %s:%i"), *Host, Port);
	ExecSecret(Engine, ConnectLine(Host, Port, Account, Account.Password), *GLog);
	WaitForLoginResult(Engine, DeltaSeconds, 1);
	if (GLoginCode != 0)
		appThrowf(TEXT("The login failed: %s"), *GLoginText);

	FStringOutputDevice Name, Id;
	Engine->Exec(TEXT("SERVERSETNAME"), Name);
	Engine->Exec(TEXT("SERVERSETID"), Id);
	GLog->Logf(TEXT("Server set: %s, id %s"), *Name, *Id);

	FOutputDeviceRecorder Batch;
	ExecSecret(Engine,
		FString::Printf(TEXT("BATCHCONNECT Host=%s PORT=%i USER=\"%s\" PASSWORD=\"%s\""), *Host, Port, *Account.User,
			*Account.Password),
		Batch);
	// Only the last line recorded is the answer; no output at all gives an empty string, which
	// fails the comparison below.
	const FString Answer = Batch.Lines.Num() ? Batch.Lines.Last().Text : FString();
	GLog->Logf(TEXT("Batch connect: %s"), *Answer);
	if (Answer != TEXT("LOGINSUCCESS"))
		appThrowf(TEXT("The batch login failed"));
	unguard;
}
