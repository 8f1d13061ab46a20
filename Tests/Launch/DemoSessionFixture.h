// The main job's session over loopback: the in-process test area server plays the committed
// Demo.script, and the host plays the committed Demo.session against it with the game's model
// cache.
#pragma once

#include "HostLoginFixture.h"
#include "ServerScript.h"
#include "Utf16Printers.h"

#include <regex>
#include <string>
#include <vector>

namespace HostLoginTest
{
	// The committed Demo.script.
	AreaTest::ServerScript DemoServerScript();
	// Runs the host against a server that plays Script, walking Walk frames; its log and, in
	// Error, the error that ended the run ("" when it ran to its end). A failed start of the
	// server is a test failure (and an empty log).
	FOutputDeviceRecorder PlayDemoSession(const AreaTest::ServerScript& Script, int Walk, std::string* Error = nullptr);
	// The same, with the results of the logins the server answered in LoginResults.
	FOutputDeviceRecorder PlayDemoSession(
		const AreaTest::ServerScript& Script, int Walk, std::string* Error, std::vector<int>& LoginResults);
	// The lines of Log that match Pattern whole, in order.
	std::vector<std::string> LinesMatching(const FOutputDeviceRecorder& Log, const std::regex& Pattern);
}
