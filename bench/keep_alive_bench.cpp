// One request round trip over a kept-alive connection on 127.0.0.1: the
// stand-in service, next to a bare cpp-httplib server with and without
// TCP_NODELAY. Without it a reply's head and body leave in two segments
// and the second waits for the client's delayed acknowledgement (about
// 40 ms a request).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <thread>

#include "plandesk-service/stand_in_server.h"

namespace plandesk::stand_in {
namespace {

void round_trips(benchmark::State& state, int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  for (auto _ : state) {
    auto reply = client.Get("/control/health");
    if (!reply || reply->status != 200) {
      state.SkipWithError("no reply");
      break;
    }
    benchmark::DoNotOptimize(reply->body.data());
  }
}

void stand_in_round_trip(benchmark::State& state) {
  char folder[] = "/tmp/plandesk-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    ServerSettings settings;
    settings.data_dir = folder;
    settings.manual_draws = true;
    StandInServer server(settings);
    const int port = server.start_in_background(0);
    if (port <= 0) {
      state.SkipWithError("the stand-in did not start");
    } else {
      round_trips(state, port);
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(stand_in_round_trip)->UseRealTime();

void bare_httplib_round_trip(benchmark::State& state) {
  httplib::Server server;
  server.set_tcp_nodelay(state.range(0) != 0);
  server.Get("/control/health", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  round_trips(state, port);
  server.stop();
  serving.join();
}
BENCHMARK(bare_httplib_round_trip)->ArgName("tcp_nodelay")->Arg(0)->Arg(1)->UseRealTime();

}  // namespace
}  // namespace plandesk::stand_in

BENCHMARK_MAIN();
