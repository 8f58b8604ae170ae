// A session manager of the X Session Management Protocol, as small as a desktop's is large, for
// the tests of how the game takes part in a session. It serves one client at a time and takes
// its orders from its standard input, a line each:
//   checkpoint  asks the client to save itself while the session goes on;
//   logoff      asks the client to save itself for the end of the session, then, once the client
//               has said it is done, tells it to die.
// It reports on its standard output, a line each: "listening ADDRESS" (the value of
// SESSION_MANAGER for the client) once it listens, then "registered", "saved" and "gone" as the
// client registers, says it has saved itself and closes its connection. Standard input closed
// ends it.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

SmsConn client = nullptr;
bool loggingOff = false;
// The connection whose client said goodbye, closed once its messages have been taken.
IceConn closing = nullptr;

void report(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void flush()
{
    if (client != nullptr)
        IceFlush(SmsGetIceConnection(client));
}

// No authentication, for clients on this machine alone: the tests' game runs beside it.
Bool acceptLocalClient(char* client)
{
    return std::strncmp(client, "local/", 6) == 0;
}

// libICE's own handler ends the program when a connection breaks; the loop closes it instead.
void keepGoingAfterBrokenConnection(IceConn) { }

Status registerClient(SmsConn connection, SmPointer, char* previousId)
{
    std::free(previousId);
    char* id = SmsGenerateClientID(connection);
    const Status status = SmsRegisterClientReply(connection, id);
    std::free(id);
    flush();
    report("registered");
    return status;
}

void interactRequest(SmsConn connection, SmPointer, int)
{
    SmsInteract(connection);
    flush();
}

void interactDone(SmsConn, SmPointer, Bool cancelShutdown)
{
    if (cancelShutdown)
        report("cancelled");
}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) { }

void saveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
    flush();
}

void saveYourselfDone(SmsConn connection, SmPointer, Bool)
{
    report("saved");
    if (loggingOff) {
        SmsDie(connection);
        flush();
    }
}

void closeConnection(SmsConn connection, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    closing = SmsGetIceConnection(connection);
    SmsCleanUp(connection);
    client = nullptr;
    report("gone");
}

void setProperties(SmsConn, SmPointer, int count, SmProp** properties)
{
    for (int index = 0; index < count; ++index)
        SmFreeProperty(properties[index]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int index = 0; index < count; ++index)
        std::free(names[index]);
    std::free(names);
}

void getProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
    flush();
}

Status newClient(
    SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    client = connection;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask
        | SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask
        | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return True;
}

void obey(const std::string& order)
{
    if (client == nullptr) {
        report("no client");
        return;
    }
    if (order == "checkpoint") {
        SmsSaveYourself(client, SmSaveBoth, False, SmInteractStyleNone, False);
    } else if (order == "logoff") {
        loggingOff = true;
        SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
    } else {
        report("unknown order " + order);
        return;
    }
    flush();
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "sessionmanager: %s\n", what.c_str());
    std::exit(1);
}

} // namespace

int main()
{
    char error[256] = {};
    IceSetIOErrorHandler(keepGoingAfterBrokenConnection);
    if (!SmsInitialize(
            "zoddle-tests", "1", newClient, nullptr, acceptLocalClient, sizeof error, error))
        fail(std::string("cannot start: ") + error);
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error))
        fail(std::string("cannot listen: ") + error);
    for (int index = 0; index < listenCount; ++index)
        IceSetHostBasedAuthProc(listeners[index], acceptLocalClient);
    char* address = IceComposeNetworkIdList(listenCount, listeners);
    report(std::string("listening ") + address);
    std::free(address);

    std::vector<IceConn> connections;
    std::string input;
    for (;;) {
        std::vector<pollfd> watched {{STDIN_FILENO, POLLIN, 0}};
        for (int index = 0; index < listenCount; ++index)
            watched.push_back({IceGetListenConnectionNumber(listeners[index]), POLLIN, 0});
        for (IceConn connection : connections)
            watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        if (poll(watched.data(), watched.size(), -1) < 0)
            continue;

        if (watched[0].revents != 0) {
            char bytes[256];
            const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
            if (got <= 0)
                break;
            input.append(bytes, static_cast<std::size_t>(got));
            for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
                obey(input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        for (int index = 0; index < listenCount; ++index) {
            if (watched[1 + static_cast<std::size_t>(index)].revents == 0)
                continue;
            IceAcceptStatus status;
            if (IceConn connection = IceAcceptConnection(listeners[index], &status))
                connections.push_back(connection);
        }
        const std::size_t first = 1 + static_cast<std::size_t>(listenCount);
        std::vector<IceConn> open;
        for (std::size_t index = 0; index < connections.size(); ++index) {
            IceConn connection = connections[index];
            const bool broken = watched[first + index].revents != 0
                && IceProcessMessages(connection, nullptr, nullptr) != IceProcessMessagesSuccess;
            if (broken && client != nullptr && SmsGetIceConnection(client) == connection) {
                SmsCleanUp(client);
                client = nullptr;
                report("gone");
            }
            if (broken || connection == closing) {
                closing = nullptr;
                IceSetShutdownNegotiation(connection, False);
                IceCloseConnection(connection);
                continue;
            }
            open.push_back(connection);
        }
        connections = open;
    }
    IceFreeListenObjs(listenCount, listeners);
    return 0;
}
