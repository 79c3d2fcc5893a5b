// The hardware console link: messages and their commands, the mode message, and a loopback client.
#include "Application/UserStories/KeyboardPlugin/RVKeyboardPluginController.h"
#include "Application/UserStories/KeyboardPlugin/RVLoopbackPeer.h"
#include "Application/UserStories/KeyboardPlugin/RVPluginCommand.h"
#include "Application/UserStories/KeyboardPlugin/RVPluginModeModel.h"

#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Services/RVUIConst.h"
#include "Service/Services/RVUserInterfaceService.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVCore/RVImageEffect.h"

#include "RVFoundation/RVScheduler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSizeF>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// Records what the console asked of the document.
class RecordingReaction : public RVUIReactionProtocol {
public:
    // One record serves both kinds of call: a reaction fills identifier and object, an effect step
    // fills effect, parameter and delta. The fields of the other kind stay empty, so a test can
    // tell the kinds apart by which string is set.
    struct Call {
        QString identifier;
        QVariant object;
        QString effect, parameter;
        double delta = 0;
    };
    std::vector<Call> calls;
    std::uint64_t currentMode() const override { return 2; }
    bool reactionMarkForMode(std::int64_t, std::uint64_t, bool, const QVariant&) override { return true; }
    // The mode and the flag that come with the call are not recorded, so a check on them would
    // need new fields in Call.
    bool reactionIdentifierForMode(const QString& identifier, std::uint64_t, bool, const QVariant& object) override
    {
        calls.push_back({identifier, object, {}, {}, 0});
        return true;
    }
    bool reactionEffectIdentifier(const QString& effect, const QString& parameter, double delta) override
    {
        // The braces follow the field order of Call, so the two empty ones are identifier and
        // object. Moving a field in the struct means changing both push_back lines.
        calls.push_back({{}, {}, effect, parameter, delta});
        return true;
    }
    // Nothing is recorded here, so a reset would not show in the call counts the tests compare.
    bool reactionResetParameter(const QString&, const QString&) override { return false; }
};

// Plays the document's side of the link. The reaction is one shared recorder that the tests read
// afterwards, and `mode` is a plain field, so a test can change what the link will be told between
// two events.
class Delegate : public RVKeyboardPluginControllerDelegate {
public:
    std::shared_ptr<RecordingReaction> reaction = std::make_shared<RecordingReaction>();
    std::uint64_t mode = 2;
    std::shared_ptr<RVUIReactionProtocol> currentReactionForPluginController() override { return reaction; }
    std::uint64_t currentModeForPluginController() override { return mode; }
};

// Looked up by message type, then by name. The entries cover the different ways a value is made:
// undo sends its fixed param, zoom parses the message's text as a size, brush multiplies the
// dial's delta by param, and exposure steps an effect parameter by delta times
// paramCorrectionValue.
const QVariantMap kTable{
    {"command", QVariantMap{{"undo", QVariantMap{{"reactionID", "RVUIIdUndo"}, {"param", 7}}},
                            {"zoom", QVariantMap{{"reactionID", "RVUIIdZoom"}, {"parameterType", "NSSize"}}},
                            {"level", QVariantMap{{"reactionID", "RVUIIdLevel"}, {"param", 1}}}}},
    {"dial", QVariantMap{{"brush", QVariantMap{{"reactionID", "RVUIIdBrushSize"}, {"param", 2}}},
                         {"exposure", QVariantMap{{"effectID", "Exposure"}, {"parameterID", "Exposure"},
                                                  {"paramCorrectionValue", 0.5}}}}},
};

// The command table is static state of RVPluginCommand, not part of a command. It is therefore set
// before each test and emptied after it, so that no entry reaches a test that expects another
// table.
class ConsoleCommands : public testing::Test {
protected:
    ConsoleCommands() { RVPluginCommand::setCommandTable(kTable); }
    ~ConsoleCommands() override { RVPluginCommand::setCommandTable({}); }
    // A message that gives no command is skipped without a failure, so a test has to look at
    // `calls` to learn whether anything ran.
    void run(const char* json)
    {
        if (auto command = RVPluginCommand::commandFromJSON(QString::fromUtf8(json), reaction))
            command->executeCommand();
    }
    std::shared_ptr<RecordingReaction> reaction = std::make_shared<RecordingReaction>();
};

TEST_F(ConsoleCommands, MessagesBecomeCommandsOrParameterSteps)
{
    run(R"({"type": "command", "name": "undo"})");
    run(R"({"type": "dial", "name": "brush", "deltaValue": -1})");
    run(R"({"type": "dial", "name": "exposure", "deltaValue": 4})");
    // The parameterType of the entry decides how the text is read: as NSSize, "{3, 2}" becomes a
    // QSizeF of width 3 and height 2.
    run(R"({"type": "command", "name": "zoom", "commandParameters": "{3, 2}"})");
    run(R"({"type": "command", "name": "level", "commandParameters": "5"})");   // no parameterType: the entry's
    // An ASSERT, because the lines below index `calls` directly and would read past its end if a
    // message had been lost.
    ASSERT_EQ(reaction->calls.size(), 5u);
    EXPECT_EQ(reaction->calls[0].identifier, "RVUIIdUndo");
    EXPECT_EQ(reaction->calls[0].object.toInt(), 7);
    EXPECT_EQ(reaction->calls[1].identifier, "RVUIIdBrushSize");
    // The dial turned by -1 and the entry's param is 2, so the object is -1 * 2 = -2.
    EXPECT_EQ(reaction->calls[1].object.toDouble(), -2.0);
    EXPECT_EQ(reaction->calls[2].effect, "Exposure");
    // Here the factor is paramCorrectionValue: 4 * 0.5 = 2. The result goes out as an effect step
    // with a delta, not as a reaction with an object.
    EXPECT_EQ(reaction->calls[2].delta, 2.0);
    EXPECT_EQ(reaction->calls[3].object.toSizeF(), QSizeF(3, 2));
    EXPECT_EQ(reaction->calls[4].object.toInt(), 1);
}

TEST_F(ConsoleCommands, MalformedOrUnknownMessagesDoNothing)
{
    // Text that does not parse and valid JSON whose root is an array are both answered with null,
    // before any table lookup could matter.
    EXPECT_EQ(RVPluginCommand::commandFromJSON("{not json", reaction), nullptr);
    EXPECT_EQ(RVPluginCommand::commandFromJSON("[1, 2]", reaction), nullptr);
    run(R"({"type": "command", "name": "nothing"})");
    run(R"({"type": "dial", "name": "nothing", "deltaValue": 1})");
    // An unknown command reaches the layer as an empty identifier or an empty filter: no effect there.
    for (const auto& call : reaction->calls)
        EXPECT_TRUE(call.identifier.isEmpty() && call.effect.isEmpty());
}

TEST(ConsoleModes, TheModeMessageIsCompactAndOnlyForModesInTheTable)
{
    // The keys are mode names and the values are sent as they are. A string comes out quoted and
    // the number 7 stays bare, as the two messages below show.
    RVPluginModeModel::setModeTable({{"RVModeHand", "hand"}, {"RVModeCrop", 7}});
    EXPECT_EQ(RVPluginModeModel::pluginModeFromModeType(2)->json(), R"({"mode":"hand"})");
    EXPECT_EQ(RVPluginModeModel::pluginModeFromModeType(7)->json(), R"({"mode":7})");
    // Modes 0 and 1 have no entry in this table, so there is no message object at all. A caller
    // has to check for null before it asks for json().
    EXPECT_EQ(RVPluginModeModel::pluginModeFromModeType(0), nullptr);
    EXPECT_EQ(RVPluginModeModel::pluginModeFromModeType(1), nullptr);
    // This test has no fixture to clean up after it, and the mode table is static, so it is
    // emptied by hand.
    RVPluginModeModel::setModeTable({});
}

// Listening on port 0 lets the system choose a port. The probe is closed when it goes out of
// scope, which leaves the number for the link to listen on.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Runs the event loop for the whole time instead of stopping at a condition, which suits checks
// that nothing more happens. The link and its clients share this thread, so a plain sleep would
// leave both ends unserved.
void pump(int ms)
{
    const QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A link on a free loopback port with a delegate, the command table and the mode table.
class ConsoleLink : public testing::Test {
protected:
    ConsoleLink()
    {
        RVPluginCommand::setCommandTable(kTable);
        RVPluginModeModel::setModeTable({{"RVModeHand", "hand"}, {"RVModeCrop", "crop"}});
    }
    ~ConsoleLink() override
    {
        RVPluginCommand::setCommandTable({});
        RVPluginModeModel::setModeTable({});
    }
    // Takes the configuration by value and puts a fresh port into it, replacing a kServicePort the
    // caller may have given. The delegate is set after the link exists and before a client can
    // connect, so the first connection already finds a mode to report.
    void start(QVariantMap configuration = {})
    {
        configuration.insert("kServicePort", freePort());
        link = RVKeyboardPluginController::makeWithConfiguration(configuration);
        ASSERT_NE(link, nullptr);
        link->setDelegate(&delegate);
    }
    // Connects while the link's own loop runs (both live on this thread).
    std::unique_ptr<QTcpSocket> connectClient()
    {
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress::LocalHost, link->tcpServer()->serverPort());
        const QDeadlineTimer until(3000);
        while (client->state() != QAbstractSocket::ConnectedState && !until.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // ASSERT macros need a function that returns void, so a failed connection is reported here
        // and the socket is returned all the same.
        EXPECT_EQ(client->state(), QAbstractSocket::ConnectedState);
        return client;
    }
    // Members are destroyed in reverse order, so the link goes before the delegate it was given a
    // plain pointer to. Swapping these two lines would leave the link pointing at a dead object
    // during its own destruction.
    Delegate delegate;
    std::unique_ptr<RVKeyboardPluginController> link;
};

TEST_F(ConsoleLink, AClientHearsTheModeOfItsConnectionAfterATenthOfASecond)
{
    start();
    EXPECT_EQ(link->tcpServer()->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    auto client = connectClient();
    // Long enough for the link to accept the client and take note of mode 2, but well short of the
    // tenth of a second after which it speaks.
    pump(30);
    delegate.mode = 7;   // the mode changes in between
    EXPECT_EQ(client->bytesAvailable(), 0);
    QElapsedTimer clock;
    clock.start();
    const QDeadlineTimer until(2000);
    while (client->bytesAvailable() == 0 && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The clock was started after the 30 ms pump, so that time is added back. The limit is 90
    // instead of 100 to allow for timer inaccuracy: a message seen 65 ms after the start counts as
    // 95 and passes.
    EXPECT_GE(clock.elapsed() + 30, 90);
    // The message says "hand", the name of mode 2, although the delegate has answered 7 since
    // before it was sent. The mode is thus taken at connection and only the sending is delayed.
    EXPECT_EQ(client->readAll(), QByteArray(R"({"mode":"hand"})") + RVKeyboardPluginController::RVTCPDefaultMessageTerminator);
    // A later change is sent without that delay: the 50 ms pump is shorter than the tenth of a
    // second the first message waited.
    link->updateMode(7);
    pump(50);
    EXPECT_EQ(client->readAll(), QByteArray(R"({"mode":"crop"})") + RVKeyboardPluginController::RVTCPDefaultMessageTerminator);
}

TEST_F(ConsoleLink, TerminatedMessagesRunInOrderAndBrokenOnesAreDropped)
{
    start();
    auto client = connectClient();
    const QByteArray t = RVKeyboardPluginController::RVTCPDefaultMessageTerminator;
    // Two terminators in a row enclose an empty message. The link must pass over it and over the
    // broken one, and still run the dial message that follows in the same write.
    client->write(R"({"type": "command", "name": "undo"})" + t + t + "{broken" + t + R"({"type": "dial", "name": "brush", "deltaValue": 1})" + t);
    // A message cut in two arrives whole.
    client->write(R"({"type": "command", )");
    // Sends the first half and lets the link read it alone. Without the flush and the pump both
    // halves could arrive in one read, and the joining of partial text would go untested.
    client->flush();
    pump(50);
    client->write(R"("name": "level"})" + t);
    pump(100);
    // Five terminated messages were sent in all. The empty and the broken one leave no call, which
    // leaves undo, brush and the level command that came in two pieces.
    ASSERT_EQ(delegate.reaction->calls.size(), 3u);
    EXPECT_EQ(delegate.reaction->calls[0].identifier, "RVUIIdUndo");
    EXPECT_EQ(delegate.reaction->calls[1].identifier, "RVUIIdBrushSize");
    EXPECT_EQ(delegate.reaction->calls[2].identifier, "RVUIIdLevel");
}

TEST_F(ConsoleLink, ATokenIsAskedWhenConfiguredAndLongTextIsDropped)
{
    // The limit of 256 is far above the length of the real messages here and far below the 1000
    // characters of junk.
    start({{"kServiceToken", "s3cret"}, {"kMaximumMessageSize", 256}});
    auto client = connectClient();
    const QByteArray t = RVKeyboardPluginController::RVTCPDefaultMessageTerminator;
    // Missing and wrong tokens drop the message but keep the connection, since the valid message
    // below arrives on this same socket.
    client->write(R"({"type": "command", "name": "undo"})" + t);
    client->write(R"({"type": "command", "name": "undo", "token": "wrong"})" + t);
    client->write(QByteArray(1000, 'x'));   // never terminated
    // The leading terminator ends the oversized text. What follows it must be read as a new
    // message, so the link has to find its place again after dropping text.
    client->write(t + R"({"type": "command", "name": "level", "token": "s3cret"})" + t);
    pump(200);
    ASSERT_EQ(delegate.reaction->calls.size(), 1u);
    // The accepted message asks for level while the refused ones ask for undo, so the identifier
    // shows which of them ran and not just that one did.
    EXPECT_EQ(delegate.reaction->calls[0].identifier, "RVUIIdLevel");
    // Only a client that showed the token hears the modes.
    EXPECT_TRUE(client->readAll().contains("hand"));
}

TEST_F(ConsoleLink, FloodsAndManyConnectionsLeaveItAnswering)
{
    start();
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    // The attempts are started without waiting for each to be accepted, so many of them are
    // pending at the link at once.
    for (int i = 0; i < 100; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(QHostAddress::LocalHost, link->tcpServer()->serverPort());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    pump(300);
    clients.erase(clients.begin(), clients.begin() + 20);   // room for the flood
    pump(200);
    auto flood = connectClient();
    QByteArray junk;
    const QByteArray t = RVKeyboardPluginController::RVTCPDefaultMessageTerminator;
    // Each piece is terminated but is not valid JSON, so the link has to cut out and reject 10000
    // separate messages instead of dropping one long text.
    for (int i = 0; i < 10000; ++i)
        junk += "{\"type\": oops " + QByteArray::number(i) + t;
    flood->write(junk);
    pump(500);
    // Closes the crowd but not `flood`, whose socket object lives until the end of the test.
    clients.clear();
    pump(100);
    // A fresh console is still served.
    auto client = connectClient();
    client->write(R"({"type": "command", "name": "undo"})" + t);
    const QDeadlineTimer until(3000);
    // Waits for the call itself, for up to three seconds, so a link still busy with the junk is
    // given time to catch up.
    while (delegate.reaction->calls.empty() && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(delegate.reaction->calls.size(), 1u);
}

// Waits until the link has closed `client`'s connection; false when it has not within `ms`.
bool closedByLink(QTcpSocket& client, int ms)
{
    const QDeadlineTimer until(ms);
    while (client.state() == QAbstractSocket::ConnectedState && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The state is read again after the loop, so a connection closed just as the time runs out
    // still counts as closed.
    return client.state() != QAbstractSocket::ConnectedState;
}

TEST_F(ConsoleLink, ASilentConnectionIsClosedAndATalkingOneKept)
{
    start();
    EXPECT_EQ(link->idleTimeout(), RVKeyboardPluginController::kIdleTimeoutSeconds);
    // The default is checked first and then shortened, so the test need not wait for the real idle
    // time.
    link->setIdleTimeout(0.4);
    auto silent = connectClient();
    auto talking = connectClient();
    const QByteArray t = RVKeyboardPluginController::RVTCPDefaultMessageTerminator;
    // Eight rounds of 150 ms last 1.2 s, three times the idle time of 0.4 s. Each gap stays well
    // below that limit, so the talking client survives only if its messages restart the count.
    for (int i = 0; i < 8; ++i) {
        talking->write(R"({"type": "command", "name": "undo"})" + t);
        pump(150);
    }
    EXPECT_TRUE(closedByLink(*silent, 1000)) << "silent for longer than the idle time";
    EXPECT_EQ(talking->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(link->connectionCount(), 1);
    EXPECT_EQ(delegate.reaction->calls.size(), 8u);
}

// With every slot taken, a new console is served and the longest-silent client makes room.
TEST_F(ConsoleLink, ANewClientTakesTheSlotOfTheLongestSilent)
{
    start();
    const QByteArray t = RVKeyboardPluginController::RVTCPDefaultMessageTerminator;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < RVKeyboardPluginController::kMaximumConnections; ++i) {
        clients.push_back(connectClient());
        // The pause sets the connection times apart, which gives the clients a clear order of
        // silence.
        pump(20);
    }
    ASSERT_EQ(link->connectionCount(), RVKeyboardPluginController::kMaximumConnections);
    // The first to connect speaks again: the second is now the longest silent.
    clients[0]->write(R"({"type": "command", "name": "level"})" + t);
    // The link must have read this message before the next client connects, or the first client
    // would still rank as the longest silent.
    pump(50);
    auto console = connectClient();
    console->write(R"({"type": "command", "name": "undo"})" + t);
    const QDeadlineTimer until(3000);
    // Two calls are awaited: level from the first client, then undo from the new one.
    while (delegate.reaction->calls.size() < 2 && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(delegate.reaction->calls.size(), 2u);
    EXPECT_EQ(delegate.reaction->calls[1].identifier, "RVUIIdUndo") << "the new console is served";
    EXPECT_TRUE(closedByLink(*clients[1], 1000));
    pump(50);
    EXPECT_EQ(clients[0]->state(), QAbstractSocket::ConnectedState);
    // Starts at 2 because clients 0 and 1 were dealt with above. Exactly one connection may be
    // given up for the newcomer, so the count below is again the maximum.
    for (size_t i = 2; i < clients.size(); ++i)
        EXPECT_EQ(clients[i]->state(), QAbstractSocket::ConnectedState) << i;
    EXPECT_EQ(link->connectionCount(), RVKeyboardPluginController::kMaximumConnections);
}

// Uses a bare server and client, and start() is not called. Both ends belong to this process, so
// the expected owner is its own effective user.
TEST_F(ConsoleLink, ThePeersOwnerIsReadFromTheKernelsSocketTable)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    const QDeadlineTimer until(3000);
    while (!server.hasPendingConnections() && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The server is the parent of this socket and deletes it, so the pointer is neither owned nor
    // freed here.
    QTcpSocket* accepted = server.nextPendingConnection();
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(RVLoopbackPeer::ownerOf(*accepted), std::optional<uid_t>(::geteuid()));
    EXPECT_TRUE(RVLoopbackPeer::isThisUser(*accepted));
    // A socket that was never connected has no peer to look up, and the answer is "no owner"
    // instead of some default user.
    EXPECT_EQ(RVLoopbackPeer::ownerOf(QTcpSocket()), std::nullopt);
}

// A console of another user on the same machine: its connection is refused before a message runs.
TEST_F(ConsoleLink, AnotherUsersConnectionIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can connect as another user";
    start();
    const quint16 port = link->tcpServer()->serverPort();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The group is changed first, since after setuid the process has no right left to change it.
    // The exit code names the step that failed: 2 for the change of user, 3 for connect, 4 for the
    // write. _exit leaves without running the destructors and exit handlers copied from the
    // parent.
    if (child == 0) {
        // Plain calls only: this is a fork of a Qt process.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
            ::_exit(3);
        const char message[] = "{\"type\": \"command\", \"name\": \"undo\"}\r\n";
        // The length leaves out the closing NUL, and a partial write counts as failure. The pause
        // after it holds the connection open for half a second, so the link meets a live client.
        const bool sent = ::write(fd, message, sizeof message - 1) == ssize_t(sizeof message - 1);
        ::usleep(500 * 1000);
        ::_exit(sent ? 0 : 4);
    }
    int status = -1;
    const QDeadlineTimer until(5000);
    // WNOHANG keeps this loop turning. The link runs on this thread, so a blocking wait would stop
    // it from handling the child's connection.
    while (::waitpid(child, &status, WNOHANG) == 0 && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    pump(100);
    // If the child has not ended in time, status is still -1, which does not read as a normal
    // exit, and the test stops here.
    ASSERT_TRUE(WIFEXITED(status));
    // Zero means that the child connected and wrote its whole message, so the empty call list
    // below is the link's doing and not the result of a message never sent.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(delegate.reaction->calls.empty());
    // This user's console is still served.
    auto client = connectClient();
    client->write(QByteArray(R"({"type": "command", "name": "undo"})") + RVKeyboardPluginController::RVTCPDefaultMessageTerminator);
    const QDeadlineTimer served(3000);
    while (delegate.reaction->calls.empty() && !served.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(delegate.reaction->calls.size(), 1u);
}

// The shipped tables: every command names a command of the command layer or a parameter of an
// effect the engine knows, and the mode messages follow the command layer's mode names.
TEST(ConsoleTables, TheBundlesTablesNameRealCommandsAndModes)
{
    const QVariantMap commands =
        RVPropertyList::readDictionary(RVBundle::pathForResource(QStringLiteral("KeyboardPluginCommands"), QStringLiteral("plist")));
    ASSERT_FALSE(commands.isEmpty());
    int entries = 0;
    for (auto type = commands.cbegin(); type != commands.cend(); ++type) {
        const QVariantMap names = type.value().toMap();
        for (auto name = names.cbegin(); name != names.cend(); ++name, ++entries) {
            const QVariantMap entry = name.value().toMap();
            // Type and name together, such as "command/undo", so a failure points at the entry in
            // the table.
            const QString where = type.key() + QLatin1Char('/') + name.key();
            // An entry is either a reaction, checked by its identifier alone, or an effect
            // parameter, which needs both effectID and parameterID. The reaction case ends with
            // `continue`, so it is not also looked up as an effect.
            if (entry.contains(QStringLiteral("reactionID"))) {
                EXPECT_NE(RVUserInterfaceService::sharedInstance().markForIdentifier(entry.value(QStringLiteral("reactionID")).toString()),
                          -1)
                    << where.toStdString();
                continue;
            }
            const auto effect = RVImageEffect::make(entry.value(QStringLiteral("effectID")).toString(), nullptr);
            EXPECT_NE(effect->parameterWithIdentifier(entry.value(QStringLiteral("parameterID")).toString()), nullptr)
                << where.toStdString();
        }
    }
    // A table with types but no names below them would run no check at all and pass; this count
    // rules that out.
    EXPECT_GT(entries, 0);
    const QVariantMap modes =
        RVPropertyList::readDictionary(RVBundle::pathForResource(QStringLiteral("KeyboardPluginModes"), QStringLiteral("plist")));
    // The keys of the shipped mode table have to be among the values of modeDict(). A misspelt key
    // would match no mode, and that mode would go unreported.
    const QList<QString> known = RVUIConst::modeDict().values();
    for (auto it = modes.cbegin(); it != modes.cend(); ++it)
        EXPECT_TRUE(known.contains(it.key())) << it.key().toStdString();
    EXPECT_EQ(modes.value(QStringLiteral("RVModeHand")).toString(), "hand");
    EXPECT_EQ(modes.value(QStringLiteral("RVModeCrop")).toString(), "crop");
    const QVariantMap configuration = RVPropertyList::readDictionary(
        RVBundle::pathForResource(QStringLiteral("TCPKeyboardPluginConfiguration"), QStringLiteral("plist")));
    EXPECT_TRUE(RVKeyboardConfiguration::fromDictionary(configuration).isPluginEnable());
}

TEST(ConsoleLinkConfiguration, ListensOnlyWhenAPortIsConfigured)
{
    EXPECT_EQ(RVKeyboardPluginController::makeWithConfiguration(QVariantMap{}), nullptr);
    EXPECT_EQ(RVKeyboardPluginController::makeWithConfiguration(QVariantMap{{"kServicePort", 0}}), nullptr);
    // 70000 lies above the highest port, 65535. Cut down to 16 bits it would turn into 4464, so
    // the range has to be checked before the number is narrowed.
    EXPECT_EQ(RVKeyboardPluginController::makeWithConfiguration(QVariantMap{{"kServicePort", 70000}}), nullptr);
}

} // namespace
