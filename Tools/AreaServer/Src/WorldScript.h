// The world statements of the server's script (see the folder's README):
//   start-position X Y DIR
//   before-bind PACKET
//   after-moves N PACKET
//   after-moves N occupant ID X Y DIR (fields PIECE... | app HEX)
//   after-moves N occupant-move ID X Y
//   after-moves N occupant-out ID
#pragma once

#include "ServerScript.h"

#include <string>
#include <vector>

namespace AreaTest
{

	bool StartPositionStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool BeforeBindStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);
	bool AfterMovesStatement(const std::vector<std::string>& words, ServerScript& script, std::string& why);

}
