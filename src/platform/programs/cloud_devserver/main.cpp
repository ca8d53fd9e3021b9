// The development cloud server: accounts, request signing and photo-to-mesh jobs for the
// program's cloud clients, on 127.0.0.1 only.
#include "DevServer.h"
#include "DevServerOptions.h"

#include <Kvl/Platform/ProcessInfo.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_stopAsked{false};

void OnStopSignal(int)
{
    g_stopAsked = true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    Kvl::DevServer::DevServerOptions options;
    QString error;
    if (!Kvl::DevServer::ParseDevServerOptions(QCoreApplication::arguments(), options, error)) {
        std::fprintf(stderr, "kvl_cloud_devserver: %s\n%s", qPrintable(error),
                     qPrintable(Kvl::DevServer::DevServerUsage()));
        return 1;
    }
    Kvl::DevServer::DevServer server(options);
    const int port = server.Bind(error);
    if (port < 0) {
        std::fprintf(stderr, "kvl_cloud_devserver: %s\n", qPrintable(error));
        return 2;
    }
    // A client that hangs up while an answer is written must not end the server.
    Kvl::Platform::IgnoreBrokenPipeSignal();
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    std::printf("LISTENING %d\n", port);
    std::fflush(stdout);

    // A test fixture ends the server by closing its standard input.
    std::thread stdinWatch([]() {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        g_stopAsked = true;
    });
    stdinWatch.detach();
    std::thread stopWatch([&server]() {
        while (!g_stopAsked)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
    });
    const bool served = server.Serve();
    g_stopAsked = true;
    stopWatch.join();
    return served ? 0 : 3;
}
