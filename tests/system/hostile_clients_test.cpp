// Clients that mean harm get an error or a closed connection, while a bystander is served throughout.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "long_form.h"
#include "ozmlib/collector.h"
#include "support/server/running_server.h"
#include "support/texts.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using Clock = std::chrono::steady_clock;

const xml::Parameters kOfProcessor = {{"InstanceName", xml::instanceName("Example_Device", "Name", "cpu0")}};
const std::string kGetProcessor = xml::intrinsicCall("GetInstance", kExampleNamespace, kOfProcessor);
const std::string kHeadStart = xml::join("POST / HTTP/1.1\r\nHost: x\r\n", kOperationHeader);

std::string nested(const std::string& opening, const std::string& closing) {
    constexpr size_t kDepth = 50'000;
    return repeated(opening, kDepth) + repeated(closing, kDepth);
}

class HostileClients : public testing::Test {
protected:
    HostileClients() {
        server_.loadExample();
        rightAnswer_ = server_.client().send(kGetProcessor).orThrow().body;
    }

    /// What the attack leaves in lingering_ stays open while a newcomer is served and, in the end, while
    /// the server stops.
    void withstand(const std::function<void()>& attack) {
        {
            const std::jthread bystander([&](const std::stop_token& stop) {
                for (CimClient client = server_.client(); !stop.stop_requested();) {
                    ASSERT_EQ(client.send(kGetProcessor).body, rightAnswer_);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
            for (int times = shortOrLong(1, 50); times > 0 && !HasFailure(); --times) {
                lingering_.clear();
                attack();
                EXPECT_EQ(server_.client().send(kGetProcessor).body, rightAnswer_);
            }
        }
        EXPECT_EQ(server_.stop(), 0);
    }

    HttpConnection connect() const { return HttpConnection(server_.port()); }

    std::set<std::string> loadedLibraries() const {
        std::set<std::string> libraries;
        std::istringstream words(readFile("/proc/" + std::to_string(server_.process().id()) + "/maps"));
        for (std::string word; words >> word;) {
            if (word.find(".so") != std::string::npos) libraries.insert(word);
        }
        return libraries;
    }

    RunningServer server_;
    std::vector<HttpConnection> lingering_;

private:
    std::string rightAnswer_;
};

TEST_F(HostileClients, HalfSentRequests) {
    // It would delete what the bystander reads.
    const std::string request =
        httpPost(xml::intrinsicCall("DeleteInstance", kExampleNamespace, kOfProcessor) + ' ');
    withstand([&] {
        for (size_t missing = 1; missing < request.size(); missing += 16) {
            const std::string part = request.substr(0, request.size() - missing);
            connect().send(part);
            lingering_.emplace_back(connect()).send(part);
        }
    });
}

TEST_F(HostileClients, OversizedRequests) {
    const std::string megabyte(1 << 20, 'x');
    const std::string headEnds[] = {"Content-Length: 18446744073709551614\r\n\r\n",
                                    "Content-Length: 99999999999999999999999\r\n\r\n",
                                    "Content-Length: -1\r\n\r\n",
                                    "X-Long: " + megabyte + "\r\n\r\n",
                                    repeated("X-Many: x\r\n", 100'000) + "\r\n",
                                    "Transfer-Encoding: chunked\r\n\r\nfffffffffffffffff\r\n"};
    withstand([&] {
        for (const std::string& headEnd : headEnds) {
            const int status = connect().exchange(kHeadStart + headEnd).status();
            EXPECT_TRUE(status == 0 || status >= 400) << status << " for " << headEnd.substr(0, 50);
        }
        HttpConnection endless = connect();
        endless.send(kHeadStart + "Transfer-Encoding: chunked\r\n\r\n");
        for (int sent = 0; endless.send("100000\r\n" + megabyte + "\r\n"); ++sent) ASSERT_LT(sent, 256);
    });
}

TEST_F(HostileClients, DeepNesting) {
    std::string embedded = xml::instance("A", "");
    for (int depth = 0; depth < 80; ++depth) {
        std::string escaped;
        for (const char& unit : embedded)
            escaped += unit == '<' ? "&lt;" : unit == '&' ? "&amp;" : std::string_view(&unit, 1);
        embedded =
            xml::instance("A", xml::join(R"(<PROPERTY NAME="P" TYPE="string" EmbeddedObject="instance">)",
                                         xml::value(escaped), "</PROPERTY>"));
    }
    const std::string parameters[] = {
        embedded,
        nested("<X>", "</X>"),
        nested("<VALUE.ARRAY>", "</VALUE.ARRAY>"),
        nested("<VALUE.REFARRAY>", "</VALUE.REFARRAY>"),
        nested(R"(<INSTANCE CLASSNAME="A"><PROPERTY NAME="P" TYPE="string">)", "</PROPERTY></INSTANCE>"),
        nested(R"(<INSTANCENAME CLASSNAME="A"><KEYBINDING NAME="K"><VALUE.REFERENCE>)",
               "</VALUE.REFERENCE></KEYBINDING></INSTANCENAME>"),
    };
    withstand([&] {
        for (const std::string& parameter : parameters) {
            EXPECT_GT(server_.client().call("CreateInstance", {{"NewInstance", parameter}}).code(), 0)
                << parameter.substr(0, 80);
        }
    });
}

TEST_F(HostileClients, EntityChainsAndExternalEntities) {
    std::string chain = R"(<!ENTITY e0 "cpu0">)";
    for (int link = 1; link <= 12; ++link) {
        chain += xml::join("<!ENTITY e", std::to_string(link), " \"",
                           repeated("&e" + std::to_string(link - 1) + ';', 10), "\">");
    }
    // With any of these files read, the request would be one that succeeds.
    const std::string folder = server_.folder().path();
    writeFile(folder + "/name", "cpu0");
    writeFile(folder + "/dtd", R"(<!ENTITY e12 "cpu0">)");
    const std::string documentTypes[] = {
        "[" + chain + "]",
        "[<!ENTITY e12 SYSTEM \"" + folder + "/name\">]",
        "[<!ENTITY % p SYSTEM \"" + folder + "/dtd\">%p;]",
        "SYSTEM \"" + folder + "/dtd\"",
    };
    withstand([&] {
        for (const std::string& documentType : documentTypes) {
            std::string request = kGetProcessor;
            request.replace(request.find("cpu0"), 4, "&e12;");
            request.insert(request.find("<CIM "), "<!DOCTYPE CIM " + documentType + '>');
            EXPECT_GT(server_.client().send(request).code(), 0) << documentType;
        }
    });
}

TEST_F(HostileClients, HundredsOfIdleConnections) {
    withstand([&] {
        while (lingering_.size() < 400) lingering_.push_back(connect());
    });
}

TEST_F(HostileClients, HangingUpOrFallingSilentInMidAnswer) {
    // The answer repeats the message's ID, and this one is more than the sockets hold.
    const std::string request = httpPost(
        xml::intrinsicCall("GetInstance", kExampleNamespace, kOfProcessor, std::string(8 << 20, '1')));
    ASSERT_GT(connect().exchange(request).body.size(), 8U << 20);
    withstand([&] {
        connect().send(request);
        for (int i = 0; i < 2; ++i) {
            HttpConnection& connection = lingering_.emplace_back(connect());
            EXPECT_TRUE(connection.send(request) && connection.receiveMore());
        }
        lingering_.pop_back();
    });
}

TEST_F(HostileClients, AProviderThatIsAPathOrAnotherLibrary) {
    std::filesystem::copy_file(KELVOR_BINARY_DIR "/lib/providers/TestCollectingProvider.so",
                               server_.folder() / "planted.so");
    const std::set<std::string> loadedBefore = loadedLibraries();
    ASSERT_THAT(loadedBefore, testing::Contains(HasSubstr("ExampleProvider")));
    withstand([&] {
        CimClient client = server_.client();
        for (const char* provider :
             {"/proc/self/cwd/planted", "./planted", "planted", "../providers/TestCollectingProvider",
              "../OZMsecurity", "OZMsecurity", "libz", "libz.so.1", "libc.so.6", "%n%s%n"}) {
            const std::string members =
                xml::qualifier("Provider", "string", provider) + R"(<METHOD NAME="Run" TYPE="uint32"/>)";
            client.define(xml::cimClass("Test_Hostile", members)).orThrow();
            EXPECT_GT(client.invoke("Run", xml::className("Test_Hostile")).code(), 0) << provider;
            client.call("DeleteClass", {{"ClassName", xml::className("Test_Hostile")}}).orThrow();
        }
        EXPECT_EQ(loadedLibraries(), loadedBefore);
    });
}

TEST_F(HostileClients, WhatIsNotHttpIsAnsweredAtOnce) {
    // The server waits a minute for a silent client; each of these gets its answer far sooner.
    const std::string body = "<CIM/>";
    const std::pair<std::string, int> requests[] = {
        {kHeadStart + "Content-Length: 6\r\nContent-Length: 60\r\n\r\n" + body, 400},
        {kHeadStart + "Content-Length: 60\r\nContent-Length: 6\r\n\r\n" + body, 400},
        {kHeadStart + "Transfer-Encoding: gzip\r\n\r\n" + body, 501},
        {kHeadStart + "Transfer-Encoding: gzip, chunked\r\n\r\n6\r\n" + body + "\r\n0\r\n\r\n", 501},
        {kHeadStart + "Transfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n6\r\n" + body +
             "\r\n0\r\n\r\n",
         501},
        {kHeadStart + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n" + body +
             "\r\n0\r\n\r\n",
         501},
        {"\x01\x02\x03\x04\r\n\r\n", 400},
        {"\x16\x03\x01\x02\x00\x01", 400},  // The start of a TLS handshake.
        {std::string(8, '\0'), 400},
        {"\r\nPO\x7fST / HTTP/1.1\r\n", 400},
    };
    // Two equal lengths, an empty line before the request line and one coding, chunked, in any letter
    // case, are HTTP.
    const std::string length = "Content-Length: " + std::to_string(kGetProcessor.size()) + "\r\n";
    const std::string fine = "\r\n" + kHeadStart + length + length + "\r\n" + kGetProcessor;
    std::ostringstream chunkSize;
    chunkSize << std::hex << kGetProcessor.size();
    const std::string chunked = kHeadStart + "transfer-encoding: Chunked\r\n\r\n" + chunkSize.str() + "\r\n" +
                                kGetProcessor + "\r\n0\r\n\r\n";
    withstand([&] {
        for (const auto& [request, status] : requests) {
            const Clock::time_point start = Clock::now();
            EXPECT_EQ(connect().exchange(request).status(), status) << testing::PrintToString(request);
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << testing::PrintToString(request);
        }
        EXPECT_EQ(connect().exchange(fine).status(), 200);
        EXPECT_EQ(connect().exchange(chunked).status(), 200);
    });
}

TEST(HostileClientsWithDeadlines, ARequestThatTricklesInIsCutAtItsDeadline) {
    // A byte each half second keeps the connection from falling silent for a whole second.
    RunningServer server("[HTTP]\nTimeout = 1\nRequestTimeout = 2");
    server.loadExample();
    const std::string request = httpPost(kGetProcessor);
    const size_t headEnd = request.find("\r\n\r\n") + 4;
    const auto trickle = [&](HttpConnection& connection, size_t from) {
        const Clock::time_point start = Clock::now();
        for (size_t sent = from; sent < request.size() && connection.send(request.substr(sent, 1)); ++sent) {
            if (Clock::now() - start > std::chrono::seconds(20)) return start;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return start;
    };
    for (const size_t from : {size_t{0}, headEnd}) {
        HttpConnection connection(server.port());
        if (from > 0) connection.send(request.substr(0, from));
        const Clock::time_point start = trickle(connection, from);
        EXPECT_EQ(connection.receive().status(), 0);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "from byte " << from;
    }

    // The clock stops while the request is served, and starts again for the next one.
    CimClient client = server.client();
    for (int times = 0; times < 6; ++times) {
        EXPECT_EQ(client.send(kGetProcessor).code(), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    EXPECT_EQ(server.stop(), 0);
}

/// Connections that send all of a large body but its last bytes, and then wait.
TEST(HostileClientsWithBodies, AHalfSentBodyCostsWhatItHoldsUntilItsConnectionEnds) {
    constexpr size_t kMiB = size_t{1} << 20;
    const size_t stalled = shortOrLong(4, 24);
    const size_t declared = shortOrLong(8, 32) * kMiB;
    const size_t sent = declared - 1024;
    const size_t budget = stalled * declared + declared / 2;
    RunningServer server("[HTTP]\nBodyMemory = " + std::to_string(budget));
    server.loadExample();
    const auto resident = [&] { return server.process().residentMegabytes(); };
    const double before = resident();

    const std::string head = kHeadStart + "Content-Length: " + std::to_string(declared) + "\r\n\r\n";
    const std::string part(kMiB, 'x');
    std::vector<HttpConnection> connections;
    for (size_t opened = 0; opened < stalled; ++opened) {
        HttpConnection& connection = connections.emplace_back(server.port());
        ASSERT_TRUE(connection.send(head));
        for (size_t done = 0; done < sent; done += part.size())
            ASSERT_TRUE(
                connection.send(std::string_view(part).substr(0, std::min(part.size(), sent - done))));
    }
    const double held = static_cast<double>(stalled * sent) / 1e6;
    // Under the sanitizers the server's memory holds their shadow and their quarantine, so only the
    // collector's build shows what a body costs.
    constexpr bool kMeasures = gc::kCollects;
    if (kMeasures) {
        EXPECT_TRUE(eventually([&] { return resident() - before > 0.95 * held; }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const double perConnection = (resident() - before) / static_cast<double>(stalled);

    // Beyond the budget a request is turned away at once, and a small one is still served.
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(HttpConnection(server.port()).exchange(head).status(), 503);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(server.client().send(kGetProcessor).code(), 0);

    connections.clear();
    EXPECT_EQ(server.client().send(kGetProcessor).code(), 0);
    if (kMeasures) {
        const double allowedAfter = before + 16;
        EXPECT_TRUE(eventually([&] { return resident() < allowedAfter; })) << resident() << " MB";
        std::cout << stalled << " connections each stalled with " << static_cast<double>(sent) / 1e6
                  << " MB sent: " << perConnection << " MB each; the server held " << before << " MB before, "
                  << resident() << " MB after they closed\n";
        EXPECT_LT(perConnection, 1.1 * static_cast<double>(sent) / 1e6 + 1);
    }
    EXPECT_EQ(server.stop(), 0);
}

TEST(HostileClientsWithBodies, BodiesThatArriveTogetherAreAdmittedOrRefusedWhenTheirHeadsArrive) {
    // Room for eight bodies. Nine heads come before any body; then the bodies come a piece at a time, in
    // turn. The eight that fit are served, and the ninth is refused before its body is read.
    constexpr size_t kMiB = size_t{1} << 20;
    constexpr int kFit = 8;
    // More than the sockets hold, so that a body that is not read holds up the client.
    const size_t declared = shortOrLong(8, 30) * kMiB;
    const size_t piece = declared / 8;
    const std::string body = kGetProcessor + std::string(declared - kGetProcessor.size(), ' ');
    const std::string head = kHeadStart + "Content-Length: " + std::to_string(declared) + "\r\n";
    for (const bool asksFirst : {true, false}) {
        SCOPED_TRACE(asksFirst ? "asking to continue" : "sending at once");
        RunningServer server("[HTTP]\nBodyMemory = " + std::to_string(kFit * declared + declared / 2));
        server.loadExample();
        const std::string rightAnswer = server.client().send(kGetProcessor).orThrow().body;

        std::vector<HttpConnection> connections;
        for (int opened = 0; opened <= kFit; ++opened) {
            connections.emplace_back(server.port())
                .send(head + (asksFirst ? "Expect: 100-continue\r\n\r\n" : "\r\n"));
        }
        std::vector<HttpConnection*> sending;
        for (HttpConnection& connection : connections) {
            if (!asksFirst) {
                sending.push_back(&connection);
                continue;
            }
            const HttpMessage first = connection.receive();
            if (first.status() == 100) {
                sending.push_back(&connection);
            } else {
                EXPECT_EQ(first.status(), 503);
                EXPECT_THAT(first.head, HasSubstr("Retry-After: 1\r\n"));
            }
        }
        EXPECT_EQ(sending.size(), asksFirst ? kFit : kFit + 1);

        // One that was refused may have been closed under its body.
        std::vector<bool> open(sending.size(), true);
        for (size_t sent = 0; sent < declared; sent += piece) {
            for (size_t i = 0; i < sending.size(); ++i)
                open[i] = open[i] && sending[i]->send(std::string_view(body).substr(sent, piece));
        }
        int served = 0;
        for (HttpConnection* connection : sending) {
            const HttpMessage answer = connection->receive();
            if (answer.status() == 200) {
                ++served;
                EXPECT_EQ(answer.body, rightAnswer);
            } else {
                EXPECT_THAT(answer.status(), testing::AnyOf(0, 503));
            }
        }
        EXPECT_EQ(served, kFit);
        EXPECT_EQ(server.stop(), 0);
    }
}

TEST(HostileClientsWithSlowReaders, TheAnswersThatWaitForThemHoldAtMostTheirMemoryAndAllArrive) {
    // The answer repeats the message's ID, and is more than the sockets hold: the server's as much as
    // the system lets it grow to, and the reader's the little that it asks for.
    size_t mostSent = 0;
    std::istringstream(readFile("/proc/sys/net/ipv4/tcp_wmem")) >> mostSent >> mostSent >> mostSent;
    const size_t answerBytes = std::clamp<size_t>(2 * mostSent, size_t{8} << 20, size_t{24} << 20);
    constexpr int kReaderBuffer = 64 << 10;
    const std::string large = httpPost(
        xml::intrinsicCall("GetInstance", kExampleNamespace, kOfProcessor, std::string(answerBytes, '1')));
    RunningServer server("[HTTP]\nAnswerMemory = " + std::to_string(3 * answerBytes));
    server.loadExample();

    // Two readers that take the first bytes of their answers, and then nothing for a while.
    std::vector<HttpConnection> readers;
    for (int reader = 0; reader < 2; ++reader) {
        HttpConnection& connection = readers.emplace_back(server.port(), kReaderBuffer);
        ASSERT_TRUE(connection.send(large) && connection.receiveMore());
    }
    const HttpMessage refused = HttpConnection(server.port()).exchange(large);
    EXPECT_EQ(refused.status(), 503);
    EXPECT_THAT(refused.head, HasSubstr("Retry-After: 1\r\n"));
    EXPECT_EQ(server.client().send(kGetProcessor).code(), 0);  // A small answer always goes.
    // So does a method's: it has run, and a second try would run it again.
    const std::string method = httpPost(
        xml::methodCall("SetEnabled", kExampleNamespace, xml::instanceName("Example_Device", "Name", "disk0"),
                        xml::paramValue("Enabled", "boolean", "false"), std::string(answerBytes, '2')));
    const HttpMessage ran = HttpConnection(server.port()).exchange(method);
    EXPECT_EQ(ran.status(), 200);
    EXPECT_THAT(ran.body, AllOf(HasSubstr("<METHODRESPONSE"), Not(HasSubstr("<ERROR"))));

    for (HttpConnection& connection : readers) {
        const HttpMessage answer = connection.receive();
        EXPECT_EQ(answer.status(), 200);
        EXPECT_GT(answer.body.size(), answerBytes);
    }
    EXPECT_TRUE(eventually([&] { return HttpConnection(server.port()).exchange(large).status() == 200; }));

    // One that the memory can never hold is refused for good.
    ASSERT_EQ(server.stop(), 0);
    server.start("[HTTP]\nAnswerMemory = " + std::to_string(answerBytes / 2));
    const HttpMessage tooLarge = HttpConnection(server.port()).exchange(large);
    EXPECT_EQ(tooLarge.status(), 500);
    EXPECT_THAT(tooLarge.head, Not(HasSubstr("Retry-After")));
    EXPECT_EQ(server.client().send(kGetProcessor).code(), 0);
    EXPECT_EQ(server.stop(), 0);
}

/// Stops the server, and starts it again on its database with so many descriptors. Answers how it stopped.
int restartWithDescriptors(RunningServer& server, rlim_t descriptors) {
    const int stopped = server.stop();
    server.start("", [descriptors] {
        const rlimit few{descriptors, descriptors};
        setrlimit(RLIMIT_NOFILE, &few);
    });
    return stopped;
}

TEST(HostileClientsWithFewDescriptors, ConnectionsBeyondWhatTheServerHoldsAreTurnedAwayAndLeaveNothing) {
    // With 200 descriptors the server serves some fifty connections at once.
    RunningServer server;
    server.loadExample();
    ASSERT_EQ(restartWithDescriptors(server, 200), 0);
    constexpr int kMany = 300;
    const auto served = [&] { return server.client().send(kGetProcessor).code() == 0; };

    // Silent connections make room for one that speaks.
    std::vector<HttpConnection> connections;
    for (int opened = 0; opened < kMany; ++opened) connections.emplace_back(server.port());
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(served());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));  // The silent ones wait a minute.
    connections.clear();

    // Beyond the connections that it serves, a newcomer is told at once that the server is busy; once
    // they have gone, it is served again.
    const std::string head = kHeadStart + "Content-Length: 1000\r\n\r\n";
    for (int opened = 0; opened < kMany; ++opened) connections.emplace_back(server.port()).send(head);
    HttpConnection newcomer(server.port());
    EXPECT_EQ(newcomer.exchange(httpPost(kGetProcessor)).status(), 503);
    connections.clear();
    EXPECT_TRUE(eventually(served));
    EXPECT_EQ(server.stop(), 0);
}

TEST(HostileClientsWithFewDescriptors, AtThirtyTwoANewcomerIsTurnedAwayAndTheServerStaysIdle) {
    // With descriptors that it inherits as well, silent connections take the last one, which the count
    // of those in use at the start cannot foresee.
    RunningServer server;
    server.loadExample();
    constexpr int kMany = 40;
    constexpr int kSilent = 8;
    // The server asks for the body of a request that it has taken.
    const std::string head = kHeadStart + "Content-Length: 1000\r\nExpect: 100-continue\r\n\r\n";
    const auto served = [&] { return server.client().send(kGetProcessor).code() == 0; };
    for (const int inherited : {0, 18}) {
        SCOPED_TRACE(std::to_string(inherited) + " descriptors inherited");
        ASSERT_EQ(server.stop(), 0);
        server.start("", [inherited] {
            const rlimit few{32, 32};
            setrlimit(RLIMIT_NOFILE, &few);
            for (int opened = 0; opened < inherited; ++opened) open("/dev/null", O_RDONLY);
        });
        ASSERT_TRUE(served());

        // Taken until the server holds as many as it may, and once more after the connection of the
        // first request has surely closed; then silent ones.
        std::vector<HttpConnection> connections;
        int taken = 0;
        for (int round = 0; round < 2; ++round) {
            std::this_thread::sleep_for(std::chrono::seconds(round));
            for (int status = 100; status == 100 && taken < kMany; taken += status == 100) {
                HttpConnection& connection = connections.emplace_back(server.port());
                status = connection.exchange(head).status();
                ASSERT_TRUE(status == 100 || status == 503) << status;
            }
        }
        EXPECT_GT(taken, 0);
        EXPECT_LT(taken, kMany);
        for (int opened = 0; opened < kSilent; ++opened) connections.emplace_back(server.port());

        const Clock::time_point start = Clock::now();
        EXPECT_EQ(HttpConnection(server.port()).exchange(httpPost(kGetProcessor)).status(), 503);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));

        // While they hold what there is, the server waits without spending the processor.
        constexpr double kWait = 2;
        const double before = server.process().cpuSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(kWait));
        EXPECT_LT(server.process().cpuSeconds() - before, 0.1 * kWait);

        connections.clear();
        EXPECT_TRUE(eventually(served));
    }
    EXPECT_EQ(server.stop(), 0);
}

TEST(HostileClientsWithFewDescriptors, ABurstThatCameWhileTheServerStoodStillIsServedOrToldInTurn) {
    RunningServer server;
    server.loadExample();
    ASSERT_EQ(restartWithDescriptors(server, 200), 0);
    constexpr int kMany = 300;
    // The server asks for the body of a request that it has taken.
    const std::string head = kHeadStart + "Content-Length: 1000\r\nExpect: 100-continue\r\n\r\n";

    // All of them wait to be accepted at once, as they do behind a server that the machine is slow to run.
    std::vector<HttpConnection> connections;
    ASSERT_EQ(kill(server.process().id(), SIGSTOP), 0);
    {
        const ScopeGuard resumed([&] { kill(server.process().id(), SIGCONT); });
        for (int opened = 0; opened < kMany; ++opened) connections.emplace_back(server.port()).send(head);
        connections.emplace_back(server.port()).send(httpPost(kGetProcessor));
    }
    // Each is taken in the order in which it came, until the server holds as many as it may.
    std::map<int, int> statuses;
    int takenAfterARefusal = 0;
    int last = 0;
    for (HttpConnection& connection : connections) {
        last = connection.receive().status();
        if (last == 100 && statuses[503] > 0) ++takenAfterARefusal;
        ++statuses[last];
    }
    EXPECT_EQ(statuses[100] + statuses[503], kMany + 1) << testing::PrintToString(statuses);
    EXPECT_GT(statuses[100], 0);
    EXPECT_EQ(takenAfterARefusal, 0);
    EXPECT_EQ(last, 503);
    connections.clear();
    EXPECT_TRUE(eventually([&] { return server.client().send(kGetProcessor).code() == 0; }));
    EXPECT_EQ(server.stop(), 0);
}

TEST(HostileClientsWithFewDescriptors, EveryConnectionThatIsTurnedAwayIsToldSo) {
    // Three times as many clients as the process has descriptors, each sending one request after another
    // on a new connection.
    const auto timeEach = std::chrono::seconds(shortOrLong(3, 60));
    RunningServer server;
    server.loadExample();
    for (const rlim_t descriptors : {32, 64}) {
        SCOPED_TRACE(std::to_string(descriptors) + " descriptors");
        ASSERT_EQ(restartWithDescriptors(server, descriptors), 0);
        std::mutex mutex;
        std::map<int, int> statuses;
        const Clock::time_point end = Clock::now() + timeEach;
        onClients(static_cast<int>(3 * descriptors), [&](int) {
            std::map<int, int> own;
            while (Clock::now() < end)
                ++own[HttpConnection(server.port()).exchange(httpPost(kGetProcessor)).status()];
            const std::lock_guard lock(mutex);
            for (const auto& [status, count] : own) statuses[status] += count;
        });
        std::cout << descriptors << " descriptors: " << testing::PrintToString(statuses) << '\n';
        int unanswered = 0;  // Status 0: closed without an answer.
        for (const auto& [status, count] : statuses) unanswered += status == 200 || status == 503 ? 0 : count;
        EXPECT_EQ(unanswered, 0) << testing::PrintToString(statuses);
        EXPECT_GT(statuses[200], 0);
        EXPECT_TRUE(eventually([&] { return server.client().send(kGetProcessor).code() == 0; }));
    }
    EXPECT_EQ(server.stop(), 0);
}

TEST(HostileClientsWithClasses, AClassThatIsNotWellFormedIsRefusedWholeAndNamed) {
    const RunningServer server;
    CimClient client = server.client("root/test");
    client.createNamespace().orThrow();
    const auto quoted = [](const std::string& name) { return "&apos;" + name + "&apos;"; };
    const std::pair<std::string, std::string> classes[] = {
        {xml::cimClass("Test_A", R"(<PROPERTY NAME="P" TYPE="strange"/>)"), "property " + quoted("P")},
        {xml::cimClass("Test_A", R"(<METHOD NAME="M" TYPE="strange"/>)"), "method " + quoted("M")},
        {xml::cimClass("Test_A",
                       R"(<METHOD NAME="M" TYPE="uint32"><PARAMETER NAME="Q" TYPE="strange"/></METHOD>)"),
         "parameter " + quoted("Q")},
        {xml::cimClass("Test_A", xml::qualifier("Description", "strange", "x")),
         "qualifier " + quoted("Description")},
        {xml::cimClass("1bad name/../x", ""), quoted("1bad name/../x")},
        {xml::cimClass("Test_A", R"(<PROPERTY NAME="a" TYPE="string"/><PROPERTY NAME="A" TYPE="uint8"/>)"),
         "properties named " + quoted("A")},
        {xml::cimClass("Test_A", R"(<PROPERTY NAME="a-b" TYPE="string"/>)"), "property " + quoted("a-b")},
        {xml::cimClass("Test_A", R"(<METHOD NAME="M" TYPE="uint32"/><METHOD NAME="m" TYPE="uint32"/>)"),
         "methods named " + quoted("m")},
    };
    for (const auto& [element, named] : classes) {
        const CimAnswer answer = client.define(element);
        EXPECT_EQ(answer.code(), 4) << element;
        EXPECT_THAT(answer.body, HasSubstr(named)) << element;
    }
    EXPECT_EQ(client.call("GetClass", {{"ClassName", xml::className("Test_A")}}).code(), 6);
    client.define(xml::cimClass("Test_A", R"(<PROPERTY NAME="P" TYPE="String"/>)")).orThrow();
}

}  // namespace
}  // namespace kelvor::test
