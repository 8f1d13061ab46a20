#include "SessionHelpers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Loopback
{
	uint16_t DeadPort()
	{
		// Bind an ephemeral port and let it go: nothing listens there afterwards.
		int fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in addr{};
		addr.sin_family = AF_INET;
		addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
		socklen_t length = sizeof(addr);
		getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
		close(fd);
		return ntohs(addr.sin_port);
	}
}
