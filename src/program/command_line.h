#pragma once
// The program's command line: where the plan service answers, where the
// program keeps its files, and whether it runs without a window.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lottery/lottery.h"
#include "service/url.h"

namespace plandesk {

inline constexpr const char* default_service_url = "http://127.0.0.1:8765";

// What a run without a window does: the lotteries it follows, whether it
// stops after one poll, how it prints and whom it logs in as.
struct HeadlessOptions {
  enum class Format { text, json };
  // In the order given, each once; polled in this order every cycle.
  std::vector<LotteryCode> lotteries{LotteryCode::cqssc};
  bool once = false;
  Format format = Format::text;
  bool full_report = false;  // text: every plan of every kind at each draw, not what the draw changed
  std::string user_name;     // UTF-8; empty: the saved login of the data folder
};

struct ProgramOptions {
  ServiceAddress service_address{"127.0.0.1", 8765};  // default_service_url
  std::filesystem::path data_dir;                     // the per-user data folder unless given
  bool headless = false;
  HeadlessOptions headless_options;  // only with `headless`
};

struct CommandLine {
  enum class Action { run, show_help, show_version, refuse };
  Action action = Action::run;
  ProgramOptions options;
  QString text;  // help or version text, or why the line was refused
};

// `arguments` as QCoreApplication::arguments() gives them (program first).
// `default_data_dir` is used when --data-dir is not given.
CommandLine parse_command_line(const QStringList& arguments, const std::filesystem::path& default_data_dir);

// The command line of `main`, the data folder defaulting to the
// application's data location. QCoreApplication's name must be set first.
CommandLine read_command_line(int argc, char** argv);

// What both programs do with a line that asks for no run: the help or the
// version on standard output (status 0), a refusal on standard error
// (status 2). nullopt when the program is to run.
std::optional<int> answer_without_running(const CommandLine& line);

}  // namespace plandesk
