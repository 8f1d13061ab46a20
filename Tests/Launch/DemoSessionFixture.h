// The main job's session over loopback: the in-process test area server plays the committed
// Demo.script after the login, and the host runs against it with the game's model cache.
#pragma once

#include "HostLoginFixture.h"
#include "Utf16Printers.h"

#include <regex>
#include <string>
#include <vector>

namespace HostLoginTest
{
	// The packets Demo.script sends after each login, in order.
	std::vector<AreaTest::OutPacket> DemoAfterLogin();
	// Runs the host against a server that sends AfterLogin, walking Walk frames; its log.
	// A failed start of the server is a test failure (and an empty log).
	FOutputDeviceRecorder PlayDemoSession(std::vector<AreaTest::OutPacket> AfterLogin, int Walk);
	// The lines of Log that match Pattern whole, in order.
	std::vector<std::string> LinesMatching(const FOutputDeviceRecorder& Log, const std::regex& Pattern);
}
