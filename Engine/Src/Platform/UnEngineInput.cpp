// UEngine: the input of viewports.
#include "Engine.h"

UBOOL UEngine::Key(UViewport* Viewport, EInputKey InKey, TCHAR Unicode)
{
	guard(UEngine::Key);
	(void)Viewport;
	(void)InKey;
	(void)Unicode;
	// No console or interaction takes typed characters here.
	return 0;
	unguard;
}

UBOOL UEngine::InputEvent(UViewport* Viewport, EInputKey InKey, EInputAction Action, FLOAT Delta)
{
	guard(UEngine::InputEvent);
	(void)Delta;
	if (!Viewport || !Viewport->Input || Action != IST_Press)
		return 0;
	const FName KeyName(appInputKeyName(InKey), FNAME_Find);
	if (KeyName == NAME_None || Viewport->Input->GetBind(KeyName).IsEmpty())
		return 0;
	return Viewport->Input->PressKey(KeyName, *GLog);
	unguard;
}
