// plandesk-service: runs the stand-in of the plan service until SIGINT or
// SIGTERM (on Windows: Ctrl+C, Ctrl+Break or the console closing).

#include <iostream>

#include "plandesk-service/options.h"
#include "plandesk-service/stand_in_server.h"
#include "plandesk-service/stop_requests.h"

int main(int argc, char** argv) {
  using namespace plandesk::stand_in;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  CommandLine line = parse_command_line(args);
  if (!line.ok) {
    std::cerr << "plandesk-service: " << line.error << "\nTry plandesk-service --help\n";
    return 2;
  }
  if (line.help) {
    std::cout << usage_text();
    return 0;
  }
  if (line.version) {
    std::cout << version_text();
    return 0;
  }

  // Before any other thread starts, so that none of them takes a signal.
  StopRequests stop_requests;

  line.settings.log = &std::cout;
  StandInServer server(line.settings);
  if (!server.ok()) {
    std::cerr << "plandesk-service: " << server.error() << "\n";
    return 1;
  }
  const int port = server.bind(line.port);
  if (port < 0) {
    std::cerr << "plandesk-service: cannot listen on 127.0.0.1:" << line.port << "\n";
    return 1;
  }
  std::cout << "plandesk-service listening on 127.0.0.1:" << port << std::endl;

  stop_requests.run([&server] { server.run(); }, [&server] { server.stop(); });
  return 0;
}
