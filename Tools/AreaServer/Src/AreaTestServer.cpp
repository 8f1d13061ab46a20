// The listening server: its thread, the poll loop over the sessions, the built-in
// answers and the scripted replies, and the records that tests read.
#include "AreaTestServer.h"
#include "HandshakeKey.h"
#include "LobbyService.h"
#include "LoginService.h"
#include "MessageFields.h"
#include "OccupantService.h"
#include "ReturnService.h"
#include "ServerSession.h"
#include "WorldService.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#ifndef AREA_SERVER_DEFAULT_KEY_FILE
// A build can define its own path. A relative one like this is resolved against the working
// directory of the process.
#define AREA_SERVER_DEFAULT_KEY_FILE "TestKeys/AreaHandshake.pem"
#endif

namespace AreaTest
{

	namespace
	{
		constexpr uint16_t OutsideWindowShift = 0x4000;
	}

	// The state shared by the public methods, which run on the callers' threads, and Run, which
	// runs on Worker. The public methods queue packets or read records under Mutex and then wake
	// the loop; reading from sockets and handling packets happen on Worker alone.
	struct AreaTestServer::Impl
	{
		using Clock = ServerSession::Clock;

		ServerOptions Options;
		HandshakeKey Key;
		int ListenFd = -1;
		// An eventfd that sits in the poll set, so another thread can end a poll that has no
		// timeout. It is -1 while the server is not running.
		int WakeFd = -1;
		uint16_t BoundPort = 0;
		std::thread Worker;
		std::atomic<bool> Stopping{false};

		// A session while it is open, then what it ended as, until it is forgotten.
		struct SessionSlot
		{
			// Null once the session has been retired; Ended then holds the last copy of its info.
			std::unique_ptr<ServerSession> Live;
			SessionInfo Ended;
			const SessionInfo& Info() const { return Live ? Live->Info() : Ended; }
		};

		// Guards the sessions, records, replies, observers and tokens below. Options is filled in
		// by the constructor and not changed afterwards, so the loop reads it without a copy.
		mutable std::mutex Mutex;
		mutable std::condition_variable Changed;
		// Also the index of the next session. It only grows, so an index is never used twice, even
		// after its session is forgotten.
		int Accepted = 0;
		std::map<int, SessionSlot> Sessions; // by index: the open ones and the closed ones kept
		std::deque<int> ClosedKept; // oldest first
		std::vector<ReceivedPacket> Records;
		// A list and not a map: one type may be registered several times, and each entry is
		// answered in the order of registration.
		std::vector<std::pair<uint16_t, std::vector<OutPacket>>> Replies;
		std::function<void(const ReceivedPacket&)> PacketObserver;
		std::function<void(int)> CloseObserver;
		std::vector<LoginRequest> Logins;
		std::function<void(const LoginRequest&)> LoginObserver;
		std::function<void(int, const OutPacket&)> AfterLoginObserver;
		std::vector<LobbyRequest> Lobbies;
		std::function<void(const LobbyRequest&)> LobbyObserver;
		std::vector<MoveRequest> Moves;
		std::function<void(const MoveRequest&)> MoveObserver;
		std::function<void(int, const OutPacket&)> WorldObserver;
		std::vector<AppDataRequest> AppData;
		std::function<void(const AppDataRequest&)> RequestObserver;
		std::vector<ReconnectRequest> Reconnects;
		std::function<void(const ReconnectRequest&)> ReconnectObserver;
		// Kept with the server and not with a session, because a token issued on one session is
		// presented on a later one.
		ReturnTokens Tokens;

		// What one turn of the loop hands the observers once the lock is let go.
		struct Observed
		{
			std::vector<ReceivedPacket> Packets;
			std::vector<LoginRequest> Logins;
			// Plain pointers suffice here, since the options outlive the turn. World below holds
			// copies, so its entries do not depend on the list they were queued from.
			std::vector<std::pair<int, const OutPacket*>> AfterLogin; // into Options.AfterLogin
			std::vector<LobbyRequest> Lobbies;
			std::vector<MoveRequest> Moves;
			std::vector<std::pair<int, OutPacket>> World;
			std::vector<AppDataRequest> Requests;
			std::vector<ReconnectRequest> Reconnects;
			std::vector<int> Closed;
		};

		void Run();
		void Wake();
		void Accept();
		void Handle(ServerSession& session, const ReceivedPacket& packet, Observed& observed);
		void HandleLogin(ServerSession& session, const ReceivedPacket& packet, Observed& observed);
		void HandleLobby(ServerSession& session, const ReceivedPacket& packet, Observed& observed);
		void HandleMove(ServerSession& session, const ReceivedPacket& packet, Observed& observed);
		void HandleReturn(ServerSession& session, const ReceivedPacket& packet);
		void HandleReconnect(ServerSession& session, const ReceivedPacket& packet, Observed& observed);
		void QueueWorld(ServerSession& session, int index, const OutPacket& packet, Observed& observed);
		ServerSession* Target(int session);
		const SessionInfo* Find(int session) const;
		// Lets a session that has closed go, and forgets the oldest closed ones beyond the bound.
		void Retire(int session);
		template <class Pred>
		bool WaitUntil(Millis timeout, Pred pred) const
		{
			std::unique_lock lock(Mutex);
			// The lock is let go while waiting and held whenever pred runs, so a predicate may
			// read the shared state directly. On a timeout the result is what pred says at that
			// moment.
			return Changed.wait_for(lock, timeout, pred);
		}
	};

	void AreaTestServer::Impl::Wake()
	{
		if (WakeFd >= 0)
		{
			// The write adds to a counter, so several wakes before the loop gets round to reading
			// collapse into one. A failed write is ignored.
			const uint64_t one = 1;
			[[maybe_unused]] ssize_t n = write(WakeFd, &one, sizeof(one));
		}
	}

	void AreaTestServer::Impl::Accept()
	{
		// Takes every waiting connection and ends when accept4 fails. The listening socket must be
		// non-blocking, or the last call would hang with the lock held.
		for (;;)
		{
			const int fd = accept4(ListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
			if (fd < 0)
				return;
			const int on = 1;
			// Small packets leave at once instead of being held back to be merged with later ones.
			setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
			const int index = Accepted++;
			auto session = std::make_unique<ServerSession>(index, fd, Options, Key);
			session->Begin();
			Sessions[index].Live = std::move(session);
		}
	}

	// Answers a login in a fixed order: the login answer, the lobby's packets, the after-login
	// packets, then the close if there is one. Tell packets that are not a login are left to the
	// other handlers.
	void AreaTestServer::Impl::HandleLogin(ServerSession& session, const ReceivedPacket& packet, Observed& observed)
	{
		if (!Options.Login.Enabled)
			return;
		std::optional<LoginRequest> request = ReadLoginRequest(packet.AppData, Key);
		if (!request)
			return;
		request->Session = packet.Session;
		const LoginAccount* account = nullptr;
		request->Result = DecideLogin(*request, Options.Login, account);
		const LoginAnswer answer = AnswerLogin(request->Result, account, Options.Login);
		for (const OutPacket& out : answer.Packets)
			session.QueuePacket(out);
		// Remembered for HandleReturn, which issues no token for a session without an account. A
		// success may come without an account, hence the test.
		if (request->Result == LoginCode::Success && account)
			session.Account() = *account;
		if (Options.Lobby.Enabled && request->Result == LoginCode::Success && !answer.Close)
		{
			// The session's first login takes the script's characters; a later one keeps its changes.
			if (!session.Lobby())
				session.Lobby() = Options.Lobby.Characters;
			for (const OutPacket& out : LobbyAfterLogin(*session.Lobby()))
				session.QueuePacket(out);
		}
		// Observers hear just of the packets the session accepted for sending.
		for (const OutPacket* out : PacketsAfterLogin(request->Result, answer, Options))
			if (session.QueuePacket(*out))
				observed.AfterLogin.emplace_back(packet.Session, out);
		if (answer.Close)
			session.CloseAfterFlush();
		// The copy has to come before the move, which leaves the request emptied.
		Logins.push_back(*request);
		observed.Logins.push_back(std::move(*request));
	}

	void AreaTestServer::Impl::HandleLobby(ServerSession& session, const ReceivedPacket& packet, Observed& observed)
	{
		// The session has a character list only after a successful login or reconnect, so earlier
		// lobby requests get no answer.
		if (!Options.Lobby.Enabled || !session.Lobby())
			return;
		std::optional<LobbyRequest> request = ReadLobbyRequest(packet.AppData);
		if (!request)
			return;
		request->Session = packet.Session;
		// Decided against the session's own list, not the script's, so one session's changes do
		// not show in another.
		request->Result = DecideLobby(*request, Options.Lobby, *session.Lobby());
		session.QueuePacket(AnswerLobby(*request, request->Result));
		// The answer is already queued at this point, so the client gets it ahead of the world's
		// packets.
		if (request->Message == LobbyMessage::StartPlay && request->Result == LobbyCode::Success)
		{
			// Only a listed character has a record to bind.
			const std::vector<LobbyCharacter>& characters = *session.Lobby();
			const auto character = std::find_if(characters.begin(), characters.end(),
				[&](const LobbyCharacter& listed) { return listed.Name == request->Name; });
			if (character != characters.end())
			{
				// From here on HandleReturn answers this session.
				session.InWorld() = true;
				for (const OutPacket& out : EnterWorld(*character, Options))
					QueueWorld(session, packet.Session, out, observed);
			}
		}
		Lobbies.push_back(*request);
		observed.Lobbies.push_back(std::move(*request));
	}

	// Issues a token for a return request, but just to a session that has an account and has
	// entered the world. It makes no record of its own; the request is found among the app data
	// requests.
	void AreaTestServer::Impl::HandleReturn(ServerSession& session, const ReceivedPacket& packet)
	{
		if (!session.InWorld() || !session.Account() || !Options.Return.AnswerReturn
			|| !IsReturnRequest(packet.AppData))
			return;
		// The grant is a snapshot of the account and of the character list as it stands now, so
		// changes made in the lobby survive the reconnect.
		ReturnGrant grant{*session.Account(), session.Lobby().value_or(Options.Lobby.Characters)};
		session.QueuePacket(AnswerReturn(Tokens.Issue(std::move(grant), Options.Return.TokenSource)));
	}

	// Judges a token presented on a new session and, in Reply mode, gives that session the account
	// and characters stored with it. The session can then go on in the lobby without a login.
	void AreaTestServer::Impl::HandleReconnect(ServerSession& session, const ReceivedPacket& packet, Observed& observed)
	{
		if (!Options.Login.Enabled && !Options.Lobby.Enabled)
			return;
		std::optional<ReconnectRequest> request = ReadReconnectRequest(packet.AppData);
		if (!request)
			return;
		request->Session = packet.Session;
		// The argument of value_or is evaluated in any case, so DecideReconnect runs even when a
		// scripted code overrides its result.
		request->Result = Options.Return.ReconnectCode.value_or(DecideReconnect(*request, Tokens));
		// Stays null for an incomplete request, whose token was not read in full.
		const ReturnGrant* grant = request->Complete ? Tokens.Find(request->Token) : nullptr;
		// A scripted success for a token the book does not hold takes the script's first account.
		std::optional<ReturnGrant> taken;
		if (request->Result == LoginCode::Success)
		{
			// Copied before Spend, so nothing below needs the pointer once the token is used up.
			if (grant)
				taken = *grant;
			else
			{
				// The accounts come first, then the auth keys; with neither, a blank account is
				// used.
				const std::vector<LoginAccount>& accounts =
					Options.Login.Accounts.empty() ? Options.Login.AuthKeys : Options.Login.Accounts;
				taken = ReturnGrant{accounts.empty() ? LoginAccount{} : accounts.front(), Options.Lobby.Characters};
			}
			// Spent before the answer mode is looked at, so a success uses up the token in the
			// None and Close modes too.
			if (grant)
				Tokens.Spend(request->Token);
		}
		switch (Options.Return.ReconnectAnswer)
		{
		case ReconnectAnswerMode::Reply:
			// The account goes into the reply only on success; otherwise the reply carries the
			// code and a null account.
			session.QueuePacket(MakeTell(LoginReplyAppData(request->Result, taken ? &taken->Account : nullptr)));
			if (taken)
			{
				session.Account() = taken->Account;
				// The characters are moved out here, so the code below reads them from the session
				// and no longer from taken.
				session.Lobby() = std::move(taken->Characters);
				for (const OutPacket& out : LobbyAfterLogin(*session.Lobby()))
					session.QueuePacket(out);
			}
			break;
		case ReconnectAnswerMode::None:
			break;
		case ReconnectAnswerMode::Close:
			session.CloseAfterFlush();
			break;
		}
		Reconnects.push_back(*request);
		observed.Reconnects.push_back(std::move(*request));
	}

	// The one way world packets reach a session, so that the world observer hears of each packet
	// that was accepted.
	void AreaTestServer::Impl::QueueWorld(ServerSession& session, int index, const OutPacket& packet, Observed& observed)
	{
		if (session.QueuePacket(packet))
			observed.World.emplace_back(index, packet);
	}

	// Grants a move if the options say so, then sends the packets scripted for this move count.
	// The move is counted and recorded whether or not its body was complete; BodyComplete tells a
	// test which it was.
	void AreaTestServer::Impl::HandleMove(ServerSession& session, const ReceivedPacket& packet, Observed& observed)
	{
		const MoveRequest move = ReadMoveRequest(packet);
		if (Options.MoveGrants != MoveGrantMode::None)
		{
			uint16_t sequence = move.Sequence;
			// The sum wraps at 16 bits: sequence 0xF000 becomes 0x3000.
			if (Options.MoveGrants == MoveGrantMode::OutsideWindow)
				sequence = uint16_t(sequence + OutsideWindowShift);
			session.QueuePacket(MakeMoveGrant(sequence, move.X, move.Y, move.Direction, Options.ServerTime));
		}
		// Counted before the lookup, so the session's first move is number 1. The grant was queued
		// above and therefore goes first.
		for (const OutPacket* out : PacketsAfterMoves(++session.MovesTaken(), Options.World))
			QueueWorld(session, packet.Session, *out, observed);
		Moves.push_back(move);
		observed.Moves.push_back(move);
	}

	// Runs with Mutex held, once per received packet. The packet is recorded first, then gets the
	// built-in answer for its type, then the scripted replies, so replies add to the built-in
	// answer and do not replace it.
	void AreaTestServer::Impl::Handle(ServerSession& session, const ReceivedPacket& packet, Observed& observed)
	{
		Records.push_back(packet);

		switch (packet.Type)
		{
		case PacketType::CZTellPacket:
		{
			AppDataRequest request{packet.Session, MessageId(packet.AppData), packet.AppData};
			AppData.push_back(request);
			observed.Requests.push_back(std::move(request));
			// All four look at the same packet and return on their own when it is not theirs.
			// HandleReturn comes after HandleLobby, which may just have put the session in the
			// world.
			HandleLogin(session, packet, observed);
			HandleLobby(session, packet, observed);
			HandleReturn(session, packet);
			HandleReconnect(session, packet, observed);
			break;
		}
		case PacketType::CZNewClientPacket:
			// A scripted answer replaces the default one altogether; an empty list means that the
			// connect goes unanswered.
			for (const OutPacket& answer :
				Options.ConnectAnswer.value_or(std::vector{MakeConnectOK(Options.Connection)}))
				session.QueuePacket(answer);
			for (const OutPacket& out : Options.OnConnect)
				session.QueuePacket(out);
			break;
		case PacketType::CZNewTempClientPacket:
		{
			uint32_t key = 0;
			BodyReader(packet.Body).U32(key);
			session.SetTemp(key);
			for (const OutPacket& answer :
				Options.TempConnectAnswer.value_or(std::vector{MakeConnectOK(Options.Connection)}))
				session.QueuePacket(answer);
			break;
		}
		case PacketType::CZReqMovePacket:
			HandleMove(session, packet, observed);
			break;
		default:
			break;
		}

		// Runs for types the switch does not know as well, which is how a script answers those.
		for (const auto& [type, replies] : Replies)
			if (type == packet.Type)
				for (const OutPacket& out : replies)
					session.QueuePacket(out);
	}

	// Each turn builds the poll set under the lock, polls without it, handles input and output
	// under it again, and calls the observers after letting it go. Other threads can therefore
	// queue packets while the loop sleeps.
	void AreaTestServer::Impl::Run()
	{
		std::vector<pollfd> fds;
		// The pointers stay good across the unlocked poll, because sessions are destroyed in
		// Retire, which runs on this thread later in the turn.
		std::vector<ServerSession*> polled;
		while (!Stopping)
		{
			fds.clear();
			polled.clear();
			int timeout = -1;
			{
				std::lock_guard lock(Mutex);
				const auto now = Clock::now();
				// The wake-up event and the listening socket take places 0 and 1, so polled[i]
				// belongs to fds[i + 2]. Entries added here must keep that offset.
				fds.push_back({WakeFd, POLLIN, 0});
				fds.push_back({ListenFd, POLLIN, 0});
				for (auto& [index, slot] : Sessions)
				{
					ServerSession* session = slot.Live.get();
					if (!session || !session->Info().Open)
						continue;
					const bool write = session->WantsWrite(now);
					Clock::time_point due;
					if (!write && session->NextPieceDue(due))
					{
						// Rounded up so poll does not return just before the piece is due, and at
						// least 1 so an overdue one does not make it spin. A piece due in 2.3 ms
						// gives 3; with another session at 7 ms the smaller 3 stays.
						const auto wait = std::chrono::ceil<Millis>(due - now).count();
						const int ms = int(std::max<long long>(1, wait));
						timeout = timeout < 0 ? ms : std::min(timeout, ms);
					}
					// A paused session with nothing to write is left out altogether. Poll reports
					// hang-ups and errors even for an empty event mask, so a broken connection
					// would otherwise wake the loop again and again.
					if (session->IsPaused() && !write)
						continue;
					const short events = short((session->IsPaused() ? 0 : POLLIN) | (write ? POLLOUT : 0));
					fds.push_back({session->Socket(), events, 0});
					polled.push_back(session);
				}
			}

			// An interrupted poll goes on with the turn; another failure ends the loop.
			if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
				break;

			Observed observed;
			std::function<void(const ReceivedPacket&)> packetObserver;
			std::function<void(int)> closeObserver;
			std::function<void(const LoginRequest&)> loginObserver;
			std::function<void(int, const OutPacket&)> afterLoginObserver;
			std::function<void(const LobbyRequest&)> lobbyObserver;
			std::function<void(const MoveRequest&)> moveObserver;
			std::function<void(int, const OutPacket&)> worldObserver;
			std::function<void(const AppDataRequest&)> requestObserver;
			std::function<void(const ReconnectRequest&)> reconnectObserver;
			{
				std::lock_guard lock(Mutex);
				if (fds[0].revents & POLLIN)
				{
					// Reading sets the counter back to zero. Without it the event would stay
					// readable and poll would return at once each time.
					uint64_t count;
					[[maybe_unused]] ssize_t n = read(WakeFd, &count, sizeof(count));
				}
				// New sessions join the map but not polled, so the loop below still matches fds;
				// they are polled from the next turn.
				if (fds[1].revents & POLLIN)
					Accept();
				for (size_t i = 0; i < polled.size(); i++)
				{
					// Paused is asked again because PauseReading may have run while the lock was
					// free. Hang-ups and errors go to OnReadable as well, so that a connection's
					// end is handled there.
					if (polled[i]->IsPaused() || !(fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR)))
						continue;
					std::vector<ReceivedPacket> received;
					polled[i]->OnReadable(received);
					for (const ReceivedPacket& packet : received)
						Handle(*polled[i], packet, observed);
					observed.Packets.insert(observed.Packets.end(), received.begin(), received.end());
				}
				const auto now = Clock::now();
				// Goes over the live sessions and not just those poll reported, so answers queued
				// a moment ago can leave in this same turn.
				for (auto& [index, slot] : Sessions)
				{
					if (!slot.Live)
						continue;
					if (slot.Live->WantsWrite(now))
						slot.Live->OnWritable();
					if (!slot.Live->Info().Open)
						observed.Closed.push_back(index);
				}
				// Done after the loop, since Retire may erase map entries and would break the
				// iteration.
				for (int index : observed.Closed)
					Retire(index);
				// Copied under the lock and called after it, so an observer may itself call Send
				// or read the records without a deadlock. It must not call Stop, which would join
				// the thread it runs on.
				packetObserver = PacketObserver;
				closeObserver = CloseObserver;
				loginObserver = LoginObserver;
				afterLoginObserver = AfterLoginObserver;
				lobbyObserver = LobbyObserver;
				moveObserver = MoveObserver;
				worldObserver = WorldObserver;
				requestObserver = RequestObserver;
				reconnectObserver = ReconnectObserver;
			}
			// Woken before the observers run, so a waiting test may see a record before its
			// observer has been called.
			Changed.notify_all();

			// Observers are called by kind, not in order of arrival: all packets of the turn
			// first, closes last. A session's close is thus reported after its other events.
			if (packetObserver)
				for (const ReceivedPacket& packet : observed.Packets)
					packetObserver(packet);
			if (requestObserver)
				for (const AppDataRequest& request : observed.Requests)
					requestObserver(request);
			if (loginObserver)
				for (const LoginRequest& login : observed.Logins)
					loginObserver(login);
			if (reconnectObserver)
				for (const ReconnectRequest& reconnect : observed.Reconnects)
					reconnectObserver(reconnect);
			if (afterLoginObserver)
				for (const auto& [session, packet] : observed.AfterLogin)
					afterLoginObserver(session, *packet);
			if (lobbyObserver)
				for (const LobbyRequest& lobby : observed.Lobbies)
					lobbyObserver(lobby);
			if (moveObserver)
				for (const MoveRequest& move : observed.Moves)
					moveObserver(move);
			if (worldObserver)
				for (const auto& [session, packet] : observed.World)
					worldObserver(session, packet);
			if (closeObserver)
				for (int session : observed.Closed)
					closeObserver(session);
		}
	}

	// A negative index picks the newest session that is ready, by walking the ordered map from its
	// end. Call with Mutex held; the pointer is good only as long as the lock is.
	ServerSession* AreaTestServer::Impl::Target(int session)
	{
		if (session < 0)
		{
			for (auto it = Sessions.rbegin(); it != Sessions.rend(); ++it)
				if (it->second.Live && it->second.Live->Ready())
					return it->second.Live.get();
			return nullptr;
		}
		const auto it = Sessions.find(session);
		if (it == Sessions.end() || !it->second.Live || !it->second.Live->Ready())
			return nullptr;
		return it->second.Live.get();
	}

	// Finds closed sessions too, as long as they are kept. The pointer leads into the map, so use
	// it under the lock.
	const SessionInfo* AreaTestServer::Impl::Find(int session) const
	{
		const auto it = Sessions.find(session);
		return it == Sessions.end() ? nullptr : &it->second.Info();
	}

	// The info is copied before the session is destroyed. With a bound of 2, closing sessions 0, 1
	// and 2 forgets 0 along with its records; with a bound of 0 the session just closed goes at
	// once, so slot must not be used after the loop.
	void AreaTestServer::Impl::Retire(int session)
	{
		SessionSlot& slot = Sessions[session];
		slot.Ended = slot.Live->Info();
		slot.Live.reset();
		ClosedKept.push_back(session);
		while (ClosedKept.size() > Options.ClosedSessionsKept)
		{
			const int oldest = ClosedKept.front();
			ClosedKept.pop_front();
			Sessions.erase(oldest);
			// The records go with the session, so the totals the counting waits look at can
			// shrink.
			std::erase_if(Records, [&](const ReceivedPacket& packet) { return packet.Session == oldest; });
			std::erase_if(Logins, [&](const LoginRequest& login) { return login.Session == oldest; });
			std::erase_if(Lobbies, [&](const LobbyRequest& lobby) { return lobby.Session == oldest; });
			std::erase_if(Moves, [&](const MoveRequest& move) { return move.Session == oldest; });
			std::erase_if(AppData, [&](const AppDataRequest& request) { return request.Session == oldest; });
			std::erase_if(Reconnects, [&](const ReconnectRequest& reconnect) { return reconnect.Session == oldest; });
		}
	}

	AreaTestServer::AreaTestServer(ServerOptions options) : Self(std::make_unique<Impl>())
	{
		Self->Options = std::move(options);
	}

	AreaTestServer::~AreaTestServer()
	{
		// After an earlier Stop there is no thread to join and both descriptors are -1, so calling
		// it again here closes nothing twice.
		Stop();
	}

	std::string AreaTestServer::DefaultKeyFile()
	{
		return AREA_SERVER_DEFAULT_KEY_FILE;
	}

	bool AreaTestServer::Start(std::string* error)
	{
		std::string reason;
		// Gives the reason to callers that passed a string; a null error is allowed.
		auto fail = [&](const std::string& why) {
			if (error)
				*error = why;
			if (Self->ListenFd >= 0)
				close(Self->ListenFd);
			Self->ListenFd = -1;
			return false;
		};
		if (Self->Worker.joinable() || Self->WakeFd >= 0)
			return fail("already started");

		const std::string keyFile = Self->Options.KeyFile.empty() ? DefaultKeyFile() : Self->Options.KeyFile;
		// Loaded before a socket exists, so a bad key file fails without touching the port.
		if (!Self->Key.Load(keyFile, reason))
			return fail(reason);

		Self->ListenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
		if (Self->ListenFd < 0)
			return fail("cannot create the listening socket");
		const int on = 1;
		// Lets a fixed port be bound again while connections of an earlier run are still in
		// TIME_WAIT.
		setsockopt(Self->ListenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
		// Accepted sockets inherit it; set before listening so the first window is already small.
		if (Self->Options.ReceiveBufferSize > 0)
			setsockopt(Self->ListenFd, SOL_SOCKET, SO_RCVBUF, &Self->Options.ReceiveBufferSize,
				sizeof(Self->Options.ReceiveBufferSize));
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(Address());
		address.sin_port = htons(Self->Options.Port);
		if (bind(Self->ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) < 0)
			return fail("cannot bind 127.0.0.1:" + std::to_string(Self->Options.Port));
		if (listen(Self->ListenFd, 16) < 0)
			return fail("cannot listen");
		socklen_t length = sizeof(address);
		// With port 0 the system picks a free one, and this is how the server learns which. Port()
		// then gives it to clients.
		getsockname(Self->ListenFd, reinterpret_cast<sockaddr*>(&address), &length);
		Self->BoundPort = ntohs(address.sin_port);

		Self->WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
		if (Self->WakeFd < 0)
			return fail("cannot create the wake-up event");
		// Cleared before the thread starts; left set by an earlier Stop, it would make Run return
		// at once.
		Self->Stopping = false;
		Self->Worker = std::thread([impl = Self.get()] { impl->Run(); });
		return true;
	}

	// Ends the thread first and then closes the sessions and descriptors it was using. Records and
	// session info stay readable afterwards.
	void AreaTestServer::Stop()
	{
		if (Self->Worker.joinable())
		{
			// Set before the wake, or the loop could wake, find nothing to stop for and go back to
			// sleep.
			Self->Stopping = true;
			Self->Wake();
			// Joined before the lock is taken, because the loop needs that lock to finish its
			// turn.
			Self->Worker.join();
		}
		std::lock_guard lock(Self->Mutex);
		for (auto& [index, slot] : Self->Sessions)
			if (slot.Live)
				slot.Live->Close("");
		if (Self->ListenFd >= 0)
			close(Self->ListenFd);
		if (Self->WakeFd >= 0)
			close(Self->WakeFd);
		Self->ListenFd = Self->WakeFd = -1;
		// Lets waiting threads test again, as the sessions have just been closed.
		Self->Changed.notify_all();
	}

	uint16_t AreaTestServer::Port() const
	{
		// Zero until Start has bound the socket; the value remains after Stop.
		return Self->BoundPort;
	}

	void AreaTestServer::OnReceive(uint16_t type, std::vector<OutPacket> replies)
	{
		std::lock_guard lock(Self->Mutex);
		// Adds to earlier replies for the same type and does not replace them.
		Self->Replies.emplace_back(type, std::move(replies));
	}

	void AreaTestServer::SetPacketObserver(std::function<void(const ReceivedPacket&)> observer)
	{
		std::lock_guard lock(Self->Mutex);
		// The loop works on its own copy, so a turn already under way may still call the previous
		// observer after this returns. The same holds for the setters below.
		Self->PacketObserver = std::move(observer);
	}

	void AreaTestServer::SetCloseObserver(std::function<void(int)> observer)
	{
		std::lock_guard lock(Self->Mutex);
		Self->CloseObserver = std::move(observer);
	}

	void AreaTestServer::SetLoginObserver(std::function<void(const LoginRequest&)> observer)
	{
		std::lock_guard lock(Self->Mutex);
		Self->LoginObserver = std::move(observer);
	}

	void AreaTestServer::SetAfterLoginObserver(std::function<void(int, const OutPacket&)> observer)
	{
		std::lock_guard lock(Self->Mutex);
		Self->AfterLoginObserver = std::move(observer);
	}

	void AreaTestServer::SetLobbyObserver(std::function<void(const LobbyRequest&)> observer)
	{
		std::lock_guard lock(Self->Mutex);
		Self->LobbyObserver = std::move(observer);
	}

	void AreaTestServer::SetMoveObserver(std::function<void(const MoveRequest&)> observer)
	{
		std::lock_guard lock(Self->Mutex);
		Self->MoveObserver = std::move(observer);
	}

	void AreaTestServer::SetWorldObserver(std::function<void(int, const OutPacket&)> observer)
	{
		std::lock_guard lock(Self->Mutex);
		Self->WorldObserver = std::move(observer);
	}

	void AreaTestServer::SetRequestObserver(std::function<void(const AppDataRequest&)> observer)
	{
		std::lock_guard lock(Self->Mutex);
		Self->RequestObserver = std::move(observer);
	}

	void AreaTestServer::SetReconnectObserver(std::function<void(const ReconnectRequest&)> observer)
	{
		std::lock_guard lock(Self->Mutex);
		Self->ReconnectObserver = std::move(observer);
	}

	// True means that the packet was queued, not that the client has it. False means no ready
	// session matched or the session refused it.
	bool AreaTestServer::Send(const OutPacket& packet, int session)
	{
		bool sent;
		{
			std::lock_guard lock(Self->Mutex);
			ServerSession* target = Self->Target(session);
			sent = target && target->QueuePacket(packet);
		}
		// The sleeping poll was set up before this packet existed, so it has to be woken to take
		// the new output into account. This is done once the lock is free, so the loop does not
		// wake just to wait for it.
		Self->Wake();
		return sent;
	}

	// Queues the bytes without encoding them as a packet, which lets a test send malformed or
	// partial ones.
	bool AreaTestServer::SendRaw(const Bytes& streamBytes, int session)
	{
		bool sent;
		{
			std::lock_guard lock(Self->Mutex);
			ServerSession* target = Self->Target(session);
			sent = target && target->QueueStream(streamBytes);
		}
		Self->Wake();
		return sent;
	}

	bool AreaTestServer::CloseSession(int session)
	{
		bool closing = false;
		{
			std::lock_guard lock(Self->Mutex);
			if (ServerSession* target = Self->Target(session))
			{
				target->CloseAfterFlush();
				closing = true;
			}
		}
		Self->Wake();
		return closing;
	}

	bool AreaTestServer::PauseReading(bool paused, int session)
	{
		bool found = false;
		{
			std::lock_guard lock(Self->Mutex);
			if (ServerSession* target = Self->Target(session))
			{
				target->SetPaused(paused);
				found = true;
			}
		}
		// Woken because the poll set depends on the paused state. Output still goes out while
		// reading is paused.
		Self->Wake();
		return found;
	}

	bool AreaTestServer::SendWrongCheck(const OutPacket& packet, int session)
	{
		Bytes wire = EncodePacket(packet);
		// Flipping a bit guarantees a wrong value whatever the right one was: 0x3C becomes 0x3D.
		wire[16] ^= 0x01;
		return SendRaw(wire, session);
	}

	// The header announces the given lengths with a matching check word, but no body or app data
	// follows, so the receiver is left waiting for them.
	bool AreaTestServer::SendHeaderOnly(uint16_t type, uint16_t bodyLength, uint32_t appDataLength, int session)
	{
		return SendRaw(
			EncodeHeader(type, bodyLength, appDataLength, CheckWord(type, bodyLength, appDataLength)), session);
	}

	bool AreaTestServer::SendTruncated(const OutPacket& packet, size_t keepBytes, int session)
	{
		Bytes wire = EncodePacket(packet);
		// The minimum keeps resize from padding with zeros: keeping 100 bytes of a 40-byte packet
		// sends the 40.
		wire.resize(std::min(keepBytes, wire.size()));
		bool sent;
		{
			std::lock_guard lock(Self->Mutex);
			ServerSession* target = Self->Target(session);
			// Queuing and asking for the close share one lock, so no other thread can queue
			// something in between.
			sent = target && target->QueueStream(wire);
			if (sent)
				target->CloseAfterFlush();
		}
		Self->Wake();
		return sent;
	}

	std::vector<ReceivedPacket> AreaTestServer::Received() const
	{
		std::lock_guard lock(Self->Mutex);
		return Self->Records;
	}

	std::vector<ReceivedPacket> AreaTestServer::ReceivedOfType(uint16_t type) const
	{
		std::lock_guard lock(Self->Mutex);
		std::vector<ReceivedPacket> out;
		for (const ReceivedPacket& packet : Self->Records)
			if (packet.Type == type)
				out.push_back(packet);
		return out;
	}

	size_t AreaTestServer::ReceivedCount() const
	{
		std::lock_guard lock(Self->Mutex);
		return Self->Records.size();
	}

	// Empties the records and so starts the counting waits again from zero. Sessions, the accepted
	// count, replies and tokens stay.
	void AreaTestServer::ClearReceived()
	{
		std::lock_guard lock(Self->Mutex);
		Self->Records.clear();
		Self->Logins.clear();
		Self->Lobbies.clear();
		Self->Moves.clear();
		Self->AppData.clear();
		Self->Reconnects.clear();
	}

	// Counts the records held now, including those from before the call. To wait for one more
	// packet, pass the current count plus one or clear first.
	bool AreaTestServer::WaitForPackets(size_t count, Millis timeout) const
	{
		return Self->WaitUntil(timeout, [&] { return Self->Records.size() >= count; });
	}

	bool AreaTestServer::WaitForType(uint16_t type, size_t count, Millis timeout) const
	{
		return Self->WaitUntil(timeout, [&] {
			return size_t(std::count_if(Self->Records.begin(), Self->Records.end(), [&](const ReceivedPacket& p) {
				return p.Type == type;
			})) >= count;
		});
	}

	// Connections accepted since the server was created, closed and forgotten ones included.
	size_t AreaTestServer::AcceptedCount() const
	{
		std::lock_guard lock(Self->Mutex);
		return size_t(Self->Accepted);
	}

	bool AreaTestServer::WaitForAccepted(size_t count, Millis timeout) const
	{
		return Self->WaitUntil(timeout, [&] { return size_t(Self->Accepted) >= count; });
	}

	// Takes a real index; a negative one does not mean the newest session here. A session already
	// forgotten is not found, so the wait then runs into its timeout.
	bool AreaTestServer::WaitForHandshake(int session, Millis timeout) const
	{
		return Self->WaitUntil(timeout, [&] {
			const SessionInfo* info = Self->Find(session);
			return info && info->HandshakeDone;
		});
	}

	bool AreaTestServer::WaitForClosed(int session, Millis timeout) const
	{
		// A session forgotten has closed.
		return Self->WaitUntil(timeout, [&] {
			const SessionInfo* info = Self->Find(session);
			// The test against Accepted tells a forgotten session from one that has not connected
			// yet, as neither is in the map.
			return session >= 0 && session < Self->Accepted && (!info || !info->Open);
		});
	}

	std::vector<LoginRequest> AreaTestServer::LoginRequests() const
	{
		std::lock_guard lock(Self->Mutex);
		return Self->Logins;
	}

	bool AreaTestServer::WaitForLogins(size_t count, Millis timeout) const
	{
		return Self->WaitUntil(timeout, [&] { return Self->Logins.size() >= count; });
	}

	std::vector<LobbyRequest> AreaTestServer::LobbyRequests() const
	{
		std::lock_guard lock(Self->Mutex);
		return Self->Lobbies;
	}

	bool AreaTestServer::WaitForLobbyRequests(size_t count, Millis timeout) const
	{
		return Self->WaitUntil(timeout, [&] { return Self->Lobbies.size() >= count; });
	}

	std::vector<MoveRequest> AreaTestServer::MoveRequests() const
	{
		std::lock_guard lock(Self->Mutex);
		return Self->Moves;
	}

	bool AreaTestServer::WaitForMoveRequests(size_t count, Millis timeout) const
	{
		return Self->WaitUntil(timeout, [&] { return Self->Moves.size() >= count; });
	}

	std::vector<AppDataRequest> AreaTestServer::Requests() const
	{
		std::lock_guard lock(Self->Mutex);
		return Self->AppData;
	}

	// Counts tell packets by message id, whether or not a handler answered them.
	bool AreaTestServer::WaitForRequest(uint16_t id, size_t count, Millis timeout) const
	{
		return Self->WaitUntil(timeout, [&] {
			return size_t(std::count_if(Self->AppData.begin(), Self->AppData.end(), [&](const AppDataRequest& request) {
				return request.Id == id;
			})) >= count;
		});
	}

	std::vector<ReconnectRequest> AreaTestServer::ReconnectRequests() const
	{
		std::lock_guard lock(Self->Mutex);
		return Self->Reconnects;
	}

	// In order of index, the open sessions and the closed ones still kept. After some are
	// forgotten, a position in the list no longer equals the session's index.
	std::vector<SessionInfo> AreaTestServer::Sessions() const
	{
		std::lock_guard lock(Self->Mutex);
		std::vector<SessionInfo> out;
		for (const auto& [index, slot] : Self->Sessions)
			out.push_back(slot.Info());
		return out;
	}

}
