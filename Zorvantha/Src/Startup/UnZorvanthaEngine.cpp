// The game's engine object: start-up, the frame, drawing and input, the level change.
#include "Startup/UZorvanthaEngine.h"

#include "Player/UnItemFxTable.h"
#include "Startup/UModelCache.h"
#include "Startup/ZorEventNames.h"

IMPLEMENT_CLASS(UZorvanthaEngine)

namespace
{
	// Set while the engine's frame runs: the object tick inside it ticks the engine again.
	UBOOL GInEngineTick = 0;
}

void UZorvanthaEngine::StaticConstructor()
{
	FConfigMember Member = CONFIG_MEMBER(UZorvanthaEngine, MaxEffectProjectors);
	Member.Category = TEXT("Engine");
	GetClass()->AddConfigMember(Member);
}

void UZorvanthaEngine::Init()
{
	guard(UZorvanthaEngine::Init);
	// The C++ object and the class's property layout must agree in size; if they differed, script
	// and native code could read the same field at different places.
	if (sizeof(*this) != (size_t)GetClass()->GetPropertiesSize())
		appFailAssert("sizeof(*this)==GetClass()->GetPropertiesSize()", __FILE__, __LINE__);
	UGameEngine::Init();
	ZORVANTHA::InitZorvantha();

	OSVERSIONINFOW Version = {};
	// GetVersionExW needs the structure size filled in before the call. If the call fails, the OS
	// fields keep their earlier values.
	Version.dwOSVersionInfoSize = sizeof(Version);
	if (GetVersionExW(&Version))
	{
		OSPlatformId = (INT)Version.dwPlatformId;
		OSMajorVersion = (INT)Version.dwMajorVersion;
		OSMinorVersion = (INT)Version.dwMinorVersion;
		OSBuildNumber = (INT)Version.dwBuildNumber;
	}

	// This object and the item table below are created in the transient package, whose contents
	// are not saved.
	GModelCache = ConstructObject<UModelCache>(UModelCache::StaticClass(), GetTransientPackage());
	if (!GModelCache)
		appFailAssert("GModelCache", __FILE__, __LINE__);
	GModelCache->VerifyModelCache(0);

	GItemFxTable = ConstructObject<UItemFxTable>(UItemFxTable::StaticClass(), GetTransientPackage());
	if (!GItemFxTable)
		appFailAssert("GItemFxTable", __FILE__, __LINE__);
	unguard;
}

void UZorvanthaEngine::Tick(FLOAT DeltaSeconds)
{
	guard(UZorvanthaEngine::Tick);
	// A nested call runs the base tick alone, so the statistics line is written once per frame, by
	// the outer call.
	if (GInEngineTick)
	{
		UGameEngine::Tick(DeltaSeconds);
		return;
	}
	{
		// The guard puts the flag back when this block ends, even if an exception leaves it.
		// Without that, later frames would be taken for nested ones and log nothing.
		TGuardValue<UBOOL> InTick(GInEngineTick, 1);
		UGameEngine::Tick(DeltaSeconds);
	}
	if (GStatsLogOn)
		LogStatsLine();
	unguard;
}

void UZorvanthaEngine::Draw(UViewport* Viewport, UBOOL Blit, BYTE* HitData, INT* HitSize)
{
	guard(UZorvanthaEngine::Draw);
	if (!Viewport)
		return;
	UGameEngine::Draw(Viewport, Blit, HitData, HitSize);
	unguard;
}

UBOOL UZorvanthaEngine::Key(UViewport* Viewport, EInputKey InKey, TCHAR Unicode)
{
	guard(UZorvanthaEngine::Key);
	// The call names UEngine, so an override in UGameEngine would be passed over; InputEvent does
	// the same.
	return UEngine::Key(Viewport, InKey, Unicode);
	unguard;
}

UBOOL UZorvanthaEngine::InputEvent(UViewport* Viewport, EInputKey InKey, EInputAction Action, FLOAT Delta)
{
	guard(UZorvanthaEngine::InputEvent);
	return UEngine::InputEvent(Viewport, InKey, Action, Delta);
	unguard;
}

void UZorvanthaEngine::NotifyLevelChange()
{
	guard(UZorvanthaEngine::NotifyLevelChange);
	UGameEngine::NotifyLevelChange();
	// The base class has handled the change by now. Without a viewport or its actor there is
	// nothing to reset.
	if (!Client || Client->Viewports.Num() < 1)
		return;
	UViewport* Viewport = Client->Viewports(0);
	if (!Viewport || !Viewport->Actor)
		return;
	// A world hidden during the old level is shown again, and the cinematic ratio returns to 1.66.
	Viewport->Actor->bHideWorld = 0;
	Viewport->CinematicAspectRatio = 1.66f;
	unguard;
}

const TCHAR* UZorvanthaEngine::GetEngineVersion()
{
	guard(UZorvanthaEngine::GetEngineVersion);
	return UGameEngine::GetEngineVersion();
	unguard;
}
