/*
 * Turns the program's arguments into a CommandLine whose action is to run, show help, show the
 * version or refuse, with the help, version or refusal in `text`. QCommandLineParser does the
 * parsing. The checks then run in a fixed order: parse errors, help, version, stray positional
 * arguments, service address, data folder and last the headless-only options, stopping at the
 * first problem. read_command_line supplies argv and the per-user data location.
 * answer_without_running then prints the text and gives the exit status, or gives nullopt when the
 * program is to run.
 */
#include "program/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

#include "platform/path_text.h"
#include "program/exit_code.h"

namespace plandesk {
namespace {

// Appended after the parser's help text; the leading newline keeps it apart from the option list,
// and only the ends are trimmed when it is printed.
constexpr const char* exit_codes_text =
    "\nExit codes (with several lotteries and --once, the first non-zero code\n"
    "in the order of --lottery; each problem is told on standard error):\n"
    "  0  done, or stopped by SIGINT or SIGTERM\n"
    "  1  PlanDesk is already running on the data folder\n"
    "  2  the command line was refused\n"
    "  3  the data folder cannot be made or used until it is mended (--headless)\n"
    "  4  the login was refused or there is none to use (--headless)\n"
    "  5  the service cannot be reached or gave nothing usable (--headless)\n"
    "  6  the plan store could not be written, or opened for a cause that may\n"
    "     pass: a full disk, an I/O error, a lock held elsewhere (--headless)\n"
    "  7  standard output could not be written (--headless)\n"
    "\nEnvironment: PLANDESK_REQUEST_TIMEOUT, whole seconds (1 to 3600, default 30),\n"
    "bounds every request to the service from its start to its last byte.\n";

// "cqssc", "cqssc,pk10" or "all" into `lotteries`; false with `why` set
// for an unknown or repeated name or an empty item.
bool read_lotteries(const QString& value, std::vector<LotteryCode>& lotteries, QString& why) {
  // Clearing drops the cqssc default from HeadlessOptions, so only what the value names is kept;
  // on a refusal the list holds the codes read before the bad item.
  lotteries.clear();
  // Only the whole value "all" selects every code, in the order of all_lotteries; an item inside a
  // comma list goes to lottery_from_text like any other.
  if (value == "all") {
    lotteries.assign(all_lotteries.begin(), all_lotteries.end());
    return true;
  }
  // QString::split keeps empty parts, so "cqssc,,pk10", a trailing comma or an empty value all
  // produce an empty item and a refusal.
  for (const QString& item : value.split(',')) {
    if (item.isEmpty()) {
      why = "--lottery has an empty item (a list is like cqssc,pk10): " + value;
      return false;
    }
    const auto code = lottery_from_text(item.toStdString());
    if (!code) {
      why = "--lottery takes cqssc, jxssc, hsssc, pk10, 11x5, a comma list of them or all, not: " + item;
      return false;
    }
    // The repeat check compares codes after lottery_from_text, so "cqssc,pk10,cqssc" is refused at
    // its third item.
    if (std::find(lotteries.begin(), lotteries.end(), *code) != lotteries.end()) {
      why = "--lottery names " + item + " twice";
      return false;
    }
    lotteries.push_back(*code);
  }
  return true;
}

}  // namespace

// Every refusal sets action to refuse and puts a one-line reason in text. A run keeps action run
// with the options filled in, and headless_options is only read from the line when --headless is
// set.
CommandLine parse_command_line(const QStringList& arguments, const std::filesystem::path& default_data_dir) {
  QCommandLineParser parser;
  parser.setApplicationDescription("PlanDesk: lottery plans from a plan service.");
  // The help option also answers -h and -?, and the version option also answers -v.
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  // Given a default value, so value() returns the default URL when the option is absent and the
  // address check below always runs.
  const QCommandLineOption service_url(
      "service-url", QStringLiteral("Base URL of the plan service (default %1).").arg(default_service_url),
      "url", default_service_url);
  // No default value here; isSet decides below whether default_data_dir is used.
  const QCommandLineOption data_dir(
      "data-dir",
      QStringLiteral("Folder of the plan database, the settings and the saved login (default %1).")
          .arg(QString::fromStdString(path_utf8(default_data_dir))),
      "folder");
  const QCommandLineOption headless(
      "headless",
      "Run without a window: log in, follow the draws of one lottery or several "
      "and print the plan reports on standard output.");
  // The "cqssc" default makes value() non-empty when --lottery is absent, so read_lotteries always
  // has something to read.
  const QCommandLineOption lottery("lottery",
                                   "With --headless: the lottery to follow (cqssc, jxssc, hsssc, pk10 or "
                                   "11x5; default cqssc), a comma list of them (cqssc,pk10) or all (the "
                                   "five in that order). Each cycle polls them in turn.",
                                   "codes", "cqssc");
  const QCommandLineOption once("once",
                                "With --headless: poll each lottery once, print the reports when there is "
                                "a new draw (always on this first poll), and exit.");
  const QCommandLineOption format("format",
                                  "With --headless: text (per draw the plans it settled or opened, a "
                                  "prediction wider than two lines cut short to \"…共N注\", the blocks "
                                  "apart by a blank line and the time) or json (one object per line, "
                                  "predictions whole, the open plan's range also as the feed's issues in "
                                  "first_issue and last_issue; default text).",
                                  "text|json", "text");
  const QCommandLineOption full_report("full-report",
                                       "With --headless and text: print every stored plan of every kind at "
                                       "each draw, as the window shows them, predictions whole, instead of "
                                       "what the draw changed.");
  const QCommandLineOption user("user",
                                "With --headless: log in as this user; the password comes from the "
                                "environment variable PLANDESK_PASSWORD or is asked for on the terminal. "
                                "Without it the saved login of the data folder is used.",
                                "name");
  parser.addOption(service_url);
  parser.addOption(data_dir);
  parser.addOptions({headless, lottery, once, format, full_report, user});

  CommandLine line;
  // Fails on an unknown option or an option missing its value, for example "--service-url" at the
  // end; errorText gives the reason.
  if (!parser.parse(arguments)) {
    line.action = CommandLine::Action::refuse;
    line.text = parser.errorText();
    return line;
  }
  // Help and version come before every later check, so "--help --service-url bad" still shows
  // help, but a parse error still wins over them.
  if (parser.isSet(help)) {
    line.action = CommandLine::Action::show_help;
    // The usage line names plandesk in place of the placeholder the parser's text carries.
    line.text = parser.helpText().replace("<executable_name>", "plandesk") + QLatin1String(exit_codes_text);
    return line;
  }
  if (parser.isSet(version)) {
    line.action = CommandLine::Action::show_version;
    line.text = QCoreApplication::applicationName() + " " + QCoreApplication::applicationVersion();
    return line;
  }
  // The program name is not among the positional arguments, so "plandesk extra" is refused with
  // "unexpected argument: extra".
  if (!parser.positionalArguments().isEmpty()) {
    line.action = CommandLine::Action::refuse;
    line.text = "unexpected argument: " + parser.positionalArguments().first();
    return line;
  }
  const auto address = parse_service_address(parser.value(service_url).toStdString());
  if (!address) {
    line.action = CommandLine::Action::refuse;
    line.text =
        "--service-url needs an address like http://127.0.0.1:8765, not: " + parser.value(service_url);
    return line;
  }
  line.options.service_address = *address;
  // An empty --data-dir= yields an empty path, and so can an unknown AppDataLocation, since
  // writableLocation gives an empty string when it cannot find one; both are refused just below.
  line.options.data_dir =
      parser.isSet(data_dir) ? path_from_utf8(parser.value(data_dir).toStdString()) : default_data_dir;
  if (line.options.data_dir.empty()) {
    line.action = CommandLine::Action::refuse;
    line.text = "--data-dir needs a folder";
    return line;
  }

  line.options.headless = parser.isSet(headless);
  // A window run keeps action run and ignores nothing: any headless-only option refuses the line
  // instead.
  if (!line.options.headless) {
    // The first option set, in this list's order, is the one named; "--user x --format json" is
    // refused as "--format works only with --headless".
    for (const QCommandLineOption* only_headless : {&lottery, &once, &format, &full_report, &user}) {
      if (parser.isSet(*only_headless)) {
        line.action = CommandLine::Action::refuse;
        line.text = "--" + only_headless->names().first() + " works only with --headless";
        return line;
      }
    }
    return line;
  }
  HeadlessOptions& chosen = line.options.headless_options;
  // read_lotteries writes its reason straight into line.text, so only the action is left to set.
  if (!read_lotteries(parser.value(lottery), chosen.lotteries, line.text)) {
    line.action = CommandLine::Action::refuse;
    return line;
  }
  chosen.once = parser.isSet(once);
  chosen.full_report = parser.isSet(full_report);
  // The comparison is exact, so "JSON" or "Text" is refused.
  if (parser.value(format) == "json") {
    chosen.format = HeadlessOptions::Format::json;
  } else if (parser.value(format) != "text") {
    line.action = CommandLine::Action::refuse;
    line.text = "--format is text or json, not: " + parser.value(format);
    return line;
  }
  if (parser.isSet(user)) {
    chosen.user_name = parser.value(user).toStdString();
    // An empty value, as from "--user=", is refused; only an absent --user falls back to the saved
    // login.
    if (chosen.user_name.empty()) {
      line.action = CommandLine::Action::refuse;
      line.text = "--user needs a user name";
    }
  }
  return line;
}

// argv is decoded in the local 8-bit encoding. The default folder comes from AppDataLocation,
// which depends on the application name set beforehand.
CommandLine read_command_line(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return parse_command_line(
      arguments,
      path_from_utf8(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString()));
}

std::optional<int> answer_without_running(const CommandLine& line) {
  switch (line.action) {
    case CommandLine::Action::show_help:
    case CommandLine::Action::show_version:
      // trimmed() drops the help text's trailing newline so that printf's newline is the only one.
      std::printf("%s\n", qPrintable(line.text.trimmed()));
      return exit_status(ExitCode::ok);
    case CommandLine::Action::refuse:
      // Refusals go to standard error with the "plandesk: " prefix, as in "plandesk: --user needs
      // a user name".
      std::fprintf(stderr, "plandesk: %s\n", qPrintable(line.text));
      return exit_status(ExitCode::bad_usage);
    // Only a run falls through to nullopt; the caller then goes on to start the program.
    case CommandLine::Action::run:
      break;
  }
  return std::nullopt;
}

}  // namespace plandesk
