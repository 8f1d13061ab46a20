// The recording device.
#include "Platform/UnOutputDeviceRecorder.h"

// Looks in the text only, whatever the event.
UBOOL FOutputDeviceRecorder::Contains(const TCHAR* Sub) const
{
	for (const FRecordedLine& Line : Lines)
		if (Line.Text.InStr(Sub) != INDEX_NONE)
			return 1;
	return 0;
}

// Both conditions must hold for the same line; a match of kind in one line and of text in another
// isn't enough.
UBOOL FOutputDeviceRecorder::Contains(EName Event, const TCHAR* Sub) const
{
	for (const FRecordedLine& Line : Lines)
		if (Line.Event == Event && Line.Text.InStr(Sub) != INDEX_NONE)
			return 1;
	return 0;
}

INT FOutputDeviceRecorder::CountOf(EName Event) const
{
	INT Count = 0;
	for (const FRecordedLine& Line : Lines)
		if (Line.Event == Event)
			Count++;
	return Count;
}
